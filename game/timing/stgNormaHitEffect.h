#pragma once
// A floating damage number that rises while it lives, or a particle effect that restarts on
// every enabling; either goes back to the pool once its lifetime has passed.
#include "engine/schedule/behaviour.h"

namespace game {

class stgNormaHitEffect : public engine::Behaviour {
public:
    void start() override;
    void onEnable() override;
    void update() override;

    // Back to the pool at once (a tween's completion target).
    void onFinishedDGAction();

    float moveTime = 1.0f;    // seconds of life and of the rise
    bool isHitTxt = true;     // a floating damage number
    bool isParticle = false;  // a particle effect, when not a number

private:
    float timerCount = 0.0f;  // seconds since the last enabling
};

}  // namespace game
