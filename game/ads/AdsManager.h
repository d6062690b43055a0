#pragma once
// When a full-screen ad may be shown and on which network, and what a watched rewarded video
// pays. Interstitials come at the end of battles, no closer together than `mTime` seconds of
// game time; each request tries the networks of `ListAds` in turn, from the one after the
// network used last, so consecutive ads rotate over the list.
#include <functional>
#include <vector>

#include "game/ads/Singleton.h"
#include "game/services/adSettings.h"

namespace game {

// The ad networks. The first is served by AdsNetworkA, the second by AdsNetworkB; the other
// two have no wrapper here: asked for an ad they fail, and they never have a video ready.
enum class AdsType : int32_t {
    SECOND_NETWORK = 0,
    UNWRAPPED_NETWORK_1 = 1,
    UNWRAPPED_NETWORK_2 = 2,
    FIRST_NETWORK = 3,
};

class AdsManager : public Singleton<AdsManager> {
public:
    static constexpr const char* kName = "AdsManager";
    static constexpr int kRewardCoins = 50;

    // The rotation and the flags from the scene data.
    void configure(const adsSchedulerSettings& settings);

    // Asked by the result screen; shows an interstitial when the spacing allows.
    void ShowInterstitialAds();
    void ShowFullAds();
    // A rewarded video, if a network has one ready. `type` is recorded only. `alsoOnReward`
    // runs after the reward of this video, if it is watched to the end; a later request
    // drops it.
    void ShowVideoAds();
    void ShowVideoAds(int type, std::function<void()> alsoOnReward = {});
    bool isReadyRewardedVideoAd();
    bool checkInterAd(AdsType type);
    bool checkRewardAd(AdsType type);
    bool RewardAdIsReady(AdsType type);
    // A video was watched to the end: 50 coins.
    void AfterShowRewarded();
    // When the last full-screen ad was shown, in game seconds.
    void SetTime(float time) { startTime = time; }
    void ShowBanner();
    void HiddenBanner() {}

    // Game seconds since the last full-screen ad, as the last request measured them.
    float secondsSinceLastAd() const { return diffTime; }
    float lastAdTime() const { return startTime; }

    bool fixNetworkAInters = false;
    bool fixNetworkAReward = false;
    std::vector<AdsType> ListAds;
    int interAdIndex = 0;
    int rewardAdIndex = 0;
    int count_show = 0;             // read by no operation
    int showIntersFailedCount = 0;  // read by no operation
    bool checkIntersFailed = false;

private:
    // Tries the networks from the one after `index`; the position that showed, or -1.
    int rotate(int index, bool (AdsManager::*attempt)(AdsType));
    float now() const;

    float startTime = 0.0f;  // game seconds; 0 is the start of the game
    float diffTime = 0.0f;   // game seconds since startTime at the last request
    float mTime = 60.0f;     // least spacing of interstitials
    int rewardType = 0;
    std::function<void()> alsoOnReward_;
};

}  // namespace game
