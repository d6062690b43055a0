#pragma once
// Stand-in for the second ad network's SDK: listeners registered and unregistered, an
// initialisation with a game id, placements that load after a delay at a fill rate (and
// load again after each show or failed load), "is this placement ready", and "show it".
// Listeners hear ready, started, error and finished (failed, skipped, finished) through the
// EventDelivery; the ads show on the AdScreen.
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "engine/services/ad_load.h"
#include "engine/services/ad_screen.h"

namespace engine {

class EventDelivery;

enum class ShowResult { Failed, Skipped, Finished };

struct SecondAdPlacement {
    std::string id;
    bool video = false;  // a rewarded video (skippable); else an interstitial
    AdLoadSettings load;
};

struct SecondAdSdkSettings {
    float initDelay = 0.5f;  // real seconds
    std::vector<SecondAdPlacement> placements;
    uint32_t seed = 2;  // of the fill draws
};

class SecondAdListener {
public:
    virtual ~SecondAdListener() = default;
    virtual void onAdsReady(const std::string& placementId) = 0;
    virtual void onAdsDidError(const std::string& message) = 0;
    virtual void onAdsDidStart(const std::string& placementId) = 0;
    virtual void onAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

class SecondAdSdk : public System {
public:
    explicit SecondAdSdk(Scene& scene);

    void configure(const SecondAdSdkSettings& settings);

    // Any thread may hear events; a listener removed is never called after this returns.
    void addListener(SecondAdListener& listener);
    void removeListener(SecondAdListener& listener);
    // Starts the placements loading once the initialisation is done; an empty game id is
    // an error event and nothing loads.
    void initialize(const std::string& gameId, bool testMode);
    bool isReady(const std::string& placementId) const;
    // Shows a ready placement; anything else is an error event and a failed finish.
    void show(const std::string& placementId);

    Phase phase() const override { return Phase::Late; }
    void step(float deltaTime) override;
    void clear() override;

private:
    struct Placement {
        SecondAdPlacement settings;
        bool ready = false;
        bool loading = false;
    };
    Placement* find(const std::string& id);
    const Placement* find(const std::string& id) const;
    void startLoad(Placement& placement);
    // Delivers an event to every listener registered when it is heard.
    void tell(std::function<void(SecondAdListener&)> event);
    void error(const std::string& message);

    EventDelivery* delivery_;  // made before this system, so its thread stops first
    SecondAdSdkSettings settings_;
    std::vector<Placement> placements_;
    AdLoads loads_{2};
    std::mutex listenersMutex_;  // events may be heard on another thread
    std::vector<SecondAdListener*> listeners_;
    std::string gameId_;
    bool initialized_ = false;
    bool initializing_ = false;
    float initLeft_ = 0.0f;
};

}  // namespace engine
