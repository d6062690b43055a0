// The result screen: the sub-level markers, the score slot and its reward, the loss panel's
// report, the interstitial request and the rating offer; and the scratch of a striking animal.
#include <algorithm>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/persist/preferences.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/ui.h"
#include "game/core/gameSaveData.h"
#include "game/core/haptics.h"
#include "game/core/idleHeroGameManager.h"
#include "game/sounds/sounds.h"
#include "game/ads/AdsManager.h"
#include "game/services/analyticsServices.h"
#include "game/ui/CoinFlight.h"
#include "game/ui/UIController.h"
#include "game/ui/scoreSlot.h"
#include "game/ui/uiPaths.h"

namespace game {
namespace {

using namespace uiPaths;

constexpr float kSlotSpinSeconds = 2.0f;
constexpr float kAdsWaitSeconds = 0.5f;
constexpr int kRatingEveryWins = 4;
constexpr int kReviveVideo = 1;  // the rewardType of the revive's video
constexpr float kSlotRow = 102.5f;  // slot units between two symbols
constexpr const char* kReels[3] = {"winGrp/scoreSlotGrp/slotBg/score1",
                                   "winGrp/scoreSlotGrp/slotBg/score2",
                                   "winGrp/scoreSlotGrp/slotBg/score3"};

}  // namespace

int UIController::baseReward() {
    const idleHeroGameManager* m = idleHeroGameManager::Instance;
    const gameSaveStatus* data = saved();
    if (!m || !data) return 0;
    return clampToInt(std::int64_t(m->baseCoinNum) + 20 * std::int64_t(data->gameLevel) - 20);
}

void UIController::showBattleResultMenu(bool isSucceed) {
    ShowAds(kAdsWaitSeconds);
    showCoinCounter(true);
    show(resultMenu, true);
    show(gamestateGrp, false);
    show(below(resultMenu, "looseGrp"), false);
    show(below(resultMenu, "winGrp"), false);
    pauseMusic();
    playSound(scene(), isSucceed ? sound::win : sound::loss);
    const gameSaveStatus* data = saved();
    if (!data) return;
    setText(resultMenu, "levelProcessGrp/levelNumBg/levelTxt", std::to_string(data->gameLevel));
    static constexpr const char* kSubLevelMarks[] = {
        "levelProcessGrp/levelNumSubBg1/passInforGrp", "levelProcessGrp/levelNumSubBg2/passInforGrp",
        "levelProcessGrp/levelNumSubBg3/passInforGrp", "levelProcessGrp/levelNumSubBg4/passInforGrp",
        "levelProcessGrp/levelNumSubBg5/passInforGrp"};
    for (int k = 1; k <= 5; ++k) {
        bool passed = k < data->gameSubLevel || (k == data->gameSubLevel && isSucceed);
        show(below(resultMenu, kSubLevelMarks[k - 1]), passed);
    }
    if (!isSucceed) {
        show(below(resultMenu, "looseGrp"), true);
        reportFailure();
        return;
    }
    spinReels(true);
    pulsePhone(scene());
    show(below(resultMenu, "winGrp"), true);
    // The continue control appears with the slot's result, and pays that result once.
    show(below(resultMenu, "winGrp/continueButton"), false);
    resultPaid_ = true;
    setText(resultMenu, "winGrp/moneyNum", engine::cat("+", baseReward()));
    invoke("getScoreMultiResult", kSlotSpinSeconds);
    if (auto* pulse = componentBelow<engine::TweenAnimation>(resultMenu, "winGrp/moneyNum")) {
        pulse->restart();
        pulse->pause();
    }
    offerRating();
}

void UIController::getScoreMultiResult() {
    spinReels(false);
    const idleHeroGameManager* m = idleHeroGameManager::Instance;
    if (!m) return;
    int draw = scene().random().range(0, 100);  // 0 to 99
    slotStop stop = slotStopFor(draw, m->coinBonusRate);
    for (int i = 0; i < 3; ++i)
        if (engine::GameObject* symbol = below(resultMenu, kReels[i]))
            symbol->transform().setLocalPosition({0.0f, stop.rows[i] * kSlotRow, 0.0f});
    currUIResultMoney = clampToInt(std::int64_t(baseReward()) * stop.multiple);
    resultPaid_ = false;
    show(below(resultMenu, "winGrp/continueButton"), true);
    setText(resultMenu, "winGrp/moneyNum", engine::cat("+", currUIResultMoney));
    if (auto* pulse = componentBelow<engine::TweenAnimation>(resultMenu, "winGrp/moneyNum"))
        pulse->play();
    landMultiplier(stop.multiple);
    refreshGameStatusUI();
}

// The symbol that stops in the window lands with a punch and a flash of the window; a
// doubled or tripled reward rings the coins.
void UIController::landMultiplier(int multiple) {
    playSound(scene(), multiple > 1 ? sound::coin : sound::button);
    if (engine::GameObject* symbol = below(resultMenu, kReels[std::clamp(multiple, 1, 3) - 1]))
        engine::punchScale(symbol->transform(), 0.25f + 0.15f * float(multiple), 0.5f);
    if (engine::GameObject* flash = below(resultMenu, "winGrp/scoreSlotGrp/slotBg/window/flash")) {
        flash->setActive(true);
        startRoutine(0.35f, [flash] { flash->setActive(false); });
    }
}

// Restarted, the reels spin from their start poses; restarted and paused, they rest there.
void UIController::spinReels(bool spinning) {
    for (const char* path : kReels)
        if (auto* reel = componentBelow<engine::TweenAnimation>(resultMenu, path)) {
            reel->restart();
            if (!spinning) reel->pause();
        }
}

void UIController::offerRating() {
    ++RateCount;
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    if (RateCount % kRatingEveryWins != 0 || !m) return;
    if (m->preferences().getInt("RateApp", 0) != 1) show(ratePanel, true);
}

void UIController::reportFailure() {
    const gameSaveStatus* data = saved();
    if (!data) return;
    char name[64];  // on the stack: the platform is "IOS" or "ANDROID"
    std::snprintf(name, sizeof name, "%s_Level_Failed_%d_%d", game_platform.c_str(), data->gameLevel,
                  data->gameSubLevel);
    analyticsServices::reportEvent(scene(), name);
    std::snprintf(name, sizeof name, "%s_Level_Failed", game_platform.c_str());
    analyticsServices::logEvent(scene(), name,
                                {{"Level", data->gameLevel}, {"Sub Level", data->gameSubLevel}});
}

void UIController::uiAddMoneyEffect() {
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    if (!m || resultPaid_) return;  // a double tap on continue pays once
    resultPaid_ = true;
    int before = m->gameStutasData->gameData.gameMoney;
    m->gameAddMoney(currUIResultMoney, false);
    playSound(scene(), sound::coin);
    flyCoins(below(resultMenu, "winGrp/moneyNum"), before);
    refreshGameStatusUI();
}

void UIController::flyCoins(const engine::GameObject* from, int before) {
    const gameSaveStatus* data = saved();
    auto* flight = componentBelow<CoinFlight>(canvasGrp, "coinFlyGrp");
    if (from && flight && data) flight->fly(*from, before, data->gameMoney);
}

// A player who left the result screen before the wait is over is back in play: an ad then
// would cover the next battle's start.
void UIController::ShowAds(float waitTime) {
    startRoutine(waitTime, [this] {
        if (resultMenu && resultMenu->activeInHierarchy())
            AdsManager::Instance(scene()).ShowInterstitialAds();
    });
}

const char* UIController::reviveBlockedReason() {
    const idleHeroGameManager* m = idleHeroGameManager::Instance;
    if (!m) return "No battle";
    if (m->isReviveUsed) return "One revive a battle";
    if (!AdsManager::Instance(scene()).isReadyRewardedVideoAd()) return "No video ready yet";
    return "";
}

const char* UIController::freeCoinsBlockedReason() {
    return AdsManager::Instance(scene()).isReadyRewardedVideoAd() ? "" : "No video ready yet";
}

void UIController::clickReviveBtn() {
    if (*reviveBlockedReason()) return;
    AdsManager::Instance(scene()).ShowVideoAds(kReviveVideo, [this] { reviveAfterVideo(); });
}

// The video may end after the loss panel is gone (back to the menu, a retry): then there is
// nothing to revive.
void UIController::reviveAfterVideo() {
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    engine::GameObject* loss = below(resultMenu, "looseGrp");
    if (!m || m->isReviveUsed || !loss || !loss->activeInHierarchy()) return;
    m->isReviveUsed = true;
    m->reviveHero();
}

void UIController::showScrach() {
    if (!scratchEffect || scratchEffect->activeSelf()) return;
    float r = scene().random().range(0.0f, 360.0f);
    scratchEffect->setActive(true);
    scratchEffect->transform().setLocalEulerAngles({0.0f, 0.0f, r});
}

}  // namespace game
