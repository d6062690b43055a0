#pragma once
// The first ad network behind the scheduler's small set of operations: banners,
// interstitials and rewarded videos by ad unit id. Its SDK's events may come on another
// thread; every handler runs on the main thread, queued there by mainThreadHop.
#include <memory>
#include <string>

#include "engine/services/first_ad_sdk.h"
#include "game/ads/Singleton.h"
#include "game/ads/mainThreadHop.h"
#include "game/services/adSettings.h"

namespace game {

class AdsNetworkA : public Singleton<AdsNetworkA> {
public:
    static constexpr const char* kName = "AdsNetworkA";

    // The ids and the test flag from the scene data.
    void configure(const adsNetworkASettings& settings);
    // Start-up: the pause-while-shown option, then the SDK's initialisation.
    void start() override;

    // Runs on the SDK's thread; queues the first loads for the next frame.
    void HandleInitCompleteAction(const engine::SdkInitStatus& status);
    void RequestInterstitial();
    void RequestReward();
    void CreateAndLoadRewardedAd();
    engine::AdRequest CreateAdRequest() const { return {}; }
    void RequestBanner();
    void ShowBanner();
    void HiddenBanner();
    bool ShowInterstitialAdDetails();
    bool ShowInterstitialAd();
    bool ShowRewardedVideo();
    bool isReadyRewarded() const;
    std::string GetBannerID() const;
    std::string GetInterstitialID() const;
    std::string GetRewardedVideoID() const;

    void HandleOnAdFailedToLoad(const engine::AdLoadError& error);
    void HandleRewardedAdFailedToLoad(const engine::AdLoadError& error);
    void HandleOnAdClosed();
    void HandleRewardedAdClosed() {}
    void HandleUserEarnedReward(const engine::AdReward& reward);

    // The SDK's current objects (tests).
    const engine::FirstAdSdk::Interstitial* currentInterstitial() const { return interstitial.get(); }
    const engine::FirstAdSdk::Rewarded* currentRewardedAd() const { return rewardedAd.get(); }
    const engine::FirstAdSdk::Banner* currentBanner() const { return bannerView.get(); }

private:
    engine::FirstAdSdk& sdk() const;
    void subscribeRewarded(bool withLoadFailure);

    std::string iosBannerID, iosInterstitialID, iosRewardedID;  // read by no operation
    std::string androidBannerID;
    std::string androidInterstitialID;
    std::string androidRewardedID;
    bool test = false;
    std::shared_ptr<engine::FirstAdSdk::Interstitial> interstitial;
    std::shared_ptr<engine::FirstAdSdk::Banner> bannerView;
    std::shared_ptr<engine::FirstAdSdk::Rewarded> rewardedAd;
    engine::FirstAdSdk* sdk_ = nullptr;  // fixed at start; read by the SDK's thread
    mainThreadHop<AdsNetworkA> hop_;
};

}  // namespace game
