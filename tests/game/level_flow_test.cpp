// The level flow: menu, camera flight, battle, pending result, result screen and the ways out.
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/tween/tween_animation.h"
#include "game_test_support.h"

using namespace gametest;

namespace {

// The stages of one level in playing order. The order matters because reach passes through every
// earlier stage on its way to the one asked for.
enum class at { menu, flight, battle, pending, result };

// The fixture behind these tests. SetUp leaves a started scene in the menu. A test that needs
// another wave sets it and calls start() again, so that the new scene begins with that wave.
class levelFlow : public gameFixture {
public:
    void SetUp() override {
        // Three boars late enough that none has appeared by the time the tests look.
        setFirstWave({{ENEMY_TYPE::BOAR, 30.0f, false},
                      {ENEMY_TYPE::BOAR, 31.0f, false},
                      {ENEMY_TYPE::BOAR, 32.0f, false}});
        start();
    }
    // Drives the game from the menu to the given stage and returns as soon as it gets there, so it
    // expects a scene that is still in the menu. A failed ASSERT_TRUE here leaves only this
    // helper, and the calling test still runs on.
    void reach(at state) {
        if (state == at::menu) return;
        call("startCurrGame");
        if (state == at::flight) return;
        ASSERT_TRUE(runUntil([&] { return manager().isCameraToFightPos; }));
        if (state == at::battle) return;
        // The pending and result stages are always reached through a loss. A test that later finds
        // currLevelSucceed true has therefore seen it change.
        manager().showLevelResult(false);
        if (state == at::pending) return;
        // Slightly more than the one second between the request and the result screen.
        seconds(1.1f);
    }
    // Names the groups that are really visible: one whose parent is switched off does not count,
    // even if its own flag is on. The names come in the order of ui().groups(), and the tests
    // compare whole vectors, so expected lists must keep that order, such as gamestateGrp before
    // aimIcon.
    std::vector<std::string> shown() {
        std::vector<std::string> names;
        for (auto& [name, group] : ui().groups())
            if (group->activeInHierarchy()) names.push_back(name);
        return names;
    }
};

// One row of the state table: bring the game to from, run act, then compare the three manager
// flags and the visible groups with the remaining fields.
struct transition {
    const char* name;
    at from;
    std::function<void(levelFlow&)> act;
    bool isGameStarted;
    bool isCameraToFightPos;
    bool isWaitingForResult;
    std::vector<std::string> shown;
};

}  // namespace

TEST_F(levelFlow, EachTransitionOfTheStateTable) {
    // The flags do not change together. isGameStarted rises when the flight begins,
    // isCameraToFightPos only when it ends. On the result screen isGameStarted is already down
    // while the other two stay up. Restart and revive go straight back to a battle without a
    // second flight, and during the flight no group is visible.
    const transition table[] = {
        {"start: menu", at::menu, [](levelFlow&) {}, false, false, false, {"mainMunGrp"}},
        {"menu -> flight",
         at::menu,
         [](levelFlow& t) { t.call("startCurrGame"); },
         true,
         false,
         false,
         {}},
        {"flight -> battle",
         at::flight,
         [](levelFlow& t) { t.runUntil([&] { return t.manager().isCameraToFightPos; }); },
         true,
         true,
         false,
         {"gamestateGrp", "aimIcon"}},
        {"battle -> pending",
         at::battle,
         [](levelFlow& t) { t.manager().showLevelResult(true); },
         true,
         true,
         true,
         {"gamestateGrp", "aimIcon"}},
        {"pending -> result after 1 s",
         at::pending,
         [](levelFlow& t) { t.seconds(1.1f); },
         false,
         true,
         true,
         {"resultMenu"}},
        {"result -> menu by nextLevel",
         at::result,
         [](levelFlow& t) { t.call("nextLevel"); },
         false,
         false,
         false,
         {"mainMunGrp"}},
        {"result -> menu by backToMenuLevel",
         at::result,
         [](levelFlow& t) { t.call("backToMenuLevel"); },
         false,
         false,
         false,
         {"mainMunGrp"}},
        {"result -> battle by restartLevel",
         at::result,
         [](levelFlow& t) { t.call("restartLevel"); },
         true,
         true,
         false,
         {"gamestateGrp", "aimIcon"}},
        {"result -> battle by reviveHero",
         at::result,
         [](levelFlow& t) { t.call("reviveHero"); },
         true,
         true,
         false,
         {"gamestateGrp", "aimIcon"}},
    };
    for (const transition& t : table) {
        SCOPED_TRACE(t.name);
        // A new scene for each row, because reach needs the menu and the row before may have ended
        // in a battle.
        start();
        reach(t.from);
        t.act(*this);
        EXPECT_EQ(manager().isGameStarted, t.isGameStarted);
        EXPECT_EQ(manager().isCameraToFightPos, t.isCameraToFightPos);
        EXPECT_EQ(manager().isWaitingForResult, t.isWaitingForResult);
        EXPECT_EQ(shown(), t.shown);
    }
}

