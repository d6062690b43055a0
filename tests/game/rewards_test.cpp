// What the first minutes give back: the phone's pulses at the big moments, the daily reward's
// streak and the coins earned while away.
#include <functional>

#include "engine/tween/tween_animation.h"
#include "engine/ui/ui.h"
#include "game/core/awayEarnings.h"
#include "game/core/dailyReward.h"
#include "game/ui/AwayEarningsCard.h"
#include "game/ui/DailyRewardPanel.h"
#include "game_test_support.h"

using namespace gametest;

namespace {

// The helpers are public because the lambdas in the table call them through a rewards reference,
// which protected access would not allow from the test's derived class.
class rewards : public gameFixture {
public:
    int vibrations() { return scene().device().vibrations(); }
    // Starts from a save whose board holds two level-1 spearmen and whose coins buy anything.
    void startReady() {
        // The first start only provides a record to edit. The pause writes it to the save, and the
        // second start builds the board from that save.
        start();
        saved().heroAreaList = {{0, 0, 1}, {1, 0, 1}};
        // Hunters stand in areas 0 and 1, so with four areas unlocked, area 3 is open and empty:
        // the target of the move case.
        saved().unlockedAreaNum = 4;
        scene().applicationPause(true);
        start();
        saved().gameMoney = 1'000'000;
    }
    void stopMeterAt(float x) {
        engine::Transform* arrow = ui().gamestateGrp->transform().find("powerGrp/arrow");
        // The tween must be paused first, or its next step would move the arrow away again.
        // getPowerMultiNum() then judges the arrow where it stands: x = 0 counts as Perfect and x
        // = 400 as Miss.
        arrow->gameObject().getComponent<engine::TweenAnimation>()->pause();
        arrow->setLocalPosition({x, arrow->localPosition().y, 0.0f});
        ui().getPowerMultiNum();
    }
};

}  // namespace

TEST_F(rewards, EachBigMomentPulsesOnceAndNoneWhileVibrationIsOff) {
    struct momentCase {
        const char* name;
        std::function<void(rewards&)> act;
        int pulses;  // with vibration on
    };
    const momentCase table[] = {
        {"merge", [](rewards& t) { t.drag({1, 0}); }, 1},
        {"buy a hunter", [](rewards& t) { t.ui().clickUpdateBtn(0); }, 1},
        {"buy an area", [](rewards& t) { t.ui().clickUpdateBtn(1); }, 1},
        {"a move to an empty area", [](rewards& t) { t.drag({1, 3}); }, 0},
        {"Perfect", [](rewards& t) { t.flyToBattle(); t.stopMeterAt(0.0f); }, 1},
        {"Miss", [](rewards& t) { t.flyToBattle(); t.stopMeterAt(400.0f); }, 0},
        {"win", [](rewards& t) { t.ui().showBattleResultMenu(true); }, 1},
        {"loss", [](rewards& t) { t.ui().showBattleResultMenu(false); }, 0},
        {"a boss arrives",
         [](rewards& t) {
             // The configuration is changed before creatLevel(1), so that the level is created
             // again with the boss in it; the level that startReady() left was set up without this
             // change.
             t.manager().levelConfigs[0].subLevelConfigs[0].bossEnemyConfigs = {
                 {ENEMY_TYPE::BEAR, 0.5f, true}};
             t.manager().creatLevel(1);
             t.flyToBattle();
             t.seconds(1.0f);
         },
         1},
    };
    for (const momentCase& c : table)
        for (bool vibrationOn : {true, false}) {
            SCOPED_TRACE(engine::cat(c.name, vibrationOn ? ", vibration on" : ", vibration off"));
            // Every run begins from a fresh start, since a merge or a purchase would change the
            // board for the next case.
            startReady();
            // The argument is the state of the switch, which is on while vibration is off, hence
            // the negation.
            ui().vibrateOptionClick(!vibrationOn);
            // The count is read after the switch has been set, so only pulses caused by the action
            // itself are compared.
            int before = vibrations();
            c.act(*this);
            EXPECT_EQ(vibrations() - before, vibrationOn ? c.pulses : 0);
        }
}

