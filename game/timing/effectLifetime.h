#pragma once
// A short-lived effect's clock: from each enabling it counts the frames' time, and once
// `moveTime` has passed it ends the effect as the kind below says.
#include "engine/schedule/behaviour.h"

namespace game {

class effectLifetime : public engine::Behaviour {
public:
    void onEnable() override;
    void update() override;
    void onDisable() override;

    float moveTime = 0.5f;  // seconds of life after each enabling

protected:
    virtual void expire() = 0;

private:
    float timerCount = 0.0f;  // seconds since the last enabling
};

}  // namespace game