TEST_F(levelFlow, ResultComesOneSecondAfterTheRequest) {
    reach(at::battle);
    manager().showLevelResult(true);
    // 0.9 s and then 0.2 s more put the two checks at 0.9 s and 1.1 s, on either side of the
    // one-second delay.
    seconds(0.9f);
    EXPECT_FALSE(ui().resultMenu->activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(ui().resultMenu->activeSelf());
}

TEST_F(levelFlow, FirstResultRequestWins) {
    struct pair {
        bool first, second;
    };
    // Both orders are tried, since with one alone a rule such as "a win beats a loss" or "the last
    // request counts" could pass as well.
    for (pair p : {pair{true, false}, pair{false, true}}) {
        SCOPED_TRACE(p.first ? "win then loss" : "loss then win");
        start();
        reach(at::battle);
        manager().showLevelResult(p.first);
        manager().showLevelResult(p.second);
        seconds(1.1f);
        EXPECT_EQ(manager().currLevelSucceed, p.first);
        // A request while the result screen is up is ignored as well.
        manager().isWaitingForResult = false;
        // The flag was cleared by hand, so it can no longer be what turns this request away. If
        // the request were accepted, the flag would rise again and currLevelSucceed would take the
        // second value.
        manager().showLevelResult(p.second);
        EXPECT_FALSE(manager().isWaitingForResult);
        EXPECT_EQ(manager().currLevelSucceed, p.first);
    }
}

TEST_F(levelFlow, NextLevelAdvancesTheSubLevel) {
    struct step {
        int level, sub, nextLevel, nextSub;
    };
    // The sub-level goes up by one, and after the fifth the next level begins at its first: 5-5
    // becomes 6-1, while 12-4 becomes 12-5.
    const step table[] = {{1, 1, 1, 2}, {5, 2, 5, 3}, {5, 5, 6, 1}, {2, 5, 3, 1}, {12, 4, 12, 5}};
    for (const step& s : table) {
        SCOPED_TRACE(engine::cat(s.level, "-", s.sub));
        saved().gameLevel = s.level;
        saved().gameSubLevel = s.sub;
        // The scene is not restarted between rows, so the timer count below also fails if timers
        // of the previous row's wave are still there.
        call("nextLevel");
        EXPECT_EQ(saved().gameLevel, s.nextLevel);
        EXPECT_EQ(saved().gameSubLevel, s.nextSub);
        // The new sub-level's wave is scheduled, one timer per animal, chasing ones too.
        const auto& wave =
            data.levelConfigs[size_t(s.nextLevel - 1)].subLevelConfigs[size_t(s.nextSub - 1)];
        EXPECT_EQ(timers(), int(wave.enemyConfigs.size() + wave.bossEnemyConfigs.size() +
                                wave.chaseEnemyConfigs.size()));
    }
}

// Past the last level that has both a configuration and a landscape, the last one is played
// again: a battle that can be won or lost, never an empty one that never ends; the player is
// told once that new lands are coming, and the notice goes away by itself.
TEST_F(levelFlow, PastTheLastLevelTheLastOneIsPlayedAgain) {
    // levels and landscapes are the sizes given to the two data lists, and level is the saved
    // level number. A level can be played only if both lists reach it.
    struct shape {
        const char* name;
        size_t levels, landscapes;
        int level;
    };
    // In each row the shorter list has 12 entries, so level 12 is the one to be played. With 12
    // configurations and 13 landscapes, for example, level 13 has a landscape to show but no wave.
    const shape table[] = {
        {"beyond every level", 12, 12, 13},
        {"a landscape but no configuration", 12, 13, 13},
        {"a configuration but no landscape", 13, 12, 13},
        {"far beyond", 12, 12, 2000000000},
    };
    for (const shape& s : table) {
        SCOPED_TRACE(s.name);
        // Starts from fresh data because the previous row resized the lists. Growing a list fills
        // it with copies of its last entry, so the thirteenth entry is a complete one and not an
        // empty one.
        data = defaultData();
        data.levelConfigs.resize(s.levels, data.levelConfigs.back());
        data.landscapes.resize(s.landscapes, data.landscapes.back());
        start();
        saved().gameLevel = s.level;
        // The saved level was changed after the start. Going back to the menu makes the game set
        // up the wave and landscape for the new number.
        call("backToMenuLevel");
        // Indexes count from zero: entry 11 is level 12, and entry 0 is its first sub-level.
        const auto& last = data.levelConfigs[11].subLevelConfigs[0];
        EXPECT_EQ(timers(), int(last.enemyConfigs.size() + last.bossEnemyConfigs.size() +
                                last.chaseEnemyConfigs.size()));
        EXPECT_TRUE(manager().gameScenes[11]->activeSelf());
        for (size_t i = 0; i < manager().gameScenes.size(); ++i)
            if (i != 11) {
                EXPECT_FALSE(manager().gameScenes[i]->activeSelf());
            }
        flyToBattle();
        EXPECT_TRUE(manager().isGameStarted);
        EXPECT_TRUE(ui().LevelUpdateSoon->activeSelf());
        seconds(3.1f);
        EXPECT_FALSE(ui().LevelUpdateSoon->activeSelf());
        // The battle ends like any other, and a retry fights it again without the notice.
        EXPECT_TRUE(runUntil([&] { return ui().resultMenu->activeSelf(); }, 120.0f));
        call("restartLevel");
        EXPECT_TRUE(manager().isGameStarted);
        EXPECT_GT(timers(), 0);
        EXPECT_FALSE(ui().LevelUpdateSoon->activeSelf());
    }
}

// A sub-level the data has no battle for keeps the game in the menu with the notice, from
// the menu and from a retry alike.
TEST_F(levelFlow, ASubLevelWithoutABattleStaysInTheMenu) {
    for (const char* way : {"startCurrGame", "restartLevel"}) {
        SCOPED_TRACE(way);
        start();
        saved().gameSubLevel = 9;
        // Makes the menu take up the changed sub-level before the operation under test is called.
        call("backToMenuLevel");
        call(way);
        EXPECT_FALSE(manager().isGameStarted);
        EXPECT_EQ(timers(), 0);
        // The extra parentheses are needed: without them the preprocessor would split the braced
        // list at its comma and hand the macro too many arguments.
        EXPECT_EQ(shown(), (std::vector<std::string>{"mainMunGrp", "LevelUpdateSoon"}));
    }
}

// Leaving, restarting or reviving in the second between a battle's end and its result screen
// drops that result: it never lands on the menu or on the new battle.
TEST_F(levelFlow, APendingResultDiesWithTheBattleItBelongsTo) {
    struct way {
        const char* operation;
        std::vector<std::string> shown;
    };
    const way table[] = {
        {"backToMenuLevel", {"mainMunGrp"}},
        {"restartLevel", {"gamestateGrp", "aimIcon"}},
        {"reviveHero", {"gamestateGrp", "aimIcon"}},
    };
    for (const way& w : table) {
        SCOPED_TRACE(w.operation);
        start();
        reach(at::pending);
        call(w.operation);
        // No time has passed since the result was requested, so 1.5 s runs well beyond the moment
        // when a result that was still scheduled would appear.
        seconds(1.5f);
        EXPECT_FALSE(ui().resultMenu->activeSelf());
        EXPECT_EQ(shown(), w.shown);
    }
}

TEST_F(levelFlow, LeavingABattleMidwayTakesItsDisplayAway) {
    reach(at::battle);
    call("backToMenuLevel");
    EXPECT_EQ(shown(), (std::vector<std::string>{"mainMunGrp"}));
}

TEST_F(levelFlow, EachLevelShowsItsOwnLandscape) {
    // The first, a middle and the last landscape. Level 4, for example, must light entry 3 alone,
    // which also means that the landscape of level 1 from the previous pass is switched off.
    for (int level : {1, 4, 12}) {
        saved().gameLevel = level;
        call("backToMenuLevel");
        for (size_t i = 0; i < manager().gameScenes.size(); ++i)
            EXPECT_EQ(manager().gameScenes[i]->activeSelf(), int(i) == level - 1) << level;
    }
}

// The boars are due 1.0 s and 3.0 s after the restart. The checks at 0.9 s, 1.1 s and 3.1 s expect
// none, one and two; time spent in the first battle must not count, and its animals must not stay
// in the list.
TEST_F(levelFlow, RestartCountsTheWaveFromTheRestart) {
    setFirstWave({{ENEMY_TYPE::BOAR, 1.0f, false}, {ENEMY_TYPE::BOAR, 3.0f, false}});
    start();
    reach(at::result);
    call("restartLevel");
    EXPECT_EQ(timers(), 2);
    seconds(0.9f);
    EXPECT_EQ(manager().currMonsterList.size(), 0u);
    seconds(0.2f);
    EXPECT_EQ(manager().currMonsterList.size(), 1u);
    seconds(2.0f);
    EXPECT_EQ(manager().currMonsterList.size(), 2u);
}

TEST_F(levelFlow, UnspawnedAnimalsOfAWaveAreDiscardedByTheNextLevel) {
    // The boar appears during the test, while the wolf is still waiting for its timer when the
    // battle ends. One wave thus covers both an animal to take off and a timer to discard.
    setFirstWave({{ENEMY_TYPE::BOAR, 1.0f, false}, {ENEMY_TYPE::WOLF, 50.0f, false}});
    start();
    reach(at::battle);
    seconds(1.5f);
    ASSERT_EQ(manager().currMonsterList.size(), 1u);
    manager().showLevelResult(false);
    seconds(1.1f);
    EXPECT_EQ(manager().currMonsterList.size(), 0u);  // back in the pool
    const engine::Template* boar = scene().system<engine::Pool>().find("BOAR");
    // An empty monster list alone would not show that the boar was given back, so the pool's own
    // count is checked too.
    EXPECT_EQ(scene().system<engine::Pool>().activeCount(*boar), 0);
    call("backToMenuLevel");
    // A wolf timer left over from the old battle would make this three.
    EXPECT_EQ(timers(), 2);  // the new wave only
    EXPECT_EQ(manager().levelShowMonsterAtrribDic.size(), 2u);
}

TEST_F(levelFlow, LeavingABattleMidFightTakesItsAnimalsOff) {
    setFirstWave({{ENEMY_TYPE::BOAR, 0.5f, false}});
    start();
    reach(at::battle);
    seconds(1.0f);
    ASSERT_EQ(manager().currMonsterList.size(), 1u);
    call("backToMenuLevel");
    EXPECT_EQ(scene().system<engine::Pool>().activeCount(*scene().system<engine::Pool>().find("BOAR")), 0);
}

// After a revive the battle goes on: the animals the result took off run in again, and the
// battle can end once more.
TEST_F(levelFlow, ARevivedBattleCanEndAgain) {
    // The third value differs between the two animals, so the test can see whether the revive
    // brings back the boss as a boss.
    setFirstWave({{ENEMY_TYPE::BOAR, 0.5f, false}, {ENEMY_TYPE::BEAR, 0.5f, true}});
    start();
    reach(at::battle);
    seconds(1.0f);
    ASSERT_EQ(manager().currMonsterList.size(), 2u);
    manager().showLevelResult(false);
    seconds(1.1f);
    call("reviveHero");
    EXPECT_FALSE(manager().isWaitingForResult);
    // Both animals had already appeared before the loss, so these two timers belong to their
    // return.
    EXPECT_EQ(timers(), 2);
    seconds(1.1f);
    ASSERT_EQ(manager().currMonsterList.size(), 2u);
    int bosses = 0;
    // Counting catches both mistakes: a boss that comes back as an ordinary animal gives zero, and
    // an ordinary one turned into a boss gives two.
    for (auto* animal : manager().currMonsterList) bosses += animal->isBoss ? 1 : 0;
    EXPECT_EQ(bosses, 1);
    manager().showLevelResult(true);
    EXPECT_TRUE(manager().isWaitingForResult);
    seconds(1.1f);
    EXPECT_TRUE(ui().resultMenu->activeSelf());
    EXPECT_TRUE(manager().currLevelSucceed);
}

// The revived battle is fought like any other: its meter sweeps, a tap is judged by where
// the marker stops, and the fury button is there.
TEST_F(levelFlow, ARevivedBattleShowsItsDisplayAndJudgesTaps) {
    reach(at::result);
    call("reviveHero");
    ASSERT_TRUE(ui().gamestateGrp->activeInHierarchy());
    EXPECT_TRUE(ui().furyBtn->activeInHierarchy());
    EXPECT_FALSE(ui().canvasGrp->transform().find("coinTxtGrp")->gameObject().activeSelf());
    engine::Transform* powerGrp = ui().gamestateGrp->transform().find("powerGrp");
    auto* sweep = powerGrp->find("arrow")->gameObject().getComponent<engine::TweenAnimation>();
    ASSERT_NE(sweep, nullptr);
    seconds(0.3f);
    EXPECT_TRUE(sweep->isPlaying());
    // Press and release are put in separate frames, so that the game gets to see the finger down
    // before it is lifted.
    scene().input().touchDown(0, {540, 1100});
    frames(1);
    scene().input().touchUp(0, {540, 1100});
    frames(1);
    EXPECT_TRUE(manager().isReloading);
    // Which label appears depends on where the marker is at that moment. The test therefore asks
    // for exactly one of the three and not for a certain one.
    int judged = 0;
    for (const char* label : {"PerfectInfor", "GoodInfor", "MissInfor"})
        judged += powerGrp->find(label)->gameObject().activeInHierarchy() ? 1 : 0;
    EXPECT_EQ(judged, 1);
}

TEST_F(levelFlow, ARevivedBattleWithNothingLeftIsWon) {
    setFirstWave({{ENEMY_TYPE::BOAR, 0.5f, false}});
    start();
    reach(at::battle);
    seconds(1.0f);
    manager().currMonsterList.clear();  // the boar is dead; the leader falls afterwards
    manager().showLevelResult(false);
    seconds(1.1f);
    call("reviveHero");
    // The test has made no new request here. With no animal in the list and none left to appear,
    // the revive itself asks for the result, and the earlier loss turns into a win.
    EXPECT_TRUE(manager().isWaitingForResult);
    seconds(1.1f);
    EXPECT_TRUE(manager().currLevelSucceed);
    EXPECT_TRUE(ui().resultMenu->activeSelf());
}

// Adding must stop at the limits of int instead of overflowing, which is undefined for signed
// numbers. INT_MAX - 5 plus 10 would pass the top by 5 and stays at INT_MAX; the same holds
// downwards for a negative value. Within the limits a negative value simply subtracts, as 7 and -3
// give 4.
TEST_F(levelFlow, GameAddMoneySaturates) {
    struct add {
        int start, value;
        bool isDiamond;
        int expected;
    };
    const add table[] = {
        {10, 5, false, 15},
        {INT_MAX - 5, 10, false, INT_MAX},
        {INT_MIN + 5, -10, false, INT_MIN},
        {INT_MAX, 1, true, INT_MAX},
        {7, -3, true, 4},
    };
    for (const add& a : table) {
        int& account = a.isDiamond ? saved().gameDiamond : saved().gameMoney;
        // The account that must not be touched starts at zero, so an amount booked to the wrong
        // currency shows up.
        int& other = a.isDiamond ? saved().gameMoney : saved().gameDiamond;
        account = a.start;
        other = 0;
        manager().gameAddMoney(a.value, a.isDiamond);
        EXPECT_EQ(account, a.expected) << a.start << " + " << a.value;
        EXPECT_EQ(other, 0);
    }
}

TEST_F(levelFlow, TheCameraFliesToTheFightPositionAndBack) {
    engine::Transform& camera = manager().heroMainCamera->transform();
    // A copy, not a reference: camera follows the moving object, and the start position is needed
    // again after the flight.
    engine::Vec3 board = camera.position();
    EXPECT_EQ(board, data.mainMenuCameraPos[0]);
    float began = now();
    float fight = flyToBattle();
    // The tolerance leaves room for the flight ending on a frame and not exactly at flightTime.
    EXPECT_NEAR(fight - began, data.camera.flightTime, 0.05f);
    EXPECT_LT(glm::distance(camera.position(), data.camera.fightPosition), 1e-3f);
    manager().showLevelResult(true);
    seconds(1.1f);
    call("nextLevel");
    // No time is run after nextLevel, so the camera has to be back at the board at once, without a
    // flight.
    EXPECT_LT(glm::distance(camera.position(), board), 1e-3f);
    flyToBattle();  // and it flies again
    EXPECT_LT(glm::distance(camera.position(), data.camera.fightPosition), 1e-3f);
}

TEST_F(levelFlow, TheCameraComesBackToTheBoardViewOfTheUnlockedAreas) {
    engine::Transform& camera = manager().heroMainCamera->transform();
    engine::Vec3 boardEuler = camera.eulerAngles();
    struct back {
        int unlocked;
        const char* operation;
        size_t view;  // entry of mainMenuCameraPos
    };
    // The views go 1, 2 and then back to 0, so a camera that merely kept its last view, or could
    // only move on to a later one, would fail.
    const back table[] = {{8, "backToMenuLevel", 1}, {12, "nextLevel", 2}, {4, "backToMenuLevel", 0}};
    for (const back& b : table) {
        flyToBattle();
        // The number changes during the battle, after the camera has left the board. The view must
        // be chosen on the way back and not remembered from the departure.
        saved().unlockedAreaNum = b.unlocked;
        manager().showLevelResult(true);
        seconds(1.1f);
        call(b.operation);
        EXPECT_LT(glm::distance(camera.position(), data.mainMenuCameraPos[b.view]), 1e-3f)
            << b.operation << " with " << b.unlocked << " areas";
        // The three views differ in position only; the camera's rotation must be the one it had at
        // the start.
        EXPECT_LT(glm::distance(camera.eulerAngles(), boardEuler), 1e-2f);
    }
    flyToBattle();
    EXPECT_LT(glm::distance(camera.position(), data.camera.fightPosition), 1e-3f);
}

TEST_F(levelFlow, RestartSceneSavesAndStartsAgain) {
    saved().gameMoney = 321;
    call("restartScene");
    // Gives the scene change frames to happen in before the new manager is looked at.
    frames(2);
    // An ASSERT, because the checks that follow make no sense without a manager in the new scene.
    ASSERT_NE(game::idleHeroGameManager::Instance, nullptr);
    EXPECT_EQ(saved().gameMoney, 321);
    EXPECT_TRUE(ui().mainMunGrp->activeSelf());
    EXPECT_TRUE(call("startCurrGame"));  // the new scene is wired too
}

TEST_F(levelFlow, TheBattleStartIsReported) {
    saved().gameSubLevel = 3;
    call("startCurrGame");
    // The file is read right after the call, without running a frame, so the event must already
    // have been written out by then.
    std::ifstream events(folder.path / "analytics.jsonl");
    std::string all{std::istreambuf_iterator<char>(events), std::istreambuf_iterator<char>()};
    // The level is part of the event's name and the sub-level is a parameter: level 1 with
    // sub-level 3 gives a name ending in 1 and the value 3.
    EXPECT_NE(all.find("\"name\":\"ANDROID_Start_Level_1\",\"parameters\":{\"Sub Level\":3}"),
              std::string::npos) << all;
}
