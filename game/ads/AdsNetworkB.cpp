/*
 * Runs interstitials and rewarded videos by placement id through engine::SecondAdSdk, with this
 * object as the SDK's listener. start() fixes the ids, binds hop_, registers the listener and only
 * then initialises the SDK. Unlike the first network it requests no loads itself; it asks isReady
 * and shows. Error and finish events are queued by hop_ to the main thread, where interOrReward
 * decides whether a finished ad pays.
 */
#include "game/ads/AdsNetworkB.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/ads/AdsManager.h"

namespace game {
namespace {

constexpr const char* kMaker = "Spearwood";  // the maker, as the developer page names it
constexpr const char* kNetworkName = "SecondNetwork";

}  // namespace

AdsNetworkB::~AdsNetworkB() {
    // Covers an object that goes without onDestroy; after onDestroy the listening_ flag makes this
    // a no-op that does not touch the scene.
    stopListening();
}

void AdsNetworkB::configure(const adsNetworkBSettings& settings) {
    gameIdIOS = settings.gameIdIOS;
    gameIdAndroid = settings.gameIdAndroid;
    testMode = settings.testMode;
    configuredRewardID = settings.rewardID;
    configuredIntersID = settings.intersID;
    // rewardID is set here as well as in start(), so isReadyRewarded can ask for it before the
    // start; intersID waits for start().
    rewardID = settings.rewardID;
}

void AdsNetworkB::start() {
    rewardID = configuredRewardID;
    intersID = configuredIntersID;
    hop_.bind(*this, scene().system<engine::MainThreadQueue>());
    engine::SecondAdSdk& sdk = scene().system<engine::SecondAdSdk>();
    // Registered before initialize(), so no event of the initialisation is missed, and after
    // bind(), because a handle made from an unbound hop_ drops its work.
    sdk.addListener(*this);
    listening_ = true;
    sdk.initialize(gameIdAndroid, testMode);
}

void AdsNetworkB::onDestroy() {
    stopListening();
}

// Once this returns the SDK calls this listener no more, on any thread.
void AdsNetworkB::stopListening() {
    if (!listening_) return;
    listening_ = false;
    // Looked up with findSystem and checked, since at teardown the SDK may already have left the
    // scene.
    if (auto* sdk = scene().findSystem<engine::SecondAdSdk>()) sdk->removeListener(*this);
}

bool AdsNetworkB::ShowInterstitialAd() {
    engine::SecondAdSdk& sdk = scene().system<engine::SecondAdSdk>();
    if (!sdk.isReady(intersID)) {
        engine::logDebug("ADS", "Interstitial ad not ready at the moment! Please try again later!");
        return false;
    }
    interOrReward = 0;
    sdk.show(intersID);
    return true;
}

bool AdsNetworkB::ShowRewardedVideo() {
    engine::SecondAdSdk& sdk = scene().system<engine::SecondAdSdk>();
    if (!sdk.isReady(rewardID)) {
        engine::logDebug("ADS", "Rewarded video is not ready at the moment! Please try again later!");
        return false;
    }
    // Set before show(), because HandleAdsDidFinish reads it to tell a video from an interstitial.
    interOrReward = 1;
    sdk.show(rewardID);
    return true;
}

bool AdsNetworkB::isReadyRewarded() const {
    const auto* sdk = scene().findSystem<engine::SecondAdSdk>();
    return sdk && sdk->isReady(rewardID);
}

void AdsNetworkB::onAdsReady(const std::string&) {}

void AdsNetworkB::onAdsDidStart(const std::string&) {}

void AdsNetworkB::onAdsDidError(const std::string& message) {
    hop_.to().post([message](AdsNetworkB& self) { self.HandleAdsDidError(message); });
}

void AdsNetworkB::onAdsDidFinish(const std::string& placementId, engine::ShowResult result) {
    hop_.to().post([placementId, result](AdsNetworkB& self) { self.HandleAdsDidFinish(placementId, result); });
}

void AdsNetworkB::HandleAdsDidError(const std::string& message) {
    engine::logError("ADS", kMaker, " ", kNetworkName, " error = ", message);
}

// The kind shown last decides, not the placement: an interstitial never pays.
void AdsNetworkB::HandleAdsDidFinish(const std::string&, engine::ShowResult result) {
    // A rewarded video with any result other than Finished pays nothing, and neither does an
    // interstitial that finished, as its kind is 0.
    if (result == engine::ShowResult::Finished && interOrReward == 1)
        AdsManager::Instance(scene()).AfterShowRewarded();
}

}  // namespace game
