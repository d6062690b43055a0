// Ads: the scheduler's rotation and spacing, the two network wrappers over their SDK
// stand-ins, events from another thread, the single-instance rules, and the controls that
// play rewarded videos (free coins, REVIVE).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/services/services.h"
#include "engine/ui/ui.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsNetworkA.h"
#include "game/ads/AdsNetworkB.h"
#include "game_test_support.h"

using namespace gametest;
using game::AdsManager;
using game::AdsNetworkA;
using game::AdsNetworkB;
using game::AdsType;

namespace {

// Plays ads inside a running game scene and reads what they leave behind: coins, the rotation
// index, the time of the last ad, the current ad objects and the state of the buttons. A typical
// case edits the fixture's data, calls startLoaded(), asks the scheduler, a wrapper or a button
// for an ad, then ends the card in front. reset() replaces the data, so edits for a case come
// after it and before the start. The revive fixture adds a lost battle to the same path, while the
// queue test builds a bare scene.
constexpr float kVideoSeconds = 2.0f;
// Shorter than a video, so the 2.1 s that endAd() waits for a video outlasts an interstitial too.
constexpr float kInterstitialSeconds = 1.0f;

class ads : public gameFixture {
public:
    // Covers the tests that never call reset(); those with a table go through quickAds() again for
    // each case.
    ads() { quickAds(); }
    // A fresh game's data, for the next case of a table.
    void reset() {
        session.reset();
        data = defaultData();
        // defaultData() has just overwritten the quick settings, so they are put back before a
        // case adds its own.
        quickAds();
    }
    // Every load answers at once and fills; the card is short.
    void quickAds() {
        game::adSettings& a = data.ads;
        a.networkA.sdk.initDelay = 0.0f;
        a.networkA.sdk.interstitial = {0.0f, 1.0f};
        a.networkA.sdk.rewarded = {0.0f, 1.0f};
        a.networkB.sdk.initDelay = 0.0f;
        for (auto& p : a.networkB.sdk.placements) p.load = {0.0f, 1.0f};
        a.houseAd.interstitialSeconds = kInterstitialSeconds;
        a.houseAd.videoSeconds = kVideoSeconds;
        // Must stay below half of kVideoSeconds: endAd(true) skips at 1.0 s, when the card has
        // been skippable since 0.5 s.
        a.houseAd.skipAfterSeconds = 0.5f;
    }
    // A network that never fills.
    void neverFills(AdsType type) {
        if (type == AdsType::FIRST_NETWORK) {
            data.ads.networkA.test = false;  // the test units always fill
            // With the test units off these names are what the wrapper loads; the test of the next
            // video looks for "unit-video" again.
            data.ads.networkA.androidInterstitialID = "unit-inters";
            data.ads.networkA.androidRewardedID = "unit-video";
            data.ads.networkA.sdk.interstitial.fillRate = 0.0f;
            data.ads.networkA.sdk.rewarded.fillRate = 0.0f;
        } else {
            // All placements are emptied, so the second network has neither an interstitial nor a
            // video.
            for (auto& p : data.ads.networkB.sdk.placements) p.load.fillRate = 0.0f;
        }
    }
    // Started, both networks initialised and loaded, past the first spacing.
    void startLoaded() {
        start();
        // A few frames let the zero-delay initialisation and loads be answered. They hardly move
        // the game clock, so a test that wants an interstitial still calls pastSpacing().
        frames(5);
    }
    // Looked up anew on each call, because a reset or a scene reload leaves an earlier reference
    // pointing at a scheduler that is gone.
    AdsManager& manager_() { return AdsManager::Instance(scene()); }
    engine::AdScreen& screen() { return scene().system<engine::AdScreen>(); }
    // The network the card in front names, or "" with none in front.
    std::string shownNetwork() {
        if (!screen().showing()) return "";
        engine::GameObject* label = scene().find("canvasGrp/houseAd/card/network");
        // "?" stands for a card in front without its label, so that it matches neither a network's
        // name nor the "" of an empty screen.
        return label ? label->getComponent<engine::Label>()->text : "?";
    }
    // Lets the ad in front run out and closes it, or skips it halfway.
    void endAd(bool skip = false) {
        // A failed ASSERT leaves this helper only, not the test that called it, which then goes on
        // to its own checks.
        ASSERT_TRUE(screen().showing());
        if (skip) {
            // 1.0 s of a 2.0 s video: late enough for the skip to be allowed, too early for the
            // video to count as finished.
            seconds(kVideoSeconds / 2.0f);
            screen().skip();
        } else {
            seconds(kVideoSeconds + 0.1f);
            screen().close();
        }
        EXPECT_FALSE(screen().showing());
        frames(3);  // the SDK's event, then the main thread's turn
    }
    // One second more than the 60 s spacing, counted on the game clock, so no ad may be in front
    // while it runs.
    void pastSpacing() { seconds(61.0f); }
};

// ---- rotation ---------------------------------------------------------------------------

TEST_F(ads, InterstitialsRotateFromTheNetworkAfterTheLastOne) {
    constexpr AdsType A = AdsType::FIRST_NETWORK, B = AdsType::SECOND_NETWORK;
    constexpr AdsType U1 = AdsType::UNWRAPPED_NETWORK_1, U2 = AdsType::UNWRAPPED_NETWORK_2;
    struct rotationCase {
        const char* name;
        std::vector<AdsType> list;
        int index;
        bool fix;
        std::vector<AdsType> empty;  // networks that never fill
        const char* shown;           // the network in front, "" for none
        int indexAfter;
    };
    // The search begins one place after the index and wraps round. With {A, B} and index 0 it
    // tries place 1 first, shows B and stores 1; if B is empty it goes on to place 0, shows A and
    // stores 0. When nothing is shown the index keeps its value, as it does when the rotation is
    // fixed.
    const rotationCase table[] = {
        {"the second position first", {A, B}, 0, false, {}, "Second network", 1},
        {"then back to the first", {A, B}, 1, false, {}, "First network", 0},
        {"a failing network is passed over", {A, B}, 0, false, {B}, "First network", 0},
        {"fixed, the index stays", {A, B}, 0, true, {}, "Second network", 0},
        {"every network failing", {A, B}, 0, false, {A, B}, "", 0},
        {"an empty list", {}, 0, false, {}, "", 0},
        {"networks without a wrapper", {U1, U2}, 1, false, {}, "", 1},
        {"the same network twice", {A, A, B}, 2, false, {}, "First network", 0},
        {"an index past the list starts over", {B, A}, 7, false, {}, "Second network", 0},
    };
    for (const rotationCase& c : table) {
        SCOPED_TRACE(c.name);
        reset();
        // Has to stand between reset(), which would undo it, and startLoaded(), which loads the
        // ads.
        for (AdsType type : c.empty) neverFills(type);
        startLoaded();
        AdsManager& m = manager_();
        m.ListAds = c.list;
        m.interAdIndex = c.index;
        m.fixNetworkAInters = c.fix;
        pastSpacing();
        // Read after the wait and just before the request, so a change can come from the request
        // alone.
        float before = m.lastAdTime();
        m.ShowInterstitialAds();
        EXPECT_EQ(shownNetwork(), c.shown);
        EXPECT_EQ(m.interAdIndex, c.indexAfter);
        // Looks at the first character: "" means no ad was expected. No frame runs between the
        // request and this check, so the stored time must equal now() itself.
        if (*c.shown) EXPECT_FLOAT_EQ(m.lastAdTime(), now());
        else EXPECT_FLOAT_EQ(m.lastAdTime(), before) << "a request that showed nothing changes nothing";
    }
}

TEST_F(ads, AFirstNetworkAttemptLoadsAFreshInterstitialShownOrNot) {
    neverFills(AdsType::FIRST_NETWORK);
    startLoaded();
    AdsNetworkA& a = AdsNetworkA::Instance(scene());
    const auto* before = a.currentInterstitial();
    ASSERT_NE(before, nullptr);
    // Nothing fills, so the attempt reports false, yet the wrapper must have put a new ad object
    // in place of the old one.
    EXPECT_FALSE(manager_().checkInterAd(AdsType::FIRST_NETWORK));
    EXPECT_NE(a.currentInterstitial(), before);
}

// ---- spacing ------------------------------------------------------------------------------

TEST_F(ads, NoInterstitialInsideTheSpacingAndAVideoRestartsIt) {
    startLoaded();
    AdsManager& m = manager_();
    // Kept to show that a request inside the spacing is dropped before any network is asked: an
    // attempt would have replaced this object.
    const auto* interstitial = AdsNetworkA::Instance(scene()).currentInterstitial();
    m.ShowInterstitialAds();  // within the first 60 s of the game
    EXPECT_FALSE(screen().showing());
    EXPECT_EQ(AdsNetworkA::Instance(scene()).currentInterstitial(), interstitial) << "nothing was tried";

    pastSpacing();
    m.ShowVideoAds();
    float watched = now();
    endAd();
    // The clock stands still while the video is in front, so now() - watched is just the few
    // frames endAd() runs after closing. Taking them off makes the next request fall 30 s after
    // the video.
    seconds(30.0f - (now() - watched));
    m.ShowInterstitialAds();
    EXPECT_FALSE(screen().showing()) << "30 s after a video";
    EXPECT_NEAR(m.secondsSinceLastAd(), 30.0f, 0.05f);
    // 30 s and 31 s make 61 s since the video, just past the spacing.
    seconds(31.0f);
    m.ShowInterstitialAds();
    EXPECT_TRUE(screen().showing()) << "61 s after the video";
}

TEST_F(ads, AnAdInFrontStopsTheGameClockAndSilencesTheSound) {
    startLoaded();
    auto& audio = scene().system<engine::Audio>();
    pastSpacing();
    manager_().ShowInterstitialAds();
    ASSERT_TRUE(screen().showing());
    float stopped = now();
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.0f);
    // Half of the interstitial's 1 s, so the card is surely still running when the clock is
    // compared.
    seconds(0.5f);
    EXPECT_FLOAT_EQ(now(), stopped);
    seconds(kInterstitialSeconds);
    screen().close();
    // The sound is back as soon as the card closes, before another frame; the clock needs the
    // frame below to move on.
    EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f);
    frames(1);
    EXPECT_GT(now(), stopped);
}

