// The battle's controls: the timing meter's zones and reload, the target search, fury mode.
#include "engine/anim/animator.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/ui.h"
#include "game/actors/idleHuntHeroController.h"
#include "game/actors/idleHuntMonsterController.h"
#include "game_test_support.h"

using namespace gametest;
using game::idleHuntMonsterController;

namespace {

// Starts a game with an empty field and gives the tests the meter's parts, a plain tap and
// hand-placed animals.
class battle : public gameFixture {
protected:
    void SetUp() override {
        // Animals late enough that none has appeared while the tests look.
        setFirstWave({{ENEMY_TYPE::BOAR, 50.0f, false}});
        start();
    }
    // The path is relative to powerGrp and has to exist, as the found transform is used unchecked.
    engine::GameObject& meter(const char* path) {
        return ui().gamestateGrp->transform().find(engine::cat("powerGrp/", path))->gameObject();
    }
    float width(const char* path) {
        return meter(path).getComponent<engine::RectTransform>()->sizeDelta.x;
    }
    // A tap in the middle of the field, away from every control.
    void tapField() {
        // A frame runs after the press and another after the release, so the game sees them as two
        // separate events.
        scene().input().touchDown(0, {540, 1100});
        frames(1);
        scene().input().touchUp(0, {540, 1100});
        frames(1);
    }
    // Takes a boar from the pool and lists it by hand, as no wave has spawned one yet. The order
    // of the calls is the order in currMonsterList, which decides ties in the target search.
    idleHuntMonsterController& animalAt(engine::Vec3 at) {
        const engine::Template& boar = *manager().monsterPrefabs[0];
        engine::GameObject& o = scene().system<engine::Pool>().spawn(boar, at, boar.rotation);
        auto* animal = o.getComponent<idleHuntMonsterController>();
        manager().currMonsterList.push_back(animal);
        return *animal;
    }
    engine::Vec3 areaPosition(int area) {
        return manager().sceneGrp->transform().find(
            engine::cat("BaseTribeGrp/mergeArea/area", area))->position();
    }
};

}  // namespace

TEST_F(battle, TheMarkerIsJudgedByTheZoneItStopsIn) {
    flyToBattle();
    // The zones lie symmetrically around x = 0. h is half the red zone's width, while O is the
    // full width of one orange band, so Perfect is |x| < h, Good runs from h up to h + O, and Miss
    // is everything from there on.
    float h = width("red") * 0.5f, O = width("orange1");
    const auto& multipliers = manager().PowerMultiNum;
    struct markerCase {
        float x;
        int zone;  // 0 Perfect, 1 Good, 2 Miss
    };
    const float e = 0.01f;
    // Each edge is tried just inside and exactly on it: a marker on an edge belongs to the outer
    // zone, so x = h is already Good and x = h + O already Miss.
    const markerCase table[] = {
        {0.0f, 0},         {h - e, 0},     {-h + e, 0},    {h, 1},          {-h, 1},
        {h + O - e, 1},    {-h - O + e, 1}, {h + O, 2},    {-(h + O), 2},   {400.0f, 2},
    };
    for (const markerCase& c : table) {
        SCOPED_TRACE(c.x);
        // Paused in every round, because the end of the previous round's reload sets the sweep
        // going again and the marker would drift off the chosen x.
        meter("arrow").getComponent<engine::TweenAnimation>()->pause();
        engine::Vec3 p = meter("arrow").transform().localPosition();
        meter("arrow").transform().setLocalPosition({c.x, p.y, p.z});
        // Called directly instead of through a tap, so no frame passes between placing the marker
        // and judging it.
        ui().getPowerMultiNum();
        EXPECT_EQ(manager().currPowerMultiNum, multipliers[size_t(c.zone)]);
        static const char* const kLabels[3] = {"PerfectInfor", "GoodInfor", "MissInfor"};
        EXPECT_TRUE(meter(kLabels[c.zone]).activeSelf());
        seconds(2.0f);  // through the reload; the labels hide themselves meanwhile
        EXPECT_FALSE(meter(kLabels[c.zone]).activeSelf());
        // Also the precondition of the next round: a reload still running would block its
        // judgement.
        EXPECT_FALSE(manager().isReloading);
    }
}

