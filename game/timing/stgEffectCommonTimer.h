#pragma once
// Ends a short-lived effect by deactivating its object once its lifetime has passed.
#include "engine/schedule/behaviour.h"

namespace game {

class stgEffectCommonTimer : public engine::Behaviour {
public:
    void onEnable() override;
    void update() override;
    void onDisable() override;

    float moveTime = 0.5f;  // seconds of life after each enabling

private:
    float timerCount = 0.0f;  // seconds since the last enabling
};

}  // namespace game
