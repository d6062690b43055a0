/*
 * Stops and restarts the scene's clock through its time scale. There is no pause flag: the card's
 * own active state is the answer to isPaused(), so the card must be shown and hidden together with
 * the clock.
 */
#include "game/ui/PauseMenu.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/core/idleHeroGameManager.h"
#include "game/ui/UIController.h"
#include "game/ui/uiPaths.h"

namespace game {

using namespace uiPaths;

engine::GameObject* PauseMenu::card() const {
    return below(&gameObject(), "pauseMenu");
}

bool PauseMenu::inBattle() {
    const idleHeroGameManager* m = idleHeroGameManager::Instance;
    const UIController* ui = UIController::Instance;
    return m && ui && m->isGameStarted && m->isCameraToFightPos && !m->isWaitingForResult &&
           ui->gamestateGrp && ui->gamestateGrp->activeInHierarchy();
}

bool PauseMenu::isPaused() const {
    return card() && card()->activeSelf();
}

void PauseMenu::pauseBattle() {
    // Pausing twice would store 0 as the scale to return to, and resuming would leave the clock
    // stopped.
    if (isPaused() || !inBattle() || !card()) return;
    scaleBefore_ = scene().time().timeScale();
    scene().time().setTimeScale(0.0f);
    show(card(), true);
}

void PauseMenu::resumeBattle() {
    if (!isPaused()) return;
    show(card(), false);
    scene().time().setTimeScale(scaleBefore_);
}

void PauseMenu::openSettings() {
    if (UIController* ui = UIController::Instance) ui->openSettingMenu();
}

void PauseMenu::backToMenu() {
    // The time scale is restored first; otherwise the menu would come up with the clock still at
    // 0.
    resumeBattle();
    if (idleHeroGameManager* m = idleHeroGameManager::Instance) m->backToMenuLevel();
}

// Coming back to a battle that went on without the player would be a lost battle.
void PauseMenu::onApplicationPause(bool paused) {
    if (paused) pauseBattle();
}

}  // namespace game
