/*
 * Switches between the menu, battle, result and shop groups and fills their numbers from the save
 * record. Screen changes first show or hide the groups and then call refreshGameStatusUI(), which
 * skips the menu, shop and progress parts while their groups are hidden, so that order matters.
 * Purchases change the record first and refresh after it. Labels are found by path below the
 * groups, and the ones used in battle are cached in status_.
 */
#include "game/ui/UIController.h"

#include <cassert>
#include <cstdio>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/ui.h"
#include "game/core/gameSaveData.h"
#include "game/core/haptics.h"
#include "game/core/idleHeroGameManager.h"
#include "game/sounds/sounds.h"
#include "game/ui/CoinFlight.h"
#include "game/ui/DailyRewardPanel.h"
#include "game/ui/uiPaths.h"
#include "game/timing/stg3DTime.h"

namespace game {
namespace {

using namespace uiPaths;

constexpr float kNoticeSeconds = 3.0f;  // the "new lands soon" notice stays this long

// Share of the current wave already released: each pending timer is an animal still to come.
// A timer that has fired its last tick waits for its removal still, so it must not count.
void showWaveProgress(engine::Bar* bar, const idleHeroGameManager& m) {
    const idleHeroGameManager::subLevelConfig* wave = m.currentWave();
    if (!bar || !wave) return;
    size_t n = wave->enemyConfigs.size() + wave->bossEnemyConfigs.size() +
               wave->chaseEnemyConfigs.size();
    // A wave with no animals would divide by zero below, so the bar keeps its last value.
    if (n == 0) return;
    int t = stg3DTime::time ? stg3DTime::time->getPendingTimersCount() : 0;
    // With 10 animals in the wave and 4 timers pending, the bar stands at 0.6; with no timer
    // object it is full.
    bar->value = float(double(n) - double(t)) / float(n);
}

}  // namespace

// A non-null result also proves that the manager's Instance is set, which showMainMenu() relies on
// when it asks about the tutorial.
gameSaveStatus* UIController::saved() {
    idleHeroGameManager* manager = idleHeroGameManager::Instance;
    return manager && manager->gameStutasData ? &manager->gameStutasData->gameData : nullptr;
}

engine::AudioSource* UIController::backgroundMusic() {
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    return m && m->bgmController ? m->bgmController->getComponent<engine::AudioSource>() : nullptr;
}

void UIController::pauseMusic() {
    if (engine::AudioSource* music = backgroundMusic()) music->pause();
}

UIController::UIController() {
    // These names are what invoke() and cancelInvoke() are given, as in showLevelUpdateSoon(), so
    // a renamed string must change in both places.
    bindOperation("hideLevelUpdateSoon", [this] { show(LevelUpdateSoon, false); });
    bindOperation("getScoreMultiResult", [this] { getScoreMultiResult(); });
    bindOperation("startReloadPower", [this] { startReloadPower(); });
    bindOperation("finishReloadPower", [this] { finishReloadPower(); });
    bindOperation("increaseShotPower", [this] { increaseShotPower(); });
}

UIController::~UIController() {
    // Another controller may have become Instance since, and its pointer must not be wiped.
    if (Instance == this) Instance = nullptr;
}

void UIController::start() {
    // The check vanishes in builds with NDEBUG. The shop, settings and daily reward groups are not
    // part of it, so code using those must cope with null.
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
    // Without this, a second notice within three seconds would be hidden early by the first one's
    // timer.
    cancelInvoke("hideLevelUpdateSoon");
    invoke("hideLevelUpdateSoon", kNoticeSeconds);
}

void UIController::showMainMenu() {
    show(resultMenu, false);
    show(gamestateGrp, false);  // leaving a battle midway must not leave its display up
    show(mainMunGrp, true);
    showCoinCounter(true);
    const gameSaveStatus* data = saved();
    if (data && data->heroLevel == 0 && data->gameLevel == 1 && data->gameSubLevel == 2 &&
        !idleHeroGameManager::Instance->isTutorialFinished(1))
        show(below(mainMunGrp, "tutorialUpdateGrp"), true);
    pauseMusic();
    refreshGameStatusUI();
}

void UIController::showFightStartMenu() {
    show(resultMenu, false);
    show(gamestateGrp, true);
    showCoinCounter(false);
    const gameSaveStatus* data = saved();
    engine::AudioSource* music = backgroundMusic();
    // Music already playing is left alone, so it does not start over with each battle. When there
    // is no save record it counts as switched on.
    if (music && data && !data->isMusicOn) music->pause();
    else if (music && !music->isPlaying()) playMusic(*music);
    refreshGameStatusUI();
}

void UIController::resetUI() {}

const UIController::statusParts& UIController::statusUI() {
    statusParts& p = status_;
    // If any part is missing or either group has changed, all five are looked up again; a part
    // that appears later is therefore still found.
    bool whole = p.flight && p.canvasMoney && p.money && p.diamonds && p.progress;
    if (whole && p.canvas == canvasGrp && p.state == gamestateGrp) return p;
    p.canvas = canvasGrp;
    p.state = gamestateGrp;
    p.flight = componentBelow<CoinFlight>(canvasGrp, "coinFlyGrp");
    p.canvasMoney = componentBelow<engine::Label>(canvasGrp, "coinTxtGrp/moneyNum");
    p.money = componentBelow<engine::Label>(gamestateGrp, "coinTxtGrp/moneyNum");
    p.diamonds = componentBelow<engine::Label>(gamestateGrp, "diamondTxtGrp/diamondNum");
    p.progress = componentBelow<engine::Bar>(gamestateGrp, "progressGrp/progrssBg");
    return p;
}

void UIController::refreshGameStatusUI() {
    const idleHeroGameManager* m = idleHeroGameManager::Instance;
    const gameSaveStatus* data = saved();
    if (!m || !data) return;
    const statusParts& parts = statusUI();
    // The canvas counter belongs to the coin flight when there is one. Writing the label directly
    // would show the new total in the middle of a count-up, so that is left to the case without a
    // flight.
    if (CoinFlight* flight = parts.flight.get())
        flight->showCoins(data->gameMoney);
    else if (engine::Label* money = parts.canvasMoney.get())
        money->text = std::to_string(data->gameMoney);
    // The battle's own counters, which the fury tints.
    if (engine::Label* money = parts.money.get()) money->text = std::to_string(data->gameMoney);
    if (engine::Label* diamonds = parts.diamonds.get())
        diamonds->text = std::to_string(data->gameDiamond);
    if (gamestateGrp && gamestateGrp->activeInHierarchy())
        if (engine::Bar* bar = parts.progress.get()) showWaveProgress(bar, *m);
    // The menu's texts and buttons are left as they are while it is hidden, which is why
    // showMainMenu() shows the group before it refreshes.
    if (mainMunGrp && mainMunGrp->activeInHierarchy()) {
        // Short enough to stay in the string's own buffer: the menu's refresh allocates nothing.
        if (LvelNum)
            LvelNum->text = "Level " + std::to_string(data->gameLevel) + "-" +
                            std::to_string(data->gameSubLevel);
        setText(mainMunGrp, "getHeroBtnBG/getHeroButton/moneyNum",
                std::to_string(m->currLevelUpMoney(0)));
        setText(mainMunGrp, "getAreaBtnBG/getAreaButton/moneyNum",
                std::to_string(m->currLevelUpMoney(1)));
        refreshBuyButtons();
        if (auto* daily = dailyRewardPanel ? dailyRewardPanel->getComponent<DailyRewardPanel>() : nullptr)
            daily->refreshBadge();
        if (data->heroLevel == 1 && !idleHeroGameManager::Instance->isTutorialFinished(0))
            showMergeLesson();
    }
    if (shopMenuGrp && shopMenuGrp->activeInHierarchy())
        setText(shopMenuGrp, "moneyNum", std::to_string(data->gameMoney));
}

namespace {

// A buy button's paths are put together in a buffer on the stack: the menu refreshes them after
// every battle, and strings this long would each take an allocation.
struct buttonPath {
    // snprintf cuts off anything longer and still ends the string. The longest path built here,
    // getHeroBtnBG/getHeroButton/iconUpdateNotice, has 43 characters.
    char text[112] = {};
    buttonPath(const char* button, const char* below) {
        std::snprintf(text, sizeof text, "%sBtnBG%s%s", button, *below ? "/" : "", below);
    }
    // "getArea", "getArea" and "price" give "getAreaBtnBG/getAreaButton/price"; the last slash is
    // left out when nothing follows it.
    buttonPath(const char* button, const char* inside, const char* below) {
        std::snprintf(text, sizeof text, "%sBtnBG/%sButton%s%s", button, inside, *below ? "/" : "",
                      below);
    }
    // The pointer lives as long as the object. A temporary lasts to the end of the full
    // expression, so it can be passed straight into a call but must not be stored.
    operator const char*() const { return text; }
};

}  // namespace

// A buy button's look: its background's colour, its notice, its price's colour.
void UIController::setBuyButton(const char* path, bool usable, bool whitePrice) {
    // Each part is looked up on its own, so a button lacking one of them still gets the rest.
    if (auto* image = componentBelow<engine::Image>(mainMunGrp, buttonPath(path, "")))
        image->color = usable ? normalUpdateColor : disableUpdateColor;
    if (auto* control = componentBelow<engine::Button>(mainMunGrp, buttonPath(path, path, "")))
        control->interactable = usable;
    show(below(mainMunGrp, buttonPath(path, path, "iconUpdateNotice")), usable);
    if (auto* price = componentBelow<engine::Label>(mainMunGrp, buttonPath(path, path, "moneyNum")))
        price->color = whitePrice ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f}
                                  : engine::Color{1.0f, 0.25f, 0.2f, 1.0f};
}

