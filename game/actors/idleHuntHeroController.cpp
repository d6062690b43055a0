#include "game/actors/idleHuntHeroController.h"

#include "engine/core/transform.h"

namespace game {

idleHuntHeroController::idleHuntHeroController() {
    bindOperation("stopNavFunc", [this] { stopNavFunc(); });
}

void idleHuntHeroController::onEnable() {
    // The manager sets the home place right after the spawn, so it is read a moment later.
    invoke("stopNavFunc", 0.02f);
}

void idleHuntHeroController::stopNavFunc() {
    transform().setLocalPosition(oriLocalPostion);
}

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
