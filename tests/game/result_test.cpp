// The result screen (markers, score slot, reward, rating offer, interstitial request), the
// rating and settings panels, the links they open, and the single-instance components.
#include "engine/persist/preferences.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/ui.h"
#include "game/ads/AdsManager.h"
#include "game/ui/RateAndReview.h"
#include "game/services/links.h"
#include "game/ui/RateAppPanel.h"
#include "game/ui/scoreSlot.h"
#include "game_test_support.h"

using namespace gametest;

namespace {

// Every path given to the helpers is relative to resultMenu. The object is looked up on each call
// instead of being kept, so the helpers go on working after start() has replaced the scene.
class resultScreen : public gameFixture {
protected:
    engine::GameObject* at(const std::string& path) {
        // A path that leads nowhere gives null here, but shown(), text() and rowOf() dereference
        // the result at once, so they need paths that exist.
        engine::Transform* t = ui().resultMenu->transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }
    bool shown(const std::string& path) { return at(path)->activeSelf(); }
    std::string text(const std::string& path) { return at(path)->getComponent<engine::Label>()->text; }
    // The symbol is 1, 2 or 3. Its local y tells its place in the slot: 0 is the window, and 102.5
    // either way is a neighbouring row.
    float rowOf(int symbol) {
        return at(engine::cat("winGrp/scoreSlotGrp/slotBg/score", symbol))->transform().localPosition().y;
    }
    engine::GameObject& ratePanel() { return *scene().find("canvasGrp/ratePanel"); }
};

}  // namespace

// The rates are thresholds, not shares. With 100, 30 and 10, a draw below 10 gives x3, one from 10
// to 29 gives x2, and the rest give x1. The pairs 9/10 and 29/30 pin both borders.
TEST(scoreSlot, TheDrawAgainstTheCumulativeRates) {
    const std::vector<int> rates{100, 30, 10};
    struct drawCase {
        int draw, multiple;
    };
    for (drawCase c : {drawCase{0, 3}, {9, 3}, {10, 2}, {29, 2}, {30, 1}, {99, 1}})
        EXPECT_EQ(game::slotStopFor(c.draw, rates).multiple, c.multiple) << c.draw;
    // Thresholds outside 0 to 100 make a result certain or impossible.
    EXPECT_EQ(game::slotStopFor(99, {0, 100, 100}).multiple, 3);
    // Zero is the lowest draw, and a threshold of 0 must still not catch it, so a draw has to be
    // strictly below its threshold. The result falls back to x1 even though the first rate is 0 as
    // well.
    EXPECT_EQ(game::slotStopFor(0, {0, 0, 0}).multiple, 1);
    EXPECT_EQ(game::slotStopFor(0, {0, -5, -5}).multiple, 1);
}

TEST_F(resultScreen, TheRewardBaseGrowsWithTheLevel) {
    start();
    // The base is 100 coins plus 20 for each level after the first: level 5 gives 100 + 4 * 20 =
    // 180, level 12 gives 100 + 11 * 20 = 320.
    for (auto [level, reward] : {std::pair{1, "+100"}, {5, "+180"}, {12, "+320"}}) {
        saved().gameLevel = level;
        ui().showBattleResultMenu(true);
        EXPECT_EQ(text("winGrp/moneyNum"), reward) << level;
        EXPECT_EQ(text("levelProcessGrp/levelNumBg/levelTxt"), std::to_string(level));
    }
}

// A win marks the sub-level just played and those before it, a loss only those before it.
// Sub-level 3 lights markers 1 to 3 when won, and 1 and 2 when lost.
TEST_F(resultScreen, SubLevelMarkersForAWinAndALoss) {
    start();
    struct markerCase {
        int subLevel;
        bool won;
        std::vector<bool> passed;  // sub-levels 1 to 5
    };
    const markerCase table[] = {
        {1, false, {false, false, false, false, false}},
        {1, true, {true, false, false, false, false}},
        {3, false, {true, true, false, false, false}},
        {3, true, {true, true, true, false, false}},
        {5, true, {true, true, true, true, true}},
    };
    for (const markerCase& c : table) {
        saved().gameSubLevel = c.subLevel;
        // The same menu is shown again for each row with no reset between, so every call must also
        // switch off markers and groups that the previous row left on.
        ui().showBattleResultMenu(c.won);
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(shown(engine::cat("levelProcessGrp/levelNumSubBg", k, "/passInforGrp")),
                      c.passed[size_t(k - 1)])
                << "sub-level " << c.subLevel << (c.won ? " won" : " lost") << ", marker " << k;
        EXPECT_EQ(shown("winGrp"), c.won);
        EXPECT_EQ(shown("looseGrp"), !c.won);
    }
}

