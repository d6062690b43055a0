#pragma once
// Stand-in for the first ad network's SDK: banners, interstitials and rewarded videos, each
// for an ad unit id, loaded by a request after a delay and filled at a rate; events for a
// failed load (error text and response information), a closed ad and an earned reward. The
// network's own test unit ids always fill. Events come through EventDelivery (another thread
// on the desktop, a later frame elsewhere); full-screen ads show on the AdScreen.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/system.h"
#include "engine/services/ad_load.h"
#include "engine/services/ad_screen.h"

namespace engine {

class EventDelivery;
class MainThreadQueue;

struct FirstAdSdkSettings {
    float initDelay = 0.5f;  // real seconds the initialisation takes
    AdLoadSettings banner, interstitial, rewarded;
    std::string testBannerId, testInterstitialId, testRewardedId;  // the network's test units
    uint32_t seed = 1;                                             // of the fill draws
};

struct AdRequest {};  // a default request: no options

struct AdLoadError {
    std::string message;
    std::string responseInfo;
};

struct AdReward {
    std::string type;
    int amount = 0;
};

struct SdkInitStatus {
    bool ready = false;
    std::string description;
};

struct BannerSize {
    int width = 0;  // pixels
    int height = 0;
};

class FirstAdSdk : public System {
public:
    // What interstitials and rewarded videos share.
    class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
    public:
        FullScreenAd(FirstAdSdk& sdk, std::string unitId, AdKind kind);
        virtual ~FullScreenAd() = default;

        const std::string& unitId() const { return unitId_; }
        // Subscriptions; each runs on the thread the SDK delivers its events on.
        void onFailedToLoad(std::function<void(const AdLoadError&)> handler);
        void onClosed(std::function<void()> handler);
        // Asks for an ad; the answer comes after the unit's delay.
        void load(const AdRequest& request);
        // Loaded; a video also needs the page's host to have one, when the host shows ads.
        bool isLoaded() const;
        // Shows the loaded ad (once); nothing when none is loaded.
        void show();

    protected:
        friend class FirstAdSdk;
        void answer(bool filled);
        void ended(AdOutcome outcome);
        virtual void earned() {}
        std::function<void()> closedHandler() const;

        FirstAdSdk& sdk_;
        std::string unitId_;
        AdKind kind_;
        std::atomic<bool> loaded_{false};
        bool loading_ = false;
        mutable std::mutex handlers_;
        std::function<void(const AdLoadError&)> failed_;
        std::function<void()> closed_;
    };

    class Interstitial : public FullScreenAd {
    public:
        Interstitial(FirstAdSdk& sdk, std::string unitId);
    };

    class Rewarded : public FullScreenAd {
    public:
        Rewarded(FirstAdSdk& sdk, std::string unitId);
        void onUserEarnedReward(std::function<void(const AdReward&)> handler);

    private:
        void earned() override;
        std::function<void(const AdReward&)> reward_;
    };

    class Banner : public std::enable_shared_from_this<Banner> {
    public:
        Banner(FirstAdSdk& sdk, std::string unitId, BannerSize size);
        void load(const AdRequest& request);
        void show() { visible_ = true; }
        void hide() { visible_ = false; }
        bool visible() const { return visible_ && loaded_; }
        const std::string& unitId() const { return unitId_; }
        BannerSize size() const { return size_; }

    private:
        FirstAdSdk& sdk_;
        std::string unitId_;
        BannerSize size_;
        bool loaded_ = false;
        bool visible_ = false;
    };

    explicit FirstAdSdk(Scene& scene);

    void configure(const FirstAdSdkSettings& settings);
    const FirstAdSdkSettings& settings() const { return settings_; }

    // The pause-while-shown option; it matters on the other mobile platform only.
    void setPauseWhileShown(bool on) { pauseWhileShown_ = on; }
    bool pauseWhileShown() const { return pauseWhileShown_; }
    // Initialises; `onComplete` comes after the set delay, through the event delivery.
    void initialize(std::function<void(const SdkInitStatus&)> onComplete);
    // Runs `task` on the main thread during the next frame.
    void runOnMainThread(std::function<void()> task);

    std::shared_ptr<Interstitial> createInterstitial(const std::string& unitId);
    std::shared_ptr<Rewarded> createRewarded(const std::string& unitId);
    // A banner anchored at the bottom of the screen.
    std::shared_ptr<Banner> createBanner(const std::string& unitId, BannerSize size);
    // The anchored adaptive banner's size for the current orientation at `width` pixels.
    BannerSize anchoredAdaptiveBannerSize(int width) const;

    Phase phase() const override { return Phase::Late; }
    void step(float deltaTime) override;
    void clear() override;

private:
    bool isTestUnit(const std::string& unitId) const;
    bool hostAllows(AdKind kind) const;
    const AdLoadSettings& loadSettingsOf(AdKind kind) const;
    void deliver(std::function<void()> event);

    // Made before this system, so the delivery's thread stops before the rest goes.
    EventDelivery* delivery_;
    MainThreadQueue* queue_;
    FirstAdSdkSettings settings_;
    AdLoads loads_;
    bool pauseWhileShown_ = false;
    bool initialized_ = false;
    bool initializing_ = false;
    float initLeft_ = 0.0f;
    std::function<void(const SdkInitStatus&)> onInit_;
};

}  // namespace engine
