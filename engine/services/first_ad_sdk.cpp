/*
 * Imitates an ad SDK: it counts down an initialisation delay, starts simulated loads and shows
 * full-screen ads through the scene's AdScreen. Each step advances the initialisation first and
 * then loads_, whose answers decide whether an ad or banner counts as loaded. Handlers are not
 * called directly but handed to EventDelivery, so they may run on its worker thread;
 * runOnMainThread is their way back to game state. A successful load raises no event, so the game
 * asks isLoaded. Ads hold a reference to the SDK and must not be used after it is gone.
 */
#include "engine/services/first_ad_sdk.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/services/event_delivery.h"
#include "engine/services/main_thread_queue.h"

namespace engine {
namespace {

constexpr const char* kNetworkName = "First network";
constexpr int kBannerHeightDivisor = 8;  // an adaptive banner is about an eighth as high as wide
constexpr int kSmallestBannerHeight = 50;

}  // namespace

// [full-screen ads] -------------------------------------------------------------------------

FirstAdSdk::FullScreenAd::FullScreenAd(FirstAdSdk& sdk, std::string unitId, AdKind kind)
    : sdk_(sdk), unitId_(std::move(unitId)), kind_(kind) {}

void FirstAdSdk::FullScreenAd::onFailedToLoad(std::function<void(const AdLoadError&)> handler) {
    std::lock_guard lock(handlers_);
    failed_ = std::move(handler);
}

void FirstAdSdk::FullScreenAd::onClosed(std::function<void()> handler) {
    std::lock_guard lock(handlers_);
    closed_ = std::move(handler);
}

// Hands out a copy, so the handler is called with the lock released and may itself set a new
// handler on the same ad.
std::function<void()> FirstAdSdk::FullScreenAd::closedHandler() const {
    std::lock_guard lock(handlers_);
    return closed_;
}

bool FirstAdSdk::FullScreenAd::isLoaded() const {
    // Asked anew on every call, so a loaded rewarded ad can become unavailable and available again
    // as the host's video does.
    return loaded_.load() && sdk_.hostAllows(kind_);
}

void FirstAdSdk::FullScreenAd::load(const AdRequest&) {
    if (loading_ || loaded_.load()) return;
    loading_ = true;
    // The pending load holds the ad weakly: if the game lets go of it first, the answer is
    // dropped.
    std::weak_ptr<FullScreenAd> self = shared_from_this();
    sdk_.loads_.start(sdk_.loadSettingsOf(kind_), sdk_.isTestUnit(unitId_), [self](bool filled) {
        if (auto ad = self.lock()) ad->answer(filled);
    });
}

void FirstAdSdk::FullScreenAd::answer(bool filled) {
    loading_ = false;
    // Initialisation counts when the answer comes, not when load was called, so a load begun early
    // can still succeed.
    if (!sdk_.initialized_) filled = false;
    bool known = !unitId_.empty();
    if (filled && known) {
        loaded_ = true;
        return;
    }
    AdLoadError error;
    // A missing initialisation is reported ahead of an empty unit id when both apply.
    error.message = !sdk_.initialized_ ? "The SDK is not initialised."
                    : known            ? "No fill."
                                       : "Invalid ad unit id.";
    error.responseInfo = cat("{ unit: \"", unitId_, "\", adapter: \"house\", filled: false }");
    // Held strongly, unlike in load, so the ad lives until its event has run.
    std::shared_ptr<FullScreenAd> self = shared_from_this();
    sdk_.deliver([self, error] {
        std::function<void(const AdLoadError&)> handler;
        {
            std::lock_guard lock(self->handlers_);
            handler = self->failed_;
        }
        if (handler) handler(error);
    });
}

void FirstAdSdk::FullScreenAd::show() {
    if (!isLoaded()) {
        logDebug("ADS", kNetworkName, ": nothing loaded for ", unitId_);
        return;
    }
    std::shared_ptr<FullScreenAd> self = shared_from_this();
    bool shown = sdk_.scene().system<AdScreen>().show(kind_, kNetworkName, [self](AdOutcome outcome) {
        self->ended(outcome);
    });
    // loaded_ is cleared only below, after the screen has accepted the ad, so a refused show can
    // be tried again without another load.
    if (!shown) {
        logWarning("ADS", kNetworkName, ": another ad is in front; ", unitId_, " stays loaded");
        return;
    }
    loaded_ = false;  // an ad shows once
}

void FirstAdSdk::FullScreenAd::ended(AdOutcome outcome) {
    std::shared_ptr<FullScreenAd> self = shared_from_this();
    bool rewarded = outcome == AdOutcome::Finished;
    sdk_.deliver([self, rewarded] {
        // The reward comes before the closing, both in one event, so a closed handler can already
        // rely on the reward having been given. Any outcome but Finished only closes.
        if (rewarded) self->earned();
        if (std::function<void()> closed = self->closedHandler()) closed();
    });
}

FirstAdSdk::Interstitial::Interstitial(FirstAdSdk& sdk, std::string unitId)
    : FullScreenAd(sdk, std::move(unitId), AdKind::Interstitial) {}

FirstAdSdk::Rewarded::Rewarded(FirstAdSdk& sdk, std::string unitId)
    : FullScreenAd(sdk, std::move(unitId), AdKind::RewardedVideo) {}

void FirstAdSdk::Rewarded::onUserEarnedReward(std::function<void(const AdReward&)> handler) {
    std::lock_guard lock(handlers_);
    reward_ = std::move(handler);
}

void FirstAdSdk::Rewarded::earned() {
    std::function<void(const AdReward&)> handler;
    {
        std::lock_guard lock(handlers_);
        handler = reward_;
    }
    if (handler) handler({"Reward", 1});
}

// [banner] ------------------------------------------------------------------------------------

FirstAdSdk::Banner::Banner(FirstAdSdk& sdk, std::string unitId, BannerSize size)
    : sdk_(sdk), unitId_(std::move(unitId)), size_(size) {}

void FirstAdSdk::Banner::load(const AdRequest&) {
    std::weak_ptr<Banner> self = shared_from_this();
    bool known = !unitId_.empty();
    sdk_.loads_.start(sdk_.settings_.banner, sdk_.isTestUnit(unitId_), [self, known](bool filled) {
        // Assigned on each answer, so a reload that fails turns a loaded banner back to not
        // loaded. No handler is told.
        if (auto banner = self.lock()) banner->loaded_ = filled && known && banner->sdk_.initialized_;
    });
}

// [the SDK] -------------------------------------------------------------------------------

FirstAdSdk::FirstAdSdk(Scene& scene)
    : System(scene), delivery_(&scene.system<EventDelivery>()), queue_(&scene.system<MainThreadQueue>()) {}

void FirstAdSdk::configure(const FirstAdSdkSettings& settings) {
    settings_ = settings;
    loads_.reseed(settings.seed);
}

void FirstAdSdk::initialize(std::function<void(const SdkInitStatus&)> onComplete) {
    // A call during or after initialisation is ignored, and its callback is not kept.
    if (initialized_ || initializing_) return;
    initializing_ = true;
    initLeft_ = settings_.initDelay;
    onInit_ = std::move(onComplete);
}

void FirstAdSdk::runOnMainThread(std::function<void()> task) {
    queue_->post(std::move(task));
}

std::shared_ptr<FirstAdSdk::Interstitial> FirstAdSdk::createInterstitial(const std::string& unitId) {
    return std::make_shared<Interstitial>(*this, unitId);
}

std::shared_ptr<FirstAdSdk::Rewarded> FirstAdSdk::createRewarded(const std::string& unitId) {
    return std::make_shared<Rewarded>(*this, unitId);
}

std::shared_ptr<FirstAdSdk::Banner> FirstAdSdk::createBanner(const std::string& unitId, BannerSize size) {
    return std::make_shared<Banner>(*this, unitId, size);
}

BannerSize FirstAdSdk::anchoredAdaptiveBannerSize(int width) const {
    int height = width / kBannerHeightDivisor;
    // 728 wide gives 91 high; 320 gives 40, which is raised to 50.
    return {width, height < kSmallestBannerHeight ? kSmallestBannerHeight : height};
}

bool FirstAdSdk::isTestUnit(const std::string& unitId) const {
    // An empty id never matches, even when a test id in the settings is empty too.
    return !unitId.empty() && (unitId == settings_.testBannerId ||
                               unitId == settings_.testInterstitialId ||
                               unitId == settings_.testRewardedId);
}

bool FirstAdSdk::hostAllows(AdKind kind) const {
    if (kind != AdKind::RewardedVideo) return true;
    const AdScreen* screen = scene().findSystem<AdScreen>();
    // Rewarded videos are held back only when a screen exists, the host has offered its own video
    // and that video is not ready.
    return !screen || !screen->hostOffered() || screen->hostVideoReady();
}

const AdLoadSettings& FirstAdSdk::loadSettingsOf(AdKind kind) const {
    return kind == AdKind::RewardedVideo ? settings_.rewarded : settings_.interstitial;
}

void FirstAdSdk::deliver(std::function<void()> event) {
    delivery_->deliver(std::move(event));
}

void FirstAdSdk::step(float) {
    float seconds = scene().time().unscaledDeltaTime();
    // With a delay of 0.5 and steps of 0.2 seconds the third step completes it. A delay of 0 still
    // waits for the next step, so the callback never comes from inside initialize.
    if (initializing_ && (initLeft_ -= seconds) <= 0.0f) {
        initializing_ = false;
        initialized_ = true;
        std::function<void(const SdkInitStatus&)> done;
        // The swap empties onInit_, so the callback is handed on once.
        done.swap(onInit_);
        if (done) deliver([done] { done({true, "Ready"}); });
    }
    loads_.advance(seconds);
}

// The settings stay, but initialize must be called again before a load can be filled.
void FirstAdSdk::clear() {
    loads_.clear();
    initialized_ = false;
    initializing_ = false;
    onInit_ = nullptr;
}

}  // namespace engine