// Each of x1, x2, x3 in turn (seeds found by trying): the symbol in the window, the other two
// above and below, the reward paid on continue once.
TEST_F(resultScreen, TheSlotSpinsTwoSecondsThenStopsOnItsMultiple) {
    const float row = 102.5f;
    std::map<int, bool> seen;
    // Each seed starts a new game with its own draw. The loop ends as soon as three different
    // multiples have been seen, and the limit of 40 keeps it finite if one of them never comes.
    for (uint32_t seed = 1; seed < 40 && seen.size() < 3; ++seed) {
        start(seed);
        // Level 2 makes the base 120, the number the division below relies on. It has to be set
        // before the menu is shown.
        saved().gameLevel = 2;
        ui().showBattleResultMenu(true);
        EXPECT_FALSE(shown("winGrp/continueButton"));
        EXPECT_TRUE(at("winGrp/scoreSlotGrp/slotBg/score1")->getComponent<engine::TweenAnimation>()->isPlaying());
        // The two waits come to 1.9 and 2.1 seconds, one on each side of the moment the spin ends.
        seconds(1.9f);
        EXPECT_FALSE(shown("winGrp/continueButton")) << "still spinning";
        seconds(0.2f);
        ASSERT_TRUE(shown("winGrp/continueButton"));
        int multiple = ui().currUIResultMoney / 120;
        // The integer division above would hide a reward that is no whole multiple of the base,
        // such as 250, so the remainder is checked too.
        EXPECT_EQ(ui().currUIResultMoney % 120, 0);
        EXPECT_EQ(text("winGrp/moneyNum"), engine::cat("+", ui().currUIResultMoney));
        const int inWindow = multiple;  // score1 for x1, score2 for x2, score3 for x3
        EXPECT_FLOAT_EQ(rowOf(inWindow), 0.0f) << "x" << multiple;
        // The outer index is the multiple itself, which leaves entry 0 empty, and the inner one is
        // the symbol less one. For x2 the entry reads 102.5, 0, -102.5: score2 sits in the window
        // between score1 and score3.
        const float expected[4][3] = {{}, {0, row, -row}, {row, 0, -row}, {-row, row, 0}};
        for (int s = 1; s <= 3; ++s) EXPECT_FLOAT_EQ(rowOf(s), expected[multiple][s - 1]) << "x" << multiple;
        EXPECT_FALSE(at("winGrp/scoreSlotGrp/slotBg/score1")->getComponent<engine::TweenAnimation>()->isPlaying());
        int coins = saved().gameMoney;
        // The second call is deliberate. With a result of 240 the coins must rise by 240, not by
        // 480.
        ui().uiAddMoneyEffect();
        ui().uiAddMoneyEffect();
        EXPECT_EQ(saved().gameMoney, coins + ui().currUIResultMoney) << "paid once";
        seen[multiple] = true;
    }
    EXPECT_EQ(seen.size(), 3u) << "every multiple came up";
}

TEST_F(resultScreen, TheRatingPanelComesEveryFourthWinUntilRated) {
    start();
    std::vector<bool> offered;
    for (int win = 1; win <= 8; ++win) {
        ui().showBattleResultMenu(true);
        offered.push_back(ratePanel().activeSelf());
        // The panel is closed by hand after each win. Otherwise the offer of win 4 would still be
        // open at win 5 and be taken for a new one.
        ratePanel().setActive(false);
        // A loss follows each odd win. If losses counted, the fourth result would be win 3 and the
        // offer would come one win early.
        if (win % 2) ui().showBattleResultMenu(false);  // losses do not count
    }
    EXPECT_EQ(offered, (std::vector<bool>{false, false, false, true, false, false, false, true}));
    manager().preferences().setInt("RateApp", 1);
    // Four more wins complete another round of the count, so the twelfth win would bring the offer
    // if the stored value did not stop it.
    for (int win = 1; win <= 4; ++win) ui().showBattleResultMenu(true);
    EXPECT_FALSE(ratePanel().activeSelf()) << "rated once, never offered again";
}