// The scheduler goes with its scene, the game's clock does not: the first request after a
// reload is measured from the start of the game.
TEST_F(ads, AReloadedSceneStartsItsSpacingFromTheStartOfTheGame) {
    startLoaded();
    pastSpacing();
    manager_().ShowInterstitialAds();
    ASSERT_TRUE(screen().showing());
    seconds(kInterstitialSeconds + 0.1f);
    screen().close();
    call("restartScene");
    frames(5);
    // The last ad was shown about 61 s into the game. Had that time survived the reload, a request
    // five frames later would be refused; measured from 0, it is already past the 60 s.
    EXPECT_FLOAT_EQ(manager_().lastAdTime(), 0.0f);
    manager_().ShowInterstitialAds();
    EXPECT_TRUE(screen().showing());
}

// ---- the networks' rules -----------------------------------------------------------------

TEST_F(ads, TheFirstNetworkLoadsTheNextVideoEvenWhenNoneWasReady) {
    neverFills(AdsType::FIRST_NETWORK);
    startLoaded();
    AdsNetworkA& a = AdsNetworkA::Instance(scene());
    const auto* before = a.currentRewardedAd();
    // The refused request itself must start the next load, or a network that once had no video
    // would stay without one.
    EXPECT_FALSE(a.ShowRewardedVideo());
    EXPECT_NE(a.currentRewardedAd(), before);
    EXPECT_EQ(a.currentRewardedAd()->unitId(), "unit-video");
}

