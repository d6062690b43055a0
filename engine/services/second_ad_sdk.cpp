/*
 * Simulates an ad network whose placements load, show and load again. initialize starts a
 * countdown that step runs down; when it ends, every placement begins loading, and the load's
 * answer either marks it ready or starts another try. show hands a ready placement to the
 * AdScreen, whose outcome becomes a finish event and sets off the next load. Events to listeners
 * all pass through tell, which queues them on the EventDelivery, so only the listener list needs
 * the mutex.
 */
#include "engine/services/second_ad_sdk.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/services/event_delivery.h"

namespace engine {
namespace {

constexpr const char* kNetworkName = "Second network";

}  // namespace

SecondAdSdk::SecondAdSdk(Scene& scene) : System(scene), delivery_(&scene.system<EventDelivery>()) {}

// Replaces all placements with fresh ones, neither ready nor loading. Reseeding makes the fill
// draws start again from the given seed.
void SecondAdSdk::configure(const SecondAdSdkSettings& settings) {
    settings_ = settings;
    loads_.reseed(settings.seed);
    placements_.clear();
    for (const SecondAdPlacement& p : settings.placements) placements_.push_back({p});
}

void SecondAdSdk::addListener(SecondAdListener& listener) {
    std::lock_guard lock(listenersMutex_);
    // A listener added twice is kept once, so it hears each event once and a single removal is
    // enough.
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void SecondAdSdk::removeListener(SecondAdListener& listener) {
    std::lock_guard lock(listenersMutex_);
    std::erase(listeners_, &listener);
}

// The event is copied into the delivered task, so what it captures must be held by value. The list
// is read at delivery, not here.
void SecondAdSdk::tell(std::function<void(SecondAdListener&)> event) {
    delivery_->deliver([this, event] {
        // Held while they hear it, so removeListener cannot return during a call.
        std::lock_guard lock(listenersMutex_);
        for (SecondAdListener* listener : listeners_) event(*listener);
    });
}

void SecondAdSdk::error(const std::string& message) {
    tell([message](SecondAdListener& l) { l.onAdsDidError(message); });
}

// Repeated calls are ignored. An empty game id sets no flag, so a later call with a proper id
// still works.
void SecondAdSdk::initialize(const std::string& gameId, bool) {
    if (initialized_ || initializing_) return;
    if (gameId.empty()) {
        error("initialisation failed: no game id");
        return;
    }
    gameId_ = gameId;
    initializing_ = true;
    initLeft_ = settings_.initDelay;
}

// Null for an unknown id; with duplicate ids the first one wins.
SecondAdSdk::Placement* SecondAdSdk::find(const std::string& id) {
    for (Placement& p : placements_)
        if (p.settings.id == id) return &p;
    return nullptr;
}

const SecondAdSdk::Placement* SecondAdSdk::find(const std::string& id) const {
    for (const Placement& p : placements_)
        if (p.settings.id == id) return &p;
    return nullptr;
}

bool SecondAdSdk::isReady(const std::string& placementId) const {
    const Placement* p = find(placementId);
    if (!p || !p->ready) return false;
    // A video shown by the page's host needs the host to have one.
    const AdScreen* screen = scene().findSystem<AdScreen>();
    return !p->settings.video || !screen || !screen->hostOffered() || screen->hostVideoReady();
}

// Does nothing for a placement that is loading or ready, so there is at most one load in flight
// for it.
void SecondAdSdk::startLoad(Placement& placement) {
    if (placement.loading || placement.ready) return;
    placement.loading = true;
    // The answer comes later and looks the placement up again by id, because configure may have
    // replaced the vector's elements by then.
    std::string id = placement.settings.id;
    loads_.start(placement.settings.load, false, [this, id](bool filled) {
        Placement* p = find(id);
        if (!p) return;
        p->loading = false;
        if (filled) {
            p->ready = true;
            tell([id](SecondAdListener& l) { l.onAdsReady(id); });
            return;
        }
        // Works only because loading was cleared above; otherwise the guard would return at once
        // and the retries would stop.
        startLoad(*p);  // the SDK keeps trying on its own
    });
}

void SecondAdSdk::show(const std::string& placementId) {
    Placement* p = find(placementId);
    // Every refusal gives two events in this order: the error, then a failed finish, so a listener
    // waiting for the finish still gets one.
    auto failed = [this, placementId](const std::string& why) {
        error(why);
        tell([placementId](SecondAdListener& l) { l.onAdsDidFinish(placementId, ShowResult::Failed); });
    };
    if (!p) return failed("unknown placement " + placementId);
    if (!p->ready) return failed("placement " + placementId + " is not ready");
    AdKind kind = p->settings.video ? AdKind::RewardedVideo : AdKind::Interstitial;
    bool shown = scene().system<AdScreen>().show(kind, kNetworkName, [this, placementId](AdOutcome outcome) {
        // Closed and finished both count as Finished, so an interstitial that was simply closed
        // reports Finished.
        ShowResult result = outcome == AdOutcome::Skipped  ? ShowResult::Skipped
                            : outcome == AdOutcome::Failed ? ShowResult::Failed
                                                           : ShowResult::Finished;
        tell([placementId, result](SecondAdListener& l) { l.onAdsDidFinish(placementId, result); });
        if (Placement* again = find(placementId)) startLoad(*again);
    });
    // A refused ad stays ready and can be shown later without loading again.
    if (!shown) return failed("another ad is in front");
    // Used up by this show. The reload after the outcome depends on it, since startLoad skips a
    // ready placement.
    p->ready = false;
    tell([placementId](SecondAdListener& l) { l.onAdsDidStart(placementId); });
}

void SecondAdSdk::step(float) {
    float seconds = scene().time().unscaledDeltaTime();
    // The countdown moves only while initialising. With 0.5 seconds and frames of 0.2 it goes 0.3,
    // 0.1, -0.1 and ends in the third frame. Unscaled time keeps it going when the game's time is
    // slowed.
    if (initializing_ && (initLeft_ -= seconds) <= 0.0f) {
        initializing_ = false;
        initialized_ = true;
        logInfo("ADS", kNetworkName, ": initialised for game ", gameId_);
        for (Placement& p : placements_) startLoad(p);
    }
    loads_.advance(seconds);
}

void SecondAdSdk::clear() {
    loads_.clear();
    // Keeps the settings and resets ready and loading, so a new initialize can load the same
    // placements again.
    for (Placement& p : placements_) p = {p.settings};
    initialized_ = false;
    initializing_ = false;
    std::lock_guard lock(listenersMutex_);
    listeners_.clear();
}

}  // namespace engine