TEST_F(battle, ATapBlocksTheNextOnesUntilTheReloadEnds) {
    flyToBattle();
    // The whole time a tap keeps the meter blocked; the waits below are cut to fall just before
    // and just after its end.
    const float reload = 0.2f + manager().reloadInterval;
    EXPECT_TRUE(meter("Des").activeSelf());
    tapField();
    EXPECT_TRUE(manager().isReloading);
    EXPECT_FALSE(meter("Des").activeSelf());
    // A marker value that a judgement would overwrite, so an ignored tap can be told from one
    // judged with the same result as before.
    manager().currPowerMultiNum = -1.0f;
    // Stops about 0.2 s before the reload ends, so the next tap still falls inside it.
    seconds(reload - 0.2f);
    EXPECT_TRUE(meter("powerIntervalMask").activeSelf());
    tapField();  // ignored: still reloading
    EXPECT_EQ(manager().currPowerMultiNum, -1.0f);
    // Longer than the 0.2 s left, so the reload is over whatever the frames of the taps add.
    seconds(0.25f);
    EXPECT_FALSE(manager().isReloading);
    EXPECT_FALSE(manager().isStartShot);
    EXPECT_FALSE(meter("powerIntervalMask").activeSelf());
    tapField();
    EXPECT_NE(manager().currPowerMultiNum, -1.0f);
}

TEST_F(battle, TheSweepStartsAgainFromItsBeginningAfterAReload) {
    flyToBattle();
    float start = meter("arrow").transform().localPosition().x;
    // Lets the marker leave its start; otherwise a frozen marker and a restarted one would look
    // the same.
    seconds(0.4f);
    tapField();
    float frozen = meter("arrow").transform().localPosition().x;
    EXPECT_NE(frozen, start);
    seconds(0.3f);
    EXPECT_EQ(meter("arrow").transform().localPosition().x, frozen);
    // Stops at the first frame after the reload, before the new sweep gets far from its start. The
    // 3 s limit turns a reload that never ends into a failure.
    ASSERT_TRUE(runUntil([&] { return !manager().isReloading; }, 3.0f));
    // Back at the start; this frame's tween step has moved it one frame's worth at most.
    EXPECT_NEAR(meter("arrow").transform().localPosition().x, start, 20.0f);
}

TEST_F(battle, TapsOutsideAFoughtBattleOrOnAControlShootNothing) {
    struct when {
        const char* name;
        // Brings a freshly started game into the state in which the tap must do nothing.
        std::function<void(battle&)> reach;
    };
    const when table[] = {
        {"menu", [](battle&) {}},
        {"camera flight", [](battle& t) { t.call("startCurrGame"); }},
        {"result pending",
         [](battle& t) {
             t.flyToBattle();
             t.manager().showLevelResult(false);
         }},
    };
    for (const when& w : table) {
        SCOPED_TRACE(w.name);
        // A new start for each state, so a battle begun by one case does not carry over to the
        // next.
        start();
        w.reach(*this);
        tapField();
        EXPECT_FALSE(manager().isReloading);
    }
    start();
    flyToBattle();
    // The button's centre in pixels of a 1080 x 1920 screen, the same space the touches use.
    engine::Vec2 fury = engine::placeUi(*ui().furyBtn, {1080, 1920}).screenCenter();
    scene().input().touchDown(0, fury);
    frames(1);
    EXPECT_FALSE(manager().isReloading);  // the fury button took the press
}