// Needs both the manager and its save data, which refreshGameStatusUI() has tested before it calls
// this.
void UIController::refreshBuyButtons() {
    const idleHeroGameManager& m = *idleHeroGameManager::Instance;
    const gameSaveStatus& data = m.gameStutasData->gameData;
    bool boardFull = !m.isHasEmptyArea();
    // Buying a hero takes enough coins and a free place on the board; with the price at 100, 100
    // coins are enough.
    bool hunter = data.gameMoney >= m.currLevelUpMoney(0) && !boardFull;
    setBuyButton("getHero", hunter, hunter);
    bool full = data.unlockedAreaNum >= m.maxMergeAreaNum;
    bool area = data.gameMoney >= m.currLevelUpMoney(1) && !full;
    // With every area unlocked the button is off but its price stays white, since red here stands
    // for too few coins.
    setBuyButton("getArea", area, area || full);
    // A button that cannot be used for another reason than coins says so instead of a price.
    showBlocked("getHero", boardFull, "BOARD FULL");
    showBlocked("getArea", full, "MAX");
}

// The price and the words take turns: one is hidden whenever the other is shown. The words are set
// in both cases, which does not show while their label is hidden.
void UIController::showBlocked(const char* path, bool blocked, const char* words) {
    show(below(mainMunGrp, buttonPath(path, path, "price")), !blocked);
    show(below(mainMunGrp, buttonPath(path, path, "moneyNum")), !blocked);
    show(below(mainMunGrp, buttonPath(path, path, "blocked")), blocked);
    if (auto* label = componentBelow<engine::Label>(mainMunGrp, buttonPath(path, path, "blocked")))
        label->text = words;
}