TEST(dailyReward, TheCalendarRules) {
    struct dayCase {
        const char* name;
        int lastClaimDay, streak, today;
        bool claimable;
        // day is the day to claim now, or the one already claimed if today's is taken. claimedDays
        // counts the days of the current week behind the player: a streak of 6 gives day 7 with 6
        // claimed, a streak of 7 gives day 1 with 0.
        int day, claimedDays;
    };
    const int d = 20000;  // some day of the calendar
    // Only a claim made exactly yesterday continues the streak. Today equal to or before the last
    // claim blocks the claim and keeps the streak, while a gap of two days starts at day 1. A
    // streak of 99 is handled like a finished week.
    const dayCase table[] = {
        {"the first claim ever", 0, 0, d, true, 1, 0},
        {"the next day goes on", d, 1, d + 1, true, 2, 1},
        {"day seven follows day six", d, 6, d + 1, true, 7, 6},
        {"after day seven a new week", d, 7, d + 1, true, 1, 0},
        {"a missed day starts again", d, 4, d + 2, true, 1, 0},
        {"a second claim the same day", d, 3, d, false, 3, 3},
        {"the clock moved back", d, 3, d - 5, false, 3, 3},
        {"a stored streak past seven", d, 99, d + 1, true, 1, 0},
    };
    for (const dayCase& c : table) {
        SCOPED_TRACE(c.name);
        game::dailyRewardStanding s = game::dailyRewardToday(c.lastClaimDay, c.streak, c.today);
        EXPECT_EQ(s.claimable, c.claimable);
        EXPECT_EQ(s.day, c.day);
        EXPECT_EQ(s.claimedDays, c.claimedDays);
    }
}

