/*
 * Turns key presses into clicks on the controls already on screen, so a key runs the same handler
 * as the button. Escape and Enter each walk an ordered list of paths and stop at the first control
 * that accepts the click; Space sends the manager a touch instead.
 */
#include "game/ui/KeyShortcuts.h"

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/core/idleHeroGameManager.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/uiPaths.h"

namespace game {

using namespace uiPaths;

namespace {

// The close controls of the panels that can open over the screens, the topmost first.
constexpr const char* kClosers[] = {
    "settingMenuObj/panel/closeBtn", "ratePanel/panel/closeBtn",
    "shopMenuGrp/panel/closeBtn",    "dailyRewardPanel/panel/closeBtn",
    "awayCard/panel/collectBtn",     "pauseMenu/card/resumeBtn",
};

}  // namespace

void KeyShortcuts::update() {
    const engine::Input& input = scene().input();
    if (input.keyDown(engine::Key::Escape)) escape();
    if (input.keyDown(engine::Key::Enter)) enter();
    if (input.keyDown(engine::Key::Space)) space();
}

// The false result lets callers try the next path; a missing, hidden or disabled control counts as
// not clicked.
bool KeyShortcuts::clickIfShown(const char* path) {
    engine::GameObject* object = below(&gameObject(), path);
    auto* control = object ? object->getComponent<engine::Selectable>() : nullptr;
    if (!control || !object->activeInHierarchy() || !control->interactable) return false;
    control->click();
    return true;
}

// One press closes one panel. The resume button is in the list too, so Escape on the pause card
// resumes, and pauseBattle() is reached when no closer could be clicked.
void KeyShortcuts::escape() {
    for (const char* closer : kClosers)
        if (clickIfShown(closer)) return;
    if (auto* pause = gameObject().getComponent<PauseMenu>()) pause->pauseBattle();
}

void KeyShortcuts::enter() {
    for (const char* path : {"awayCard/panel/collectBtn", "pauseMenu/card/resumeBtn",
                             "resultMenu/winGrp/continueButton"})
        if (clickIfShown(path)) return;
    // FIGHT! only from the bare menu, not through a panel over it.
    for (const char* over : {"settingMenuObj", "shopMenuGrp", "dailyRewardPanel", "ratePanel",
                             "newArmyMenu"})
        if (isShown(below(&gameObject(), over))) return;
    clickIfShown("mainMunGrp/startGameBtn");
}

void KeyShortcuts::space() {
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    auto* pause = gameObject().getComponent<PauseMenu>();
    // inBattle() stays true under the pause card, so the pause needs its own test or Space would
    // tap a stopped battle.
    if (!m || !PauseMenu::inBattle() || (pause && pause->isPaused())) return;
    const engine::Screen& screen = scene().screen();
    engine::Vec3 middle{float(screen.width) * 0.5f, float(screen.height) * 0.5f, 0.0f};
    m->HandleTouch(engine::UiEvents::kMouse, middle, engine::TouchPhase::Began);
}

}  // namespace game
