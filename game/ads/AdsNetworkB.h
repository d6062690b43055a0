#pragma once
// The second ad network behind the scheduler's small set of operations: interstitials and
// rewarded videos by placement id, after an initialisation with the game id. It listens to
// the SDK from its start until it is destroyed; the SDK's events may come on another thread
// and are handled on the main thread (mainThreadHop).
#include <string>

#include "engine/services/second_ad_sdk.h"
#include "game/ads/Singleton.h"
#include "game/ads/mainThreadHop.h"
#include "game/services/adSettings.h"

namespace game {

class AdsNetworkB : public Singleton<AdsNetworkB>, public engine::SecondAdListener {
public:
    static constexpr const char* kName = "AdsNetworkB";

    ~AdsNetworkB() override;

    // The ids and the placements' ids from the scene data.
    void configure(const adsNetworkBSettings& settings);
    // Start-up: the placement ids, the listener, the initialisation with the game id.
    void start() override;
    void onDestroy() override;

    bool ShowInterstitialAd();
    bool ShowRewardedVideo();
    bool isReadyRewarded() const;

    // The listener; any thread. Each queues its handling to the main thread.
    void onAdsReady(const std::string& placementId) override;
    void onAdsDidError(const std::string& message) override;
    void onAdsDidStart(const std::string& placementId) override;
    void onAdsDidFinish(const std::string& placementId, engine::ShowResult result) override;

    // The handling, on the main thread.
    void HandleAdsDidError(const std::string& message);
    void HandleAdsDidFinish(const std::string& placementId, engine::ShowResult result);

    std::string gameIdIOS;  // read by no operation
    std::string gameIdAndroid;
    bool testMode = false;

    // The kind of the ad shown last: 0 interstitial, 1 rewarded video (tests).
    int lastShownKind() const { return interOrReward; }

private:
    void stopListening();

    std::string rewardID;
    std::string intersID;
    int interOrReward = 0;
    // Configured placement ids, given to the two fields at start.
    std::string configuredRewardID;
    std::string configuredIntersID;
    bool listening_ = false;
    mainThreadHop<AdsNetworkB> hop_;
};

}  // namespace game