// The rating offer opens over the win screen; the player must still be able to go on.
TEST_F(resultScreen, ContinueWorksWhileTheRatingPanelIsOpen) {
    setFirstWave({{ENEMY_TYPE::BOAR, 30.0f, false}});
    start();
    // With the count at 3, the coming win is the fourth and brings the offer without playing the
    // three before it.
    ui().RateCount = 3;
    flyToBattle();
    manager().showLevelResult(true);
    seconds(1.1f);
    ASSERT_TRUE(ratePanel().activeSelf());
    // The continue button stays hidden while the slot spins, so the wait has to outlast the two
    // seconds of the spin.
    seconds(2.1f);
    ASSERT_TRUE(shown("winGrp/continueButton"));
    const int coins = saved().gameMoney;
    // The button is pressed by touch at a point on the screen rather than through onClick(),
    // because a direct call would succeed even if the open rating panel lay over the button.
    engine::DriverHooks::PressPoint point = session->driverHooks().press("resultMenu/winGrp/continueButton");
    ASSERT_TRUE(point.point) << point.error;
    scene().input().touchDown(0, *point.point);
    // Touch down and touch up each get a frame of their own, so the scene handles them as two
    // separate steps of one press.
    frames(1);
    scene().input().touchUp(0, *point.point);
    frames(1);
    EXPECT_EQ(saved().gameMoney, coins + ui().currUIResultMoney);
    EXPECT_EQ(saved().gameSubLevel, 2);
    EXPECT_TRUE(ui().mainMunGrp->activeInHierarchy());
    EXPECT_FALSE(ratePanel().activeSelf()) << "the offer leaves with its result screen";
    // Closing the panel along with the screen must leave the key unset, since a stored 1 would end
    // the offers for good.
    EXPECT_EQ(manager().preferences().getInt("RateApp", 0), 0) << "closed, not rated";
}

TEST_F(resultScreen, StarsAndTheConfirmButton) {
    start();
    ratePanel().setActive(true);
    auto& panel = *ratePanel().getComponent<game::RateAppPanel>();
    ASSERT_EQ(panel.Stars.size(), 5u);
    EXPECT_FALSE(panel.RateBtn->interactable) << "nothing to confirm before a star";
    // A star counts as lit while its object is active; each bool adds 0 or 1 to the sum.
    auto lit = [&] {
        int n = 0;
        for (engine::GameObject* star : panel.Stars) n += star->activeSelf();
        return n;
    };
    EXPECT_EQ(lit(), 0);
    struct clickCase {
        std::vector<int> clicks;
        int stars;
    };
    // The cases run on one open panel, each starting from the rating the last one left. Clicking 5
    // and then 2 must take three stars away again, and a second click on star 1 must not clear it.
    for (const clickCase& c : {clickCase{{3}, 3}, {{5, 2}, 2}, {{1, 1}, 1}, {{4, 5}, 5}}) {
        for (int k : c.clicks)
            scene().find(engine::cat("canvasGrp/ratePanel/panel/star", k))->getComponent<engine::Button>()->onClick();
        EXPECT_EQ(lit(), c.stars);
        EXPECT_EQ(panel.starRate(), c.stars);
        EXPECT_TRUE(panel.RateBtn->interactable);
    }
    // Hiding and showing the object is what resets the panel. Without that, the five stars of the
    // last case would still be lit.
    ratePanel().setActive(false);
    ratePanel().setActive(true);
    EXPECT_EQ(lit(), 0) << "shown again, it starts over";
    EXPECT_EQ(panel.starRate(), 0);
    EXPECT_FALSE(panel.RateBtn->interactable);
}

