#pragma once
// A floating number's look over its life: it pops in larger than its size and fades out over
// the last third of `lifetime`. The label on the same object keeps its text from the game.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class WorldLabel;
}

namespace game {

class labelPop : public engine::Component {
public:
    float lifetime = 1.0f;  // seconds

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    void apply();

    engine::WorldLabel* label_ = nullptr;
    float size_ = 0.0f;  // the label's own size and alphas, captured at awake
    float alpha_ = 1.0f;
    float outlineAlpha_ = 1.0f;
    float elapsed_ = 0.0f;  // seconds since the enabling
};

}  // namespace game