// Index 0 buys a hero and 1 an area, the same numbering that currLevelUpMoney() takes; another
// index buys nothing.
void UIController::clickUpdateBtn(int index) {
    idleHeroGameManager& m = *idleHeroGameManager::Instance;
    gameSaveStatus& data = m.gameStutasData->gameData;
    // Taken once, so the test and the payment use the same number even if the purchase changes the
    // next price.
    int price = m.currLevelUpMoney(index);
    if (index == 1) {
        // The same conditions that refreshBuyButtons() uses, tested again so that a click on a
        // button drawn before the last change cannot overspend.
        if (data.gameMoney < price || data.unlockedAreaNum >= m.maxMergeAreaNum) return;
        data.gameMoney -= price;
        m.buyMoreArea();
        playSound(scene(), sound::buy);
        pulsePhone(scene());
        refreshGameStatusUI();
    } else if (index == 0) {
        if (data.gameMoney < price || !m.isHasEmptyArea()) return;
        data.gameMoney -= price;
        m.buyMoreHeros();
        pulsePhone(scene());
        refreshGameStatusUI();
        // Hidden after the refresh, because a hidden menu would be skipped and keep its old price
        // and coin state.
        show(mainMunGrp, false);
        if (!m.isTutorialFinished(1)) {
            // This is the hint that showMainMenu() raises; marking tutorial 1 finished keeps it
            // from being raised again.
            show(below(mainMunGrp, "tutorialUpdateGrp"), false);
            m.tutorialSetFinished(1);
        }
    }
}

void UIController::showMoneyEffect(bool isDiamond) {
    const char* path = isDiamond ? "diamondTxtGrp/diamondNum" : "coinTxtGrp/moneyNum";
    // Restarting lets a second gain during the pulse play it from the beginning.
    if (auto* pulse = componentBelow<engine::TweenAnimation>(gamestateGrp, path)) pulse->restart();
}

void UIController::openShopMenu() {
    show(shopMenuGrp, true);
    // Comes after the group is shown, since the shop's coin number is not written while the shop
    // is hidden.
    refreshGameStatusUI();
}

// The battle display comes back only if the battle controls themselves were put away; read
// through their parents, closing a shop opened from the menu would raise the battle display.
void UIController::clickShopCloseMenu() {
    if (fightStateGrp && !fightStateGrp->activeSelf()) show(gamestateGrp, true);
    show(shopMenuGrp, false);
}

void UIController::ShowDailyReward(bool visible) { show(dailyRewardPanel, visible); }

// Pairs each name with its current pointer; shopMenuGrp, settingMenuObj and newHeroCameraUI are
// not asserted in start(), so callers must expect null there.
std::vector<std::pair<const char*, engine::GameObject*>> UIController::groups() const {
    return {{"mainMunGrp", mainMunGrp},         {"gamestateGrp", gamestateGrp},
            {"resultMenu", resultMenu},         {"LevelUpdateSoon", LevelUpdateSoon},
            {"aimIcon", aimIcon},               {"lowBloodEffect", lowBloodEffect},
            {"shopMenuGrp", shopMenuGrp},       {"settingMenuObj", settingMenuObj},
            {"newHeroCameraUI", newHeroCameraUI}};
}

}  // namespace game