TEST_F(resultScreen, ConfirmingARatingStopsTheOfferAndGoodOnesOpenTheStore) {
    struct rateCase {
        int stars;
        bool confirm;
        int rateApp;
        size_t opened;
    };
    // Four stars is the lowest rating that opens the store. Three are recorded without opening
    // anything, and five that are closed unconfirmed leave no trace, so a later win may ask again.
    for (rateCase c : {rateCase{3, true, 1, 0}, {4, true, 1, 1}, {5, true, 1, 1}, {5, false, 0, 0}}) {
        start();
        manager().preferences().deleteKey("RateApp");  // kept across starts: begin unrated
        // Only the growth of the list is compared, so addresses opened in earlier rounds cannot
        // disturb the count.
        size_t before = scene().device().openedUrls().size();
        ratePanel().setActive(true);
        auto& panel = *ratePanel().getComponent<game::RateAppPanel>();
        panel.StarClick(c.stars);
        c.confirm ? panel.RateApp() : panel.Close();
        EXPECT_FALSE(ratePanel().activeSelf());
        EXPECT_EQ(manager().preferences().getInt("RateApp", 0), c.rateApp) << c.stars;
        ASSERT_EQ(scene().device().openedUrls().size() - before, c.opened) << c.stars;
        if (c.opened) {
            EXPECT_EQ(scene().device().openedUrls().back(),
                      "https://play.google.com/store/apps/details?id=games.spearwood.idlehunt");
        }
    }
}

TEST_F(resultScreen, ALossIsReportedAndTheInterstitialIsAskedForHalfASecondLater) {
    start();
    seconds(70.0f);  // past the ads' spacing
    // The value checked at the end is a moment on the clock of now(), not a span of time: with a
    // result shown at 70.0 it should be about 70.5. Zero means that no ad has been asked for yet.
    float opened = now();
    ui().showBattleResultMenu(false);
    game::AdsManager& ads = game::AdsManager::Instance(scene());
    EXPECT_FLOAT_EQ(ads.secondsSinceLastAd(), 0.0f) << "not asked yet";
    seconds(0.6f);
    EXPECT_NEAR(ads.secondsSinceLastAd(), opened + 0.5f, 0.05f);
}

TEST_F(resultScreen, NoInterstitialOnceThePlayerHasLeftTheResultScreen) {
    start();
    // The spacing between ads must have passed here too. Otherwise that alone could keep the ad
    // away and the test would pass without proving anything.
    seconds(70.0f);
    ui().showBattleResultMenu(true);
    // The menu is closed at 0.2 seconds, inside the half-second wait, and the check comes at 0.8
    // seconds, well after the request would have been made.
    seconds(0.2f);
    ui().resultMenu->setActive(false);  // continued before the wait was over
    seconds(0.6f);
    EXPECT_FLOAT_EQ(game::AdsManager::Instance(scene()).secondsSinceLastAd(), 0.0f);
}

// ---- the single-instance components ---------------------------------------------------------

TEST_F(resultScreen, OneInstanceFoundOrMadeAndASecondRemovesItself) {
    start();
    EXPECT_EQ(scene().find("RateAndReview"), nullptr);
    game::RateAndReview& made = game::RateAndReview::Instance(scene());
    EXPECT_EQ(made.gameObject().name(), "RateAndReview");
    EXPECT_EQ(&game::RateAndReview::Instance(scene()), &made) << "no second one";
    engine::GameObject& other = scene().create("another");
    other.addComponent<game::RateAndReview>();
    // The second component removes its object during the frame, not inside addComponent(), so a
    // frame has to run before the lookup.
    frames(1);
    EXPECT_EQ(scene().find("another"), nullptr) << "the second one took its object away";
    // The handle is taken while the component still lives. It turns false once the component is
    // gone, whereas the reference made may not be touched after that.
    engine::Handle<game::RateAndReview> first = made;
    scene().destroy(made.gameObject());
    frames(1);
    EXPECT_FALSE(first) << "gone, memory and all";
    game::RateAndReview& next = game::RateAndReview::Instance(scene());
    EXPECT_FALSE(next.destroyed());
    EXPECT_EQ(next.gameObject().name(), "RateAndReview") << "made anew";
}

TEST_F(resultScreen, TheScenesOwnSchedulerIsTheInstanceInEveryNewScene) {
    start();
    engine::GameObject* own = scene().find("AdsManager");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(&game::AdsManager::Instance(scene()).gameObject(), own);
    // The pointer own belongs to the scene that has just been replaced, so the object is looked up
    // again instead of being compared with it.
    start();  // a new scene: the old instance went with it
    EXPECT_EQ(&game::AdsManager::Instance(scene()).gameObject(), scene().find("AdsManager"));
}

// ---- links ------------------------------------------------------------------------------

