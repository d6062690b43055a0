/*
 * Sets up the ad and analytics systems of a scene, puts their components on objects of their own
 * and connects the two buttons that lead to a rewarded video. buildAds runs these steps in that
 * order, the first two fed from the same scene data. A press then goes from the button's onClick
 * through an operation wired by name to AdsManager or the UIController. The wired functions hold
 * the scene and the UI by reference, so both must outlive them.
 */
#include "game/scene/adsWiring.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/services/services.h"
#include "engine/ui/ui.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsNetworkA.h"
#include "game/ads/AdsNetworkB.h"
#include "game/ads/AnalyticsInit.h"
#include "game/core/sceneData.h"
#include "game/ui/UIController.h"
#include "game/ui/uiPaths.h"
#include "game/ui/videoButton.h"

namespace game {
namespace {

using engine::Scene;

// The delivery first: the systems made after it go after it, so its thread has stopped
// before anything its events reach goes.
void setUpServices(Scene& scene, const sceneData& data, UIController& ui,
                   const std::filesystem::path& saveFolder) {
    scene.system<engine::EventDelivery>();
    scene.system<engine::MainThreadQueue>();
    auto& screen = scene.system<engine::AdScreen>();
    screen.configure(data.ads.houseAd);
    // The canvas group must exist by now, since the pointer is dereferenced here.
    screen.placeOn(*ui.canvasGrp);
    scene.system<engine::FirstAdSdk>().configure(data.ads.networkA.sdk);
    scene.system<engine::SecondAdSdk>().configure(data.ads.networkB.sdk);
    engine::AnalyticsSettings analytics;
    analytics.folder = saveFolder;
    analytics.collector = data.analytics.collector;
    scene.system<engine::Analytics>().configure(analytics);
}

void buildComponents(Scene& scene, const sceneData& data) {
    scene.create(AdsManager::kName).addComponent<AdsManager>().configure(data.ads.scheduler);
    scene.create(AdsNetworkA::kName).addComponent<AdsNetworkA>().configure(data.ads.networkA);
    scene.create(AdsNetworkB::kName).addComponent<AdsNetworkB>().configure(data.ads.networkB);
    scene.create("AnalyticsInit").addComponent<AnalyticsInit>();
}

void wireVideoControls(Scene& scene, UIController& ui) {
    scene.wire("ShowVideoAds", [&scene] { AdsManager::Instance(scene).ShowVideoAds(); });
    scene.wire("clickReviveBtn", [&ui] { ui.clickReviveBtn(); });
    // One row per button. The member pointers pick a field and a method of whichever UIController
    // is passed in, so the table can be static.
    struct control {
        engine::GameObject* UIController::*group;
        const char* path;
        const char* operation;
        const char* reason;  // the label that says why it cannot be pressed, if any
        const char* (UIController::*blocked)();
    };
    static const control kControls[] = {
        {&UIController::mainMunGrp, "freeCoinsBtn", "ShowVideoAds", nullptr,
         &UIController::freeCoinsBlockedReason},
        {&UIController::resultMenu, "looseGrp/reviveButton", "clickReviveBtn",
         "looseGrp/reviveReason", &UIController::reviveBlockedReason},
    };
    for (const control& c : kControls) {
        engine::GameObject* object = uiPaths::below(ui.*c.group, c.path);
        auto* button = object ? object->getComponent<engine::Button>() : nullptr;
        // A path that no longer matches the UI costs only its own button: the loop logs it and
        // goes on to the next row.
        if (!button) {
            engine::logError("SCENE", "video control ", c.path, " is missing");
            continue;
        }
        button->onClick = scene.wiredOperation(c.operation);
        auto& offer = object->addComponent<videoButton>();
        // Asks the UI anew on each call, so the answer follows the state of the game rather than
        // that at wiring time.
        offer.blockedReason = [&ui, blocked = c.blocked] { return (ui.*blocked)(); };
        engine::GameObject* reason = c.reason ? uiPaths::below(ui.*c.group, c.reason) : nullptr;
        // Stays null for the free coins row, which names no label.
        offer.reason = reason ? reason->getComponentInChildren<engine::Label>() : nullptr;
    }
}

}  // namespace

void buildAds(Scene& scene, const sceneData& data, UIController& ui,
              const std::filesystem::path& saveFolder) {
    setUpServices(scene, data, ui, saveFolder);
    buildComponents(scene, data);
    wireVideoControls(scene, ui);
}

}  // namespace game
