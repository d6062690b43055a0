/*
 * Loads and shows banners, interstitials and rewarded videos through engine::FirstAdSdk. Control
 * starts in start(): once the SDK reports its initialisation, the first interstitial and rewarded
 * loads are queued to the main thread. Each later show call shows the held ad if it is loaded,
 * then replaces it with a new one that begins to load. The SDK's events take the path through hop_
 * to the Handle methods, and an earned reward ends at AdsManager. Banners stand apart: they load
 * only on RequestBanner, and showing or hiding does nothing before that.
 */
#include "game/ads/AdsNetworkA.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/ads/AdsManager.h"

namespace game {

// The ids are read at each request, not copied into the SDK here, so a change takes effect with
// the next ad created.
void AdsNetworkA::configure(const adsNetworkASettings& settings) {
    iosBannerID = settings.iosBannerID;
    iosInterstitialID = settings.iosInterstitialID;
    iosRewardedID = settings.iosRewardedID;
    androidBannerID = settings.androidBannerID;
    androidInterstitialID = settings.androidInterstitialID;
    androidRewardedID = settings.androidRewardedID;
    test = settings.test;
}

engine::FirstAdSdk& AdsNetworkA::sdk() const {
    return scene().system<engine::FirstAdSdk>();
}

void AdsNetworkA::start() {
    sdk_ = &sdk();
    hop_.bind(*this, scene().system<engine::MainThreadQueue>());
    sdk_->setPauseWhileShown(true);
    // Last on purpose: the callback uses sdk_ and hop_, perhaps on another thread, so both must be
    // set before the initialisation begins.
    sdk_->initialize([this](const engine::SdkInitStatus& status) { HandleInitCompleteAction(status); });
}

// On the SDK's thread: it reads only what the start-up fixed, and loads nothing itself.
void AdsNetworkA::HandleInitCompleteAction(const engine::SdkInitStatus& status) {
    engine::logDebug("ADS", "first network initialised: ", status.description);
    // Uses the stored sdk_ because sdk() would look the system up in the scene from the SDK's
    // thread. The guarded task does nothing if this component is gone when it runs.
    sdk_->runOnMainThread(hop_.to().guarded([](AdsNetworkA& self) {
        self.RequestInterstitial();
        self.RequestReward();
    }));
}

std::string AdsNetworkA::GetBannerID() const {
    return test ? sdk().settings().testBannerId : androidBannerID;
}

std::string AdsNetworkA::GetInterstitialID() const {
    return test ? sdk().settings().testInterstitialId : androidInterstitialID;
}

std::string AdsNetworkA::GetRewardedVideoID() const {
    return test ? sdk().settings().testRewardedId : androidRewardedID;
}

void AdsNetworkA::RequestInterstitial() {
    // Drops this object's share of the earlier interstitial, so anything that still needs that one
    // must run before this call.
    interstitial = sdk().createInterstitial(GetInterstitialID());
    // The handle holds only a weak reference, so the subscriptions neither keep this component
    // alive nor reach it once it is gone.
    auto hop = hop_.to();
    // Subscribed before load(), so that a quick failure finds its handler. The error is copied
    // into the queued work, which runs after this callback has returned.
    interstitial->onFailedToLoad([hop](const engine::AdLoadError& error) {
        hop.post([error](AdsNetworkA& self) { self.HandleOnAdFailedToLoad(error); });
    });
    interstitial->onClosed([hop] { hop.post([](AdsNetworkA& self) { self.HandleOnAdClosed(); }); });
    interstitial->load(CreateAdRequest());
}

// Works on the current rewardedAd, so it must follow the creation and come before load(). With
// false, a failed load of that video is not logged here.
void AdsNetworkA::subscribeRewarded(bool withLoadFailure) {
    auto hop = hop_.to();
    if (withLoadFailure)
        rewardedAd->onFailedToLoad([hop](const engine::AdLoadError& error) {
            hop.post([error](AdsNetworkA& self) { self.HandleRewardedAdFailedToLoad(error); });
        });
    rewardedAd->onUserEarnedReward([hop](const engine::AdReward& reward) {
        hop.post([reward](AdsNetworkA& self) { self.HandleUserEarnedReward(reward); });
    });
    rewardedAd->onClosed([hop] { hop.post([](AdsNetworkA& self) { self.HandleRewardedAdClosed(); }); });
}

void AdsNetworkA::RequestReward() {
    rewardedAd = sdk().createRewarded(GetRewardedVideoID());
    subscribeRewarded(true);
    rewardedAd->load(CreateAdRequest());
}

void AdsNetworkA::CreateAndLoadRewardedAd() {
    rewardedAd = sdk().createRewarded(GetRewardedVideoID());
    subscribeRewarded(false);
    rewardedAd->load(CreateAdRequest());
}

void AdsNetworkA::RequestBanner() {
    // The size follows the screen width at the moment of the request; a later change of width
    // needs a new request.
    engine::BannerSize size = sdk().anchoredAdaptiveBannerSize(scene().screen().width);
    bannerView = sdk().createBanner(GetBannerID(), size);
    bannerView->load(CreateAdRequest());
}

void AdsNetworkA::ShowBanner() {
    if (bannerView) bannerView->show();
}

void AdsNetworkA::HiddenBanner() {
    if (bannerView) bannerView->hide();
}

bool AdsNetworkA::ShowInterstitialAdDetails() {
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        return true;
    }
    engine::logDebug("ADS", "Interstitial is not ready yet.");
    return false;
}

bool AdsNetworkA::ShowInterstitialAd() {
    // Show first: RequestInterstitial replaces the held ad, and the new one has yet to load. The
    // request follows even when nothing was shown, which gives a failed load its next try.
    bool shown = ShowInterstitialAdDetails();
    RequestInterstitial();
    return shown;
}

// The next video loads while this one plays; this one's events still come, through the
// subscriptions made when it was created.
bool AdsNetworkA::ShowRewardedVideo() {
    bool shown = false;
    if (rewardedAd && rewardedAd->isLoaded()) {
        rewardedAd->show();
        shown = true;
    }
    // Runs whether or not a video was shown, so a video that failed to load is also replaced at
    // the next call.
    CreateAndLoadRewardedAd();
    return shown;
}

bool AdsNetworkA::isReadyRewarded() const {
    return rewardedAd && rewardedAd->isLoaded();
}

void AdsNetworkA::HandleOnAdFailedToLoad(const engine::AdLoadError& error) {
    // Only logs. No new load starts from here; the next show call makes it.
    engine::logDebug("ADS", "Load error string: ", error.message);
    engine::logDebug("ADS", "HandleRewardedAdFailedToLoad info: ", error.responseInfo);
}

void AdsNetworkA::HandleRewardedAdFailedToLoad(const engine::AdLoadError& error) {
    HandleOnAdFailedToLoad(error);
}

// "_MainSystem" and its "ToContinue" are nowhere in this game: with checkIntersFailed set
// the request finds no one, as the by-name request would.
void AdsNetworkA::HandleOnAdClosed() {
    if (!AdsManager::Instance(scene()).checkIntersFailed) return;
    if (!scene().find("_MainSystem")) engine::logDebug("ADS", "no _MainSystem to run ToContinue");
}

void AdsNetworkA::HandleUserEarnedReward(const engine::AdReward&) {
    // The reward's own type and amount are not used. Payment hangs on this event alone, as the
    // closed handler is empty.
    AdsManager::Instance(scene()).AfterShowRewarded();
}

}  // namespace game
