#include "game/ui/UIController.h"

#include "engine/core/game_object.h"
#include "game/core/gameSaveData.h"
#include "game/core/idleHeroGameManager.h"

namespace game {
namespace {

void show(engine::GameObject* group, bool shown) {
    if (group) group->setActive(shown);
}

gameSaveStatus* saved() {
    idleHeroGameManager* manager = idleHeroGameManager::Instance;
    return manager && manager->gameStutasData ? &manager->gameStutasData->gameData : nullptr;
}

}  // namespace

UIController::~UIController() {
    if (Instance == this) Instance = nullptr;
}

void UIController::start() {
    Instance = this;
    game_platform = "ANDROID";
}

void UIController::showCoinCounter(bool shown) {
    if (!canvasGrp) return;
    if (engine::Transform* coins = canvasGrp->transform().find("coinTxtGrp"))
        coins->gameObject().setActive(shown);
}

void UIController::showMainMenu() {
    show(resultMenu, false);
    show(mainMunGrp, true);
    showCoinCounter(true);
    refreshGameStatusUI();
}

void UIController::showFightStartMenu() {
    show(resultMenu, false);
    show(gamestateGrp, true);
    showCoinCounter(false);
    refreshGameStatusUI();
}

void UIController::resetUI() {}

void UIController::refreshGameStatusUI() {
    // The labels and the wave bar it fills come with the interface's widgets.
}

void UIController::showBattleResultMenu(bool /*isSucceed*/) {
    showCoinCounter(true);
    show(resultMenu, true);
    show(gamestateGrp, false);
}

void UIController::musicOptionClick(bool isOn) {
    if (gameSaveStatus* data = saved()) data->isMusicOn = !isOn;
}

void UIController::soundEffectOptionClick(bool isOn) {
    if (gameSaveStatus* data = saved()) data->isSoundOn = !isOn;
}

void UIController::vibrateOptionClick(bool isOn) {
    if (idleHeroGameManager* manager = idleHeroGameManager::Instance)
        manager->isPhoneVibrate = !isOn;
    if (gameSaveStatus* data = saved()) data->isVibrateOn = !isOn;
}

std::vector<std::pair<const char*, engine::GameObject*>> UIController::groups() const {
    return {{"mainMunGrp", mainMunGrp}, {"gamestateGrp", gamestateGrp},
            {"resultMenu", resultMenu}, {"LevelUpdateSoon", LevelUpdateSoon},
            {"aimIcon", aimIcon},       {"lowBloodEffect", lowBloodEffect}};
}

}  // namespace game
