#pragma once
// A visual motion of an effect's object, timed from each enabling: it pops in (grows past its
// size and settles), rises and spins about its up axis. Game logic never reads it.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class effectMotion : public engine::Component {
public:
    float popTime = 0.0f;  // seconds the pop takes; 0 shows the object at full size at once
    float rise = 0.0f;     // metres per second, upward in the parent's space
    float spin = 0.0f;     // degrees per second about the object's up axis

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    void apply();

    engine::Vec3 restPosition_{0.0f};
    engine::Quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec3 restScale_{1.0f};
    float elapsed_ = 0.0f;  // seconds since the enabling
};

}  // namespace game
