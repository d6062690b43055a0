#pragma once
// The leader hero at the tribe's edge. Its throws, runs and damage come with the battle
// controls; what the level flow needs now is its revive.
#include "engine/schedule/behaviour.h"
#include "game/core/idleHeroGameManager.h"

namespace game {

class heroController : public engine::Behaviour {
public:
    void start() override;

    // Stats from the save record's upgrade levels.
    void updateHeroStatus();
    // Stats to full.
    void resetHeroStatus();
    // Back to life after a lost battle.
    void heroRecovery();

    idleHeroGameManager::heroAttrib attrib;
    float currShotSpeed = 0.0f;  // metres per second
    bool isRunbacking = false;
};

}  // namespace game
