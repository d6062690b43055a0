#include "game/ui/UIController.h"

#include <cassert>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/core/gameSaveData.h"
#include "game/core/idleHeroGameManager.h"
#include "game/scene/sounds/sounds.h"
#include "game/timing/stg3DTime.h"

namespace game {
namespace {

constexpr float kNoticeSeconds = 3.0f;  // the "new lands soon" notice stays this long

void show(engine::GameObject* group, bool shown) {
    if (group) group->setActive(shown);
}

gameSaveStatus* saved() {
    idleHeroGameManager* manager = idleHeroGameManager::Instance;
    return manager && manager->gameStutasData ? &manager->gameStutasData->gameData : nullptr;
}

// The background music's source (the manager's bgmController), or nullptr.
engine::AudioSource* backgroundMusic() {
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    return m && m->bgmController ? m->bgmController->getComponent<engine::AudioSource>() : nullptr;
}

void pauseMusic() {
    if (engine::AudioSource* music = backgroundMusic()) music->pause();
}

engine::GameObject* below(engine::GameObject* group, const char* path) {
    engine::Transform* found = group ? group->transform().find(path) : nullptr;
    return found ? &found->gameObject() : nullptr;
}

void setText(engine::GameObject* group, const char* path, const std::string& text) {
    engine::GameObject* object = below(group, path);
    if (auto* label = object ? object->getComponent<engine::Label>() : nullptr) label->text = text;
}

// Share of the current wave already released: each pending timer is an animal still to come.
void showWaveProgress(engine::GameObject* battle, const idleHeroGameManager& m) {
    engine::GameObject* object = below(battle, "progressGrp/progrssBg");
    auto* bar = object ? object->getComponent<engine::Bar>() : nullptr;
    const idleHeroGameManager::subLevelConfig* wave = m.currentWave();
    if (!bar || !wave) return;
    size_t n = wave->enemyConfigs.size() + wave->bossEnemyConfigs.size();
    if (n == 0) return;
    int t = stg3DTime::time ? stg3DTime::time->getTimersCount() : 0;
    bar->value = float(double(n) - double(t)) / float(n);
}

}  // namespace

UIController::UIController() {
    bindOperation("hideLevelUpdateSoon", [this] { show(LevelUpdateSoon, false); });
    bindOperation("startReloadPower", [this] { startReloadPower(); });
    bindOperation("finishReloadPower", [this] { finishReloadPower(); });
    bindOperation("increaseShotPower", [this] { increaseShotPower(); });
}

UIController::~UIController() {
    if (Instance == this) Instance = nullptr;
}

void UIController::start() {
    assert(canvasGrp && mainMunGrp && gamestateGrp && resultMenu && LevelUpdateSoon && aimIcon &&
           lowBloodEffect && scratchEffect && furyBtn && powerIcon &&
           "the scene builder sets every screen group before the game starts");
    Instance = this;
    isRaisingPower = false;
    pauseMusic();
    game_platform = "ANDROID";
}

void UIController::showCoinCounter(bool shown) {
    if (!canvasGrp) return;
    if (engine::Transform* coins = canvasGrp->transform().find("coinTxtGrp"))
        coins->gameObject().setActive(shown);
}

void UIController::showLevelUpdateSoon() {
    show(LevelUpdateSoon, true);
    cancelInvoke("hideLevelUpdateSoon");
    invoke("hideLevelUpdateSoon", kNoticeSeconds);
}

void UIController::showMainMenu() {
    show(resultMenu, false);
    show(gamestateGrp, false);  // leaving a battle midway must not leave its display up
    show(mainMunGrp, true);
    showCoinCounter(true);
    pauseMusic();
    refreshGameStatusUI();
}

void UIController::showFightStartMenu() {
    show(resultMenu, false);
    show(gamestateGrp, true);
    showCoinCounter(false);
    const gameSaveStatus* data = saved();
    engine::AudioSource* music = backgroundMusic();
    if (music && data && !data->isMusicOn) music->pause();
    else if (music && !music->isPlaying()) playMusic(*music);
    refreshGameStatusUI();
}

void UIController::resetUI() {}

void UIController::refreshGameStatusUI() {
    const idleHeroGameManager* m = idleHeroGameManager::Instance;
    const gameSaveStatus* data = saved();
    if (!m || !data) return;
    setText(canvasGrp, "coinTxtGrp/moneyNum", std::to_string(data->gameMoney));
    // The battle's own counters, which the fury tints.
    setText(gamestateGrp, "coinTxtGrp/moneyNum", std::to_string(data->gameMoney));
    setText(gamestateGrp, "diamondTxtGrp/diamondNum", std::to_string(data->gameDiamond));
    if (gamestateGrp && gamestateGrp->activeInHierarchy()) showWaveProgress(gamestateGrp, *m);
    if (mainMunGrp && mainMunGrp->activeInHierarchy() && LvelNum)
        LvelNum->text = engine::cat("Level ", data->gameLevel, "-", data->gameSubLevel);
}

void UIController::showScrach() {
    if (!scratchEffect || scratchEffect->activeSelf()) return;
    float r = scene().random().range(0.0f, 360.0f);
    scratchEffect->setActive(true);
    scratchEffect->transform().setLocalEulerAngles({0.0f, 0.0f, r});
}

void UIController::showBattleResultMenu(bool isSucceed) {
    showCoinCounter(true);
    show(resultMenu, true);
    show(gamestateGrp, false);
    show(below(resultMenu, "looseGrp"), false);
    show(below(resultMenu, "winGrp"), false);
    pauseMusic();
    playSound(scene(), isSucceed ? sound::win : sound::loss);
    const gameSaveStatus* data = saved();
    const idleHeroGameManager* m = idleHeroGameManager::Instance;
    if (!data || !m) return;
    setText(resultMenu, "levelProcessGrp/levelNumBg/levelTxt", std::to_string(data->gameLevel));
    for (int k = 1; k <= 5; ++k) {
        std::string marker = engine::cat("levelProcessGrp/levelNumSubBg", k, "/passInforGrp");
        bool passed = k < data->gameSubLevel || (k == data->gameSubLevel && isSucceed);
        show(below(resultMenu, marker.c_str()), passed);
    }
    if (isSucceed) {
        show(below(resultMenu, "winGrp"), true);
        currUIResultMoney =
            clampToInt(std::int64_t(m->baseCoinNum) + 20 * std::int64_t(data->gameLevel) - 20);
        resultPaid_ = false;
        setText(resultMenu, "winGrp/moneyNum", engine::cat("+", currUIResultMoney));
        show(below(resultMenu, "winGrp/continueButton"), true);
    } else {
        show(below(resultMenu, "looseGrp"), true);
    }
}

void UIController::uiAddMoneyEffect() {
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    if (!m || resultPaid_) return;  // a double tap on continue pays once
    resultPaid_ = true;
    m->gameAddMoney(currUIResultMoney, false);
    playSound(scene(), sound::coin);
    refreshGameStatusUI();
}

void UIController::musicOptionClick(bool isOn) {
    engine::AudioSource* music = backgroundMusic();
    if (isOn && music) music->pause();
    // On the menus the music stays paused: the next battle starts it. The battle display
    // stands for the battle controls group, which the interface does not have yet.
    bool inBattle = gamestateGrp && gamestateGrp->activeInHierarchy();
    if (!isOn && music && !music->isPlaying() && inBattle) playMusic(*music);
    if (gameSaveStatus* data = saved()) data->isMusicOn = !isOn;
}

void UIController::soundEffectOptionClick(bool isOn) {
    // The listener holds every sound, the music too.
    scene().system<engine::Audio>().pauseListener(isOn);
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
