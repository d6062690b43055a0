#include "game/actors/idleHuntHeroController.h"

namespace game {

void idleHuntHeroController::finishShot() {
    isHeroStartShot = false;
    currHeroAtkMonster = nullptr;
}

void idleHuntHeroController::victoryStart() {
    finishShot();
}

void idleHuntHeroController::victoryStop() {
    // The cheer is an animation state; it is switched off with the hunter's animator.
}

}  // namespace game