TEST_F(ads, WithTestSetEveryUnitIsTheNetworksTestUnit) {
    data.ads.networkA.test = true;
    // A configured name is set as well, to prove that the test unit takes precedence over it.
    data.ads.networkA.androidInterstitialID = "configured-inters";
    startLoaded();
    AdsNetworkA& a = AdsNetworkA::Instance(scene());
    const auto& sdk = data.ads.networkA.sdk;
    EXPECT_EQ(a.GetInterstitialID(), sdk.testInterstitialId);
    EXPECT_EQ(a.GetRewardedVideoID(), sdk.testRewardedId);
    EXPECT_EQ(a.GetBannerID(), sdk.testBannerId);
    EXPECT_EQ(a.currentInterstitial()->unitId(), sdk.testInterstitialId);
    a.RequestBanner();
    EXPECT_EQ(a.currentBanner()->unitId(), sdk.testBannerId);
    EXPECT_TRUE(scene().system<engine::FirstAdSdk>().pauseWhileShown()) << "set at the start";
}

TEST_F(ads, BannerControlsBeforeABannerDoNothing) {
    startLoaded();
    AdsNetworkA& a = AdsNetworkA::Instance(scene());
    // Both calls run before RequestBanner(), so they must cope with there being no banner and must
    // not create one.
    manager_().ShowBanner();
    a.HiddenBanner();
    EXPECT_EQ(a.currentBanner(), nullptr);
    a.RequestBanner();
    EXPECT_EQ(a.currentBanner()->size().width, scene().screen().width) << "the full width";
    frames(70);  // its load delay
    manager_().ShowBanner();
    EXPECT_TRUE(a.currentBanner()->visible());
    a.HiddenBanner();
    EXPECT_FALSE(a.currentBanner()->visible());
}