TEST(links, OnlyWebAddressesAreOpened) {
    struct addressCase {
        const char* address;
        bool web;
    };
    const addressCase table[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a?b=c", true},
        {"https://", false},
        {"https:///path", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com", false},
        {"example.com", false},
        {"", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\"; rm -rf ~", false},
        {"https://example.com/\n", false},
    };
    for (const addressCase& c : table) EXPECT_EQ(game::isWebAddress(c.address), c.web) << c.address;

    // A bare scene is enough here, since openLink() needs only the device that records the
    // addresses.
    engine::Scene scene;
    EXPECT_FALSE(game::openLink(scene, "javascript:alert(1)"));
    EXPECT_TRUE(scene.device().openedUrls().empty()) << "refused, never handed on";
    EXPECT_TRUE(game::openLink(scene, "https://example.com/x"));
    EXPECT_EQ(scene.device().openedUrls(), std::vector<std::string>{"https://example.com/x"});
}

// The identifier joins with "?" when the page has no query yet and with "&" when it has one. It is
// percent-encoded first: left as it stands, "a&b=c d" would end the id at "a" and start a field
// named b.
TEST(links, TheStorePageCarriesTheIdentifierAsItsQuery) {
    game::linkSettings links;
    links.storePage = "https://store.example/details";
    links.appId = "games.spearwood.idlehunt";
    EXPECT_EQ(game::storePageOf(links), "https://store.example/details?id=games.spearwood.idlehunt");
    links.storePage = "https://store.example/details?hl=en";
    links.appId = "a&b=c d";
    EXPECT_EQ(game::storePageOf(links), "https://store.example/details?hl=en&id=a%26b%3Dc%20d")
        << "the identifier cannot add query fields";
}

// ---- the settings panel -----------------------------------------------------------------

TEST_F(resultScreen, TheLinkButtonsOpenTheirAddresses) {
    start();
    call("openSettingMenu");
    struct linkCase {
        const char* button;
        const char* opened;
    };
    const linkCase table[] = {
        {"rateBtn", "https://play.google.com/store/apps/details?id=games.spearwood.idlehunt"},
        {"moreAppBtn", "https://play.google.com/store/search?q=Spearwood%20Games&c=apps"},
        {"privacyBtn", "https://spearwood.example/privacy"},
    };
    for (const linkCase& c : table) {
        engine::GameObject* button = scene().find(engine::cat("canvasGrp/settingMenuObj/panel/", c.button));
        ASSERT_TRUE(button) << c.button;
        button->getComponent<engine::Button>()->onClick();
        // This must be an ASSERT, because back() on an empty list is undefined behaviour.
        ASSERT_FALSE(scene().device().openedUrls().empty()) << c.button;
        EXPECT_EQ(scene().device().openedUrls().back(), c.opened) << c.button;
    }
    EXPECT_EQ(manager().preferences().getInt("FirstOpen", 0), 2) << "rating from the settings";
}

TEST_F(resultScreen, EachSwitchIsOnWhileItsFeatureIsOff) {
    start();
    call("openSettingMenu");
    struct switchCase {
        // Pointers to members pair each toggle with its saved flag, so one loop body serves all
        // three switches.
        engine::Toggle* game::UIController::*toggle;
        bool game::gameSaveStatus::*flag;
    };
    for (switchCase c : {switchCase{&game::UIController::musicOptionBtn, &game::gameSaveStatus::isMusicOn},
                         {&game::UIController::soundOptionBtn, &game::gameSaveStatus::isSoundOn},
                         {&game::UIController::vibrateOptionBtn, &game::gameSaveStatus::isVibrateOn}}) {
        ASSERT_TRUE(ui().*c.toggle);
        engine::Toggle& toggle = *(ui().*c.toggle);
        EXPECT_FALSE(toggle.isOn());
        toggle.click();
        EXPECT_FALSE(saved().*c.flag);
        toggle.click();
        EXPECT_TRUE(saved().*c.flag);
        // The record is changed without touching the toggle, so only opening the menu again can
        // bring the two back in line.
        saved().*c.flag = false;  // as a loaded save would have it
        call("openSettingMenu");
        EXPECT_TRUE(toggle.isOn()) << "the panel follows the record";
        // The flag is put back and the menu opened once more, so that record and toggle agree
        // again when the case ends.
        saved().*c.flag = true;
        call("openSettingMenu");
    }
    EXPECT_TRUE(manager().isPhoneVibrate);
}