TEST(dailyReward, CalendarDaysFollowTheLocalDate) {
    using namespace std::chrono;
    auto noon = system_clock::time_point(seconds(1'700'000'000));
    // Only differences are compared, so the test does not depend on which number a date is given.
    EXPECT_EQ(game::localDayOf(noon + hours(24)), game::localDayOf(noon) + 1);
    EXPECT_EQ(game::localDayOf(noon + hours(24 * 30)), game::localDayOf(noon) + 30);
}

namespace {

class dailyPanel : public gameFixture {
public:
    engine::GameObject& panel() { return *scene().find("canvasGrp/dailyRewardPanel"); }
    game::DailyRewardPanel& daily() { return *panel().getComponent<game::DailyRewardPanel>(); }
    bool badge() {
        return ui().mainMunGrp->transform().find("dailyBtn/badge")->gameObject().activeSelf();
    }
    void nextDay(int days = 1) {
        // The clock moves first and the refresh follows, so that the badge is worked out for the
        // new date.
        device.moveClock(86400.0 * days);
        ui().refreshGameStatusUI();
    }
};

}  // namespace

TEST_F(dailyPanel, AClaimPaysOnceADayAndTheStreakGrows) {
    start();
    EXPECT_TRUE(badge()) << "a first start has a reward waiting";
    call("openDailyReward");
    call("claimDailyReward");
    // A first start has no coins, so the balance is exactly the reward of day 1.
    EXPECT_EQ(saved().gameMoney, daily().coinsOfDay(1));
    EXPECT_FALSE(badge());
    call("claimDailyReward");
    EXPECT_EQ(saved().gameMoney, daily().coinsOfDay(1)) << "a second claim the same day pays nothing";
    nextDay();
    EXPECT_TRUE(badge());
    call("claimDailyReward");
    EXPECT_EQ(saved().gameMoney, daily().coinsOfDay(1) + daily().coinsOfDay(2));
    EXPECT_EQ(saved().dailyRewardStreak, 2);
    // Three days on, the last claim is no longer yesterday's, so the streak falls from 2 to 1, not
    // to 0: the claim itself counts as the first day.
    nextDay(3);
    call("claimDailyReward");
    EXPECT_EQ(saved().dailyRewardStreak, 1) << "missed days start the streak again";
}

TEST_F(dailyPanel, TheStreakSurvivesARestartAndTheClockMovedBackPaysNothing) {
    start();
    call("claimDailyReward");
    scene().applicationPause(true);
    start();
    EXPECT_EQ(saved().dailyRewardStreak, 1);
    EXPECT_FALSE(badge());
    int coins = saved().gameMoney;
    // Today now lies three days before the last claim. That counts as already claimed, so neither
    // the coins nor the streak may change.
    device.moveClock(-86400.0 * 3);
    call("claimDailyReward");
    EXPECT_EQ(saved().gameMoney, coins);
    EXPECT_EQ(saved().dailyRewardStreak, 1);
}

TEST_F(dailyPanel, ThePanelShowsAmountsTicksAndTodaysDay) {
    start();
    call("openDailyReward");
    call("claimDailyReward");
    nextDay();
    // The panel has stayed open since the day before, so it is told to redraw itself for the new
    // date before its parts are read.
    daily().refresh();
    auto at = [&](const std::string& path) { return &panel().transform().find(path)->gameObject(); };
    EXPECT_EQ(at("panel/day7/amount")->getComponent<engine::Label>()->text,
              std::to_string(daily().coinsOfDay(7)));
    // One day is claimed and the next is due: day 1 has its tick, while day 2 has the mark for
    // today but no tick yet.
    EXPECT_TRUE(at("panel/day1/tick")->activeSelf());
    EXPECT_FALSE(at("panel/day2/tick")->activeSelf());
    EXPECT_TRUE(at("panel/day2/today")->activeSelf());
    EXPECT_TRUE(at("panel/claimBtn")->getComponent<engine::Button>()->interactable);
}

namespace {

class awayEarnings : public gameFixture {
public:
    game::AwayEarningsCard& away() { return *ui().canvasGrp->getComponent<game::AwayEarningsCard>(); }
    bool cardShown() { return ui().canvasGrp->transform().find("awayCard")->gameObject().activeSelf(); }
    // A save, then the game away for `hours` and back.
    void awayFor(double hours) {
        scene().applicationPause(true);
        device.moveClock(hours * 3600.0);
        scene().applicationPause(false);
    }
};

}  // namespace

TEST(awayEarningsRules, CoinsForTheTimeAwayUpToTheCap) {
    game::awayEarningsRules rules{30.0f, 4.0f, 2.0f};
    struct awayCase {
        double seconds;
        int strength, coins;
    };
    // Coins are hours times 30 times strength: 2 * 30 * 3 = 180. Thirty hours pay no more than the
    // cap of four, 120. One minute at strength 100 would come to 50 by the rate alone, but so
    // short an absence pays nothing.
    for (awayCase c : {awayCase{3600.0, 1, 30}, {7200.0, 3, 180}, {4 * 3600.0, 1, 120},
                       {30 * 3600.0, 1, 120}, {60.0, 100, 0}, {-3600.0, 5, 0}, {3600.0, 0, 0}})
        EXPECT_EQ(game::awayCoins(c.seconds, c.strength, rules), c.coins) << c.seconds;
    // A hunter's strength doubles with each level, so levels 1, 3 and 5 count 1, 4 and 16.
    EXPECT_EQ(game::boardStrength({{0, 0, 1}, {1, 0, 3}, {2, 1, 5}}), 1 + 4 + 16);
}

TEST(awayEarningsRules, TheStampReadsBackAsItsMoment) {
    auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'123));
    EXPECT_EQ(game::timeOfStamp(game::packedTimeStamp(when)), when);
    for (const char* broken : {"", "2017", "12ab", "-"})
        EXPECT_FALSE(game::timeOfStamp(broken) && *game::timeOfStamp(broken) > when) << broken;
    EXPECT_FALSE(game::timeOfStamp(""));
    EXPECT_FALSE(game::timeOfStamp("12ab"));
}

TEST_F(awayEarnings, AFirstStartEarnsNothing) {
    start();
    EXPECT_EQ(saved().gameMoney, 0);
    EXPECT_FALSE(cardShown());
    EXPECT_TRUE(manager().haveGotOfflineGoldNow) << "from now on every save moves the stamp";
}

TEST_F(awayEarnings, TwoHoursAwayShowTheCardAndCollectFliesTheCoins) {
    start();
    awayFor(2.0);
    int coins = int(2.0f * away().rules.coinsPerHour);  // the one level-1 spearman
    EXPECT_EQ(saved().gameMoney, coins) << "paid at once, so nothing is lost";
    EXPECT_TRUE(cardShown());
    // Collecting only hides the card and starts the coins flying. The balance checked further down
    // is still the same, so the amount is not paid a second time.
    call("collectAwayCoins");
    EXPECT_FALSE(cardShown());
    EXPECT_TRUE(ui().canvasGrp->transform().find("coinFlyGrp/coin0")->gameObject().activeSelf());
    awayFor(0.01);
    EXPECT_EQ(saved().gameMoney, coins) << "a moment away earns nothing";
}

TEST_F(awayEarnings, TheCapAndAClockMovedBack) {
    start();
    awayFor(30.0);
    EXPECT_EQ(saved().gameMoney, int(away().rules.capHours * away().rules.coinsPerHour));
    int coins = saved().gameMoney;
    awayFor(-5.0);
    EXPECT_EQ(saved().gameMoney, coins);
    // From hour 30 the clock went back to 25, and the pause in this call stamps that hour. All 5.5
    // hours therefore count and reach the cap; measured from hour 30, only half an hour would.
    awayFor(5.5);  // the stamp moved on at the last save, so this counts from there
    EXPECT_EQ(saved().gameMoney, coins + int(away().rules.capHours * away().rules.coinsPerHour));
}

TEST_F(awayEarnings, AStartAfterTimeAwayPaysTheBoardsRate) {
    start();
    // Level 3 counts 4 and level 2 counts 2, which gives the factor 6 used below.
    saved().heroAreaList = {{0, 0, 3}, {1, 1, 2}};  // 4 + 2 level-1 hunters
    scene().applicationPause(true);
    device.moveClock(3600.0);
    // The time away is paid by a new start here, not by resuming, so both the stamp and the board
    // must come from the save.
    start();
    EXPECT_EQ(saved().gameMoney, int(6.0f * away().rules.coinsPerHour));
    EXPECT_TRUE(cardShown());
}