// The second network pays by the kind of ad it showed last, not by the placement.
TEST_F(ads, TheSecondNetworkPaysOnlyAFinishedVideo) {
    // The third case guards the kind of the last ad: if the interstitial left it at video, its
    // finish would be paid 50 coins.
    struct payCase {
        const char* name;
        bool videoFirst;   // a video was shown (and finished) before
        bool video;        // this ad is a video; else an interstitial
        bool skip;
        int paid;          // coins for this ad
    };
    const payCase table[] = {
        {"a finished video", false, true, false, 50},
        {"a skipped video", false, true, true, 0},
        {"an interstitial after a video", true, false, false, 0},
    };
    for (const payCase& c : table) {
        SCOPED_TRACE(c.name);
        reset();
        startLoaded();
        AdsNetworkB& b = AdsNetworkB::Instance(scene());
        if (c.videoFirst) {
            ASSERT_TRUE(b.ShowRewardedVideo());
            endAd();
            frames(5);  // the placement loads again
        }
        // Read after the earlier video has been paid, so its 50 coins stay out of this ad's
        // difference.
        int coins = saved().gameMoney;
        ASSERT_TRUE(c.video ? b.ShowRewardedVideo() : b.ShowInterstitialAd());
        EXPECT_EQ(b.lastShownKind(), c.video ? 1 : 0);
        endAd(c.skip);
        frames(5);
        EXPECT_EQ(saved().gameMoney - coins, c.paid);
    }
}

// ---- threads ------------------------------------------------------------------------------

