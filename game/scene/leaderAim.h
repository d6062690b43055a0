#pragma once
// Ties the leader's look to the aim and the charge every frame: the arc is shown while the
// aim marker is, and pointed so that it draws the very flight a throw at this moment's speed
// would take to the aim point (a spear flies at its speed along the line to the point and
// rises as much as it must to come down there); the leader draws its spear back while the
// charge builds, and a glow in its hand grows with the charge.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Animator;
class GameObject;
}

namespace game {

class heroController;
class parabola;
class UIController;

class leaderAim : public engine::Component {
public:
    void update() override;

    heroController* leader = nullptr;
    parabola* arc = nullptr;               // on its own object, which this shows and hides
    engine::GameObject* glow = nullptr;    // scaled from nothing to full with the charge
    UIController* ui = nullptr;

private:
    // What the arc's pointing rests on: while none of it changes, the arc stays pointed.
    struct pointing {
        uint64_t originStamp = 0;  // the arc origin's world stamp after it was pointed
        engine::Vec3 at{0.0f};
        float speed = 0.0f, minPitchSpeed = 0.0f;
        bool operator==(const pointing&) const = default;
    };
    void pointArc();
    void showCharge();

    pointing pointed_;
    // The charge's bool, set every frame, by id: the animator it was looked up in, and the id.
    const engine::Animator* chargeAnimator_ = nullptr;
    int chargeBool_ = -1;
};

}  // namespace game
