/*
 * Picks an ad network for each full-screen request and pays out when a rewarded video is finished.
 * Interstitial and video requests both go through rotate, which calls a per-type check function on
 * one list entry after another until one reports success. The two kinds keep separate rotation
 * indexes but share startTime, so either one delays the next interstitial.
 */
#include "game/ads/AdsManager.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/ads/AdsNetworkA.h"
#include "game/ads/AdsNetworkB.h"
#include "game/core/idleHeroGameManager.h"
#include "game/ui/UIController.h"

namespace game {

void AdsManager::configure(const adsSchedulerSettings& settings) {
    ListAds.clear();
    // Numbers are cast unchecked; one that matches no wrapped network stays in the list and simply
    // fails its turn in the check functions.
    for (int type : settings.ListAds) ListAds.push_back(static_cast<AdsType>(type));
    interAdIndex = settings.interAdIndex;
    rewardAdIndex = settings.rewardAdIndex;
    fixNetworkAInters = settings.fixNetworkAInters;
    fixNetworkAReward = settings.fixNetworkAReward;
    count_show = settings.count_show;
    showIntersFailedCount = settings.showIntersFailedCount;
    checkIntersFailed = settings.checkIntersFailed;
}

float AdsManager::now() const {
    return scene().time().time();
}

void AdsManager::ShowInterstitialAds() {
    ShowFullAds();
}

int AdsManager::rotate(int index, bool (AdsManager::*attempt)(AdsType)) {
    int n = int(ListAds.size());
    int i = index;
    // The entry at `index` itself comes last: with 3 entries and index 1 the order is 2, 0, 1. An
    // empty list skips the loop and gives -1.
    for (int tries = 0; tries < n; ++tries) {
        // An index from the data past the list starts over at its beginning.
        i = i + 1 >= n || i + 1 < 0 ? 0 : i + 1;
        if ((this->*attempt)(ListAds[size_t(i)])) return i;
    }
    return -1;
}

void AdsManager::ShowFullAds() {
    diffTime = now() - startTime;
    engine::logDebug("ADS", "startTime / diffTime = ", startTime, " / ", diffTime);
    if (diffTime < mTime) return;
    int shown = rotate(interAdIndex, &AdsManager::checkInterAd);
    // A failed round leaves startTime alone, so the next request may try again at once.
    if (shown < 0) return;
    // With the flag set the index stays put, so every request starts its search from the same
    // entry.
    if (!fixNetworkAInters) interAdIndex = shown;
    startTime = now();
}

void AdsManager::ShowVideoAds() {
    // Passes no callback, so one left from an earlier request is dropped.
    ShowVideoAds(rewardType);
}

void AdsManager::ShowVideoAds(int type, std::function<void()> alsoOnReward) {
    rewardType = type;
    // Stored before any network is asked, since AfterShowRewarded takes the callback from this
    // member.
    alsoOnReward_ = std::move(alsoOnReward);
    if (!isReadyRewardedVideoAd()) {
        engine::logDebug("ADS", "Ko co video nao co san");
        alsoOnReward_ = nullptr;
        return;
    }
    int shown = rotate(rewardAdIndex, &AdsManager::checkRewardAd);
    if (shown < 0) return;
    if (!fixNetworkAReward) rewardAdIndex = shown;
    startTime = now();  // a video restarts the interstitials' spacing too
}

bool AdsManager::checkInterAd(AdsType type) {
    switch (type) {
        case AdsType::FIRST_NETWORK: {
            AdsNetworkA& network = AdsNetworkA::Instance(scene());
            bool shown = network.ShowInterstitialAdDetails();
            network.RequestInterstitial();  // a fresh one after every attempt, shown or not
            return shown;
        }
        case AdsType::SECOND_NETWORK: return AdsNetworkB::Instance(scene()).ShowInterstitialAd();
        default: return false;
    }
}

bool AdsManager::checkRewardAd(AdsType type) {
    switch (type) {
        case AdsType::FIRST_NETWORK: return AdsNetworkA::Instance(scene()).ShowRewardedVideo();
        case AdsType::SECOND_NETWORK: return AdsNetworkB::Instance(scene()).ShowRewardedVideo();
        default: return false;
    }
}

bool AdsManager::RewardAdIsReady(AdsType type) {
    switch (type) {
        case AdsType::FIRST_NETWORK: return AdsNetworkA::Instance(scene()).isReadyRewarded();
        case AdsType::SECOND_NETWORK: return AdsNetworkB::Instance(scene()).isReadyRewarded();
        default: return false;
    }
}

bool AdsManager::isReadyRewardedVideoAd() {
    for (AdsType type : ListAds)
        if (RewardAdIsReady(type)) return true;
    return false;
}

void AdsManager::AfterShowRewarded() {
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    if (m) m->gameAddMoney(kRewardCoins, false);
    if (UIController::Instance) UIController::Instance->refreshGameStatusUI();
    std::function<void()> also;
    // Emptying the member first makes the callback run once only, and lets it request another
    // video with a new callback without overwriting the one that is running.
    also.swap(alsoOnReward_);
    if (also) also();
}

void AdsManager::ShowBanner() {
    AdsNetworkA::Instance(scene()).ShowBanner();
}

}  // namespace game