TEST_F(ads, EventsFromTheSdksThreadReachTheGameOnlyOnItsOwn) {
    startLoaded();
    auto& delivery = scene().system<engine::EventDelivery>();
    // From here on the SDK's events arrive on a worker thread, so a handler that touched the save
    // directly would do it off the main thread.
    delivery.setMode(engine::DeliveryMode::WorkerThread);
    AdsManager& m = manager_();
    m.ListAds = {AdsType::FIRST_NETWORK};
    int coins = saved().gameMoney;
    m.ShowVideoAds();
    ASSERT_TRUE(screen().showing());
    // Ended by hand, not with endAd(), whose three closing frames would run the queue before the
    // unpaid state could be checked.
    seconds(kVideoSeconds + 0.1f);
    screen().close();
    delivery.drainWorker();  // the reward has been heard, on the other thread
    EXPECT_EQ(saved().gameMoney, coins) << "nothing paid off the main thread";
    EXPECT_GT(scene().system<engine::MainThreadQueue>().waiting(), 0u);
    frames(1);
    EXPECT_EQ(saved().gameMoney, coins + 50);
    // More frames than the payment needs, to catch a reward that is queued twice or left in the
    // queue.
    frames(10);
    EXPECT_EQ(saved().gameMoney, coins + 50) << "paid once";
}

// Posts once, from its update: work the game hands over in the middle of a frame.
struct postingProbe : engine::Component {
    std::function<void()> post;
    void update() override {
        // The member is emptied before the function runs, so later frames find nothing to post.
        if (post) std::exchange(post, nullptr)();
    }
};

TEST(mainThreadQueue, ATaskPostedInAFrameRunsInTheNextOne) {
    postingProbe* probe = nullptr;
    engine::Scene scene([&](engine::Scene& s) { probe = &s.create("probe").addComponent<postingProbe>(); });
    scene.build();
    auto& queue = scene.system<engine::MainThreadQueue>();
    scene.tick(0.01f);
    std::vector<long> ranIn;
    long postedIn = 0;
    // Posted during frame N, the task must run in N + 1, and the task it posts from there in N +
    // 2. A queue that also ran tasks added while it was emptying would give N + 1 twice.
    probe->post = [&] {
        postedIn = scene.time().frameCount();
        queue.post([&] {
            ranIn.push_back(scene.time().frameCount());
            queue.post([&] { ranIn.push_back(scene.time().frameCount()); });
        });
    };
    // Four frames where three would do, so a task that ran again would add an entry and fail the
    // comparison.
    for (int i = 0; i < 4; ++i) scene.tick(0.01f);
    EXPECT_EQ(ranIn, (std::vector<long>{postedIn + 1, postedIn + 2}));
}

// ---- single instances -------------------------------------------------------------------

TEST_F(ads, ASecondWrapperTakesItsObjectAwayAndNeverListens) {
    startLoaded();
    AdsNetworkB& first = AdsNetworkB::Instance(scene());
    engine::GameObject& other = scene().create("otherNetworkB");
    other.addComponent<AdsNetworkB>();
    // The frame lets the duplicate's removal take effect before the scene is searched for its
    // object.
    frames(1);
    EXPECT_EQ(scene().find("otherNetworkB"), nullptr);
    EXPECT_EQ(&AdsNetworkB::Instance(scene()), &first);
    // The survivor still hears its finishes: one paid video.
    int coins = saved().gameMoney;
    // Had the removed wrapper subscribed to finished videos, a second payment could show here as
    // more than 50.
    ASSERT_TRUE(first.ShowRewardedVideo());
    endAd();
    EXPECT_EQ(saved().gameMoney, coins + 50);
}

// ---- the controls ------------------------------------------------------------------------

TEST_F(ads, TheFreeCoinsButtonPaysAWatchedVideoOnly) {
    struct coinsCase {
        const char* name;
        bool skip;
        int paid;
    };
    const coinsCase table[] = {{"watched", false, 50}, {"skipped", true, 0}};
    for (const coinsCase& c : table) {
        SCOPED_TRACE(c.name);
        reset();
        startLoaded();
        // Found again for each case, since reset() drops the session the previous button belonged
        // to.
        auto* button = scene().find("canvasGrp/mainMunGrp/freeCoinsBtn")->getComponent<engine::Button>();
        frames(1);
        ASSERT_TRUE(button->interactable);
        int coins = saved().gameMoney;
        button->click();
        endAd(c.skip);
        EXPECT_EQ(saved().gameMoney - coins, c.paid);
    }
}

