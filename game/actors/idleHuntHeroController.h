#pragma once
// One hunter of the army on the merge board. Its attacks come with the army; the level flow
// needs its victory switches and its home place.
#include "engine/schedule/behaviour.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace game {

class idleHuntHeroController : public engine::Behaviour {
public:
    idleHuntHeroController();
    // Each time the pool hands the hunter out: home 0.02 s later (stopNavFunc).
    void onEnable() override;
    // Puts the hunter at its home place in its area.
    void stopNavFunc();
    // Ends a throw: no target until the next assignment.
    void finishShot();
    // Cheers after a won battle.
    void victoryStart();
    // Stops cheering.
    void victoryStop();

    engine::Vec3 oriLocalPostion{0.0f};  // home place in its area, local coordinates
    engine::GameObject* currHeroAtkMonster = nullptr;
    int belongedToAreaID = 0;
    bool isHeroStartShot = false;
};

}  // namespace game