TEST_F(battle, EveryHunterIsGivenTheAnimalNearestToItsArea) {
    saved().unlockedAreaNum = 6;
    saved().heroAreaList = {{0, 0, 1}, {2, 1, 2}, {4, 0, 1}};
    // The pause writes the changed record to the save, and the start after it builds the board
    // from there. The entries are {area, kind, level}, so areas 0 and 4 get one hunter each and
    // area 2 gets two.
    scene().applicationPause(true);
    start();
    flyToBattle();
    engine::Vec3 a0 = areaPosition(0), a2 = areaPosition(2);
    // Added first and 40 units from area 0, so a search that simply took the head of the list
    // would be caught.
    idleHuntMonsterController& farFromAll = animalAt(a0 + engine::Vec3(0, 0, -40));
    idleHuntMonsterController& nearA0 = animalAt(a0 + engine::Vec3(3, 0, -3));
    // Two animals exactly as far from area 2: the earlier in the list wins.
    idleHuntMonsterController& firstTwin = animalAt(a2 + engine::Vec3(2, 0, -8));
    animalAt(a2 + engine::Vec3(-2, 0, -8));
    manager().getNearestMonster();
    for (game::idleHuntHeroController* hunter : manager().currHeroList) {
        SCOPED_TRACE(hunter->belongedToAreaID);
        // The target is chosen per area, not per hunter: both hunters of area 2 share the first
        // twin, and areas 0 and 4 both get the animal near area 0.
        engine::GameObject* expected = hunter->belongedToAreaID == 2 ? &firstTwin.gameObject()
                                                                      : &nearA0.gameObject();
        EXPECT_EQ(hunter->currHeroAtkMonster, expected);
    }
    EXPECT_EQ(manager().nearestMonstersArray[1], nullptr);  // no hunters there
    (void)farFromAll;
}

TEST_F(battle, ATapWithNoAnimalOnTheFieldStillJudgesButAssignsNobody) {
    flyToBattle();
    tapField();
    // The shot is spent even without a target, so the reload runs as after any other tap.
    EXPECT_TRUE(manager().isReloading);
    for (game::idleHuntHeroController* hunter : manager().currHeroList)
        EXPECT_EQ(hunter->currHeroAtkMonster, nullptr);
}

TEST_F(battle, FuryStartsOnlyWhenFullAndEndsWhenItHasDrained) {
    flyToBattle();
    const float full = manager().baseFuryMaxValue;
    // The largest float below the full value: the gauge must really be full, with no rounding in
    // the player's favour.
    manager().currentFuryValue = std::nextafter(full, 0.0f);
    ui().clickFuryBtn();
    EXPECT_FALSE(manager().isFuryStart);
    manager().currentFuryValue = full;
    // The hand that invites the press is brought up by a frame's update, not by setting the value.
    frames(1);
    EXPECT_TRUE(ui().furyBtn->transform().find("hand")->gameObject().activeSelf());
    ui().clickFuryBtn();
    ui().clickFuryBtn();  // twice starts it once
    EXPECT_TRUE(manager().isFuryStart);
    EXPECT_FALSE(ui().furyBtn->transform().find("hand")->gameObject().activeSelf());
    // A full gauge drains in furyDurationTime, in steps of a tenth of a second.
    int steps = 0;
    // The limit of 1000 steps, 100 s of game time, makes a fury that never ends fail instead of
    // hanging the run.
    while (manager().isFuryStart && steps < 1000) {
        seconds(0.1f);
        ++steps;
        EXPECT_GE(manager().currentFuryValue, 0.0f);
    }
    // A duration of 5 s, for example, would ask for 50 steps; two either way are allowed for frame
    // rounding.
    EXPECT_NEAR(float(steps), manager().furyDurationTime / 0.1f, 2.0f);
    EXPECT_EQ(manager().currentFuryValue, 0.0f);
    EXPECT_FALSE(ui().furyBtn->transform().find("furyEffect")->gameObject().activeSelf());
}

// The battle may end while fury runs (a press just before the last kill); the menu's army
// must not keep its aura and double pace.
TEST_F(battle, FuryStillEndsWhenTheBattleIsLeftWhileItRuns) {
    flyToBattle();
    manager().currentFuryValue = manager().baseFuryMaxValue;
    ui().clickFuryBtn();
    ASSERT_TRUE(manager().isFuryStart);
    call("backToMenuLevel");
    // Fatal, because with the battle still on screen the rest would only repeat the ordinary fury
    // test.
    ASSERT_FALSE(ui().gamestateGrp->activeInHierarchy());
    seconds(manager().furyDurationTime + 0.5f);
    EXPECT_FALSE(manager().isFuryStart);
    EXPECT_EQ(manager().currentFuryValue, 0.0f);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(manager().currHeroList.empty());
    for (game::idleHuntHeroController* hunter : manager().currHeroList) {
        EXPECT_FALSE(hunter->transform().find("Stickman_01.c/furyEffect")->gameObject().activeSelf());
        // 1 is the normal pace, so the fury's faster animation has been taken back.
        EXPECT_EQ(hunter->gameObject().getComponent<engine::Animator>()->speed, 1.0f);
    }
}