TEST_F(ads, TheFreeCoinsButtonWaitsForAVideo) {
    neverFills(AdsType::FIRST_NETWORK);
    neverFills(AdsType::SECOND_NETWORK);
    startLoaded();
    auto* button = scene().find("canvasGrp/mainMunGrp/freeCoinsBtn")->getComponent<engine::Button>();
    EXPECT_FALSE(button->interactable);
}

// Shares the ad helpers and adds a battle that can be lost on demand. Call startBattle() first,
// then lose(), which may be repeated within one battle.
class revive : public ads {
public:
    engine::GameObject* reviveButton() { return scene().find("canvasGrp/resultMenu/looseGrp/reviveButton"); }
    std::string reason() {
        engine::GameObject* o = scene().find("canvasGrp/resultMenu/looseGrp/reviveReason");
        return o->getComponentInChildren<engine::Label>()->text;
    }
    // A battle of one slow boar, lost at once.
    void lose() {
        // The loss is declared straight to the manager, so no fighting decides the outcome; the
        // wait after it gives the result menu time to appear.
        manager().showLevelResult(false);
        seconds(1.1f);
        ASSERT_TRUE(reviveButton()->activeInHierarchy());
    }
    void startBattle() {
        // The wave belongs to the data, so it is set ahead of the start like the ad settings.
        setFirstWave({{ENEMY_TYPE::BOAR, 0.5f, false}});
        startLoaded();
        flyToBattle();
        seconds(1.0f);
    }
};

TEST_F(revive, OnlyAVideoWatchedToTheEndRevives) {
    struct reviveCase {
        const char* name;
        bool skip;
        bool revived;
    };
    const reviveCase table[] = {{"watched", false, true}, {"skipped", true, false}};
    for (const reviveCase& c : table) {
        SCOPED_TRACE(c.name);
        reset();
        startBattle();
        lose();
        EXPECT_EQ(reason(), "");
        reviveButton()->getComponent<engine::Button>()->click();
        endAd(c.skip);
        // Revived means both that the battle runs again and that the result menu has closed.
        EXPECT_EQ(manager().isGameStarted && !ui().resultMenu->activeSelf(), c.revived);
        EXPECT_EQ(manager().isReviveUsed, c.revived);
    }
}

TEST_F(revive, OnceABattleAndNotWithoutAVideo) {
    startBattle();
    lose();
    reviveButton()->getComponent<engine::Button>()->click();
    endAd();
    ASSERT_TRUE(manager().isReviveUsed);
    // The same battle is lost a second time, with the revive already spent.
    lose();
    frames(1);
    EXPECT_FALSE(reviveButton()->getComponent<engine::Button>()->interactable);
    EXPECT_EQ(reason(), "One revive a battle");
    // Clicking a disabled button must not bring up an ad either.
    reviveButton()->getComponent<engine::Button>()->click();
    EXPECT_FALSE(screen().showing());
    call("restartLevel");
    EXPECT_FALSE(manager().isReviveUsed) << "a new battle";
}

TEST_F(revive, WithoutAVideoReviveSaysWhy) {
    neverFills(AdsType::FIRST_NETWORK);
    neverFills(AdsType::SECOND_NETWORK);
    startBattle();
    lose();
    frames(1);
    EXPECT_FALSE(reviveButton()->getComponent<engine::Button>()->interactable);
    // A different reason from the one for a spent revive, so the player can tell a passing lack of
    // videos from the limit of the battle.
    EXPECT_EQ(reason(), "No video ready yet");
}

}  // namespace
