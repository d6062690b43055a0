// The leader hero: its stats, throws, runs, life, the charge meter, the aim marker, the arc and
// its thumb controls.
#include "engine/anim/animator.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/actors/Bullets.h"
#include "game/actors/aimPointController.h"
#include "game/actors/heroController.h"
#include "game/actors/parabola.h"
#include "game/ui/upgradeShop.h"
#include "game_test_support.h"

using namespace gametest;
using game::heroController;

namespace {

// The fixture does not start the game itself, so a test can still change `data` before calling
// `start()`. The helpers below reach into the running session and need that call first.
class leader : public gameFixture {
protected:
    void SetUp() override {
        // One boar, late enough that none has appeared while the tests look.
        setFirstWave({{ENEMY_TYPE::BOAR, 50.0f, false}});
    }
    // Looked up on every call, because `start()` replaces the session; a reference kept across a
    // second start would dangle.
    heroController& hero() { return *manager().currHero; }
    engine::Animator& animator() { return *hero().heroAnimatior; }
    bool handShown() { return hero().handSpear->activeSelf(); }
    engine::GameObject& control(const char* name) {
        return ui().fightStateGrp->transform().find(name)->gameObject();
    }
    // Places the control for a screen of 1080 by 1920, which must be the size the session runs at
    // for the point to land on it. A test that sets another `screen` cannot use this helper.
    engine::Vec2 centreOf(const engine::GameObject& o) {
        return engine::placeUi(o, {1080.0f, 1920.0f}).screenCenter();
    }
    // Down and up each get a frame of their own, so the game sees a press and a release rather
    // than both at once.
    void touch(engine::Vec2 at) {
        scene().input().touchDown(0, at);
        frames(1);
        scene().input().touchUp(0, at);
        frames(1);
    }
    // A boar standing at `at`, turned by `yaw` degrees from the way its kind runs.
    game::idleHuntMonsterController& boarAt(engine::Vec3 at, float yaw = 0.0f) {
        // The tests take the first prefab to be the boar.
        const engine::Template& boar = *manager().monsterPrefabs[0];
        // The yaw is multiplied in front of the prefab's own rotation, so 0 keeps the way the kind
        // faces and 180 turns it round.
        engine::GameObject& o = scene().system<engine::Pool>().spawn(
            boar, at, engine::fromEuler({0.0f, yaw, 0.0f}) * boar.rotation);
        auto* animal = o.getComponent<game::idleHuntMonsterController>();
        // The pool only hands out the object; the manager's list is filled by hand. A test that
        // despawns the boar must take it off this list too.
        manager().currMonsterList.push_back(animal);
        return *animal;
    }
    engine::Vec2 onScreen(engine::Vec3 world) {
        engine::Vec3 p = engine::Camera::main(scene())->worldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Returns the first collider in the animal's hierarchy with the tag. A missing part fails the
    // test without ending it and gives null.
    engine::GameObject* part(game::idleHuntMonsterController& animal, const char* tag) {
        std::vector<engine::Collider*> colliders;
        animal.gameObject().getComponentsInChildren<engine::Collider>(colliders);
        for (engine::Collider* c : colliders)
            if (c->gameObject().compareTag(tag)) return &c->gameObject();
        ADD_FAILURE() << "no part tagged " << tag;
        return nullptr;
    }
    // Aims at the middle of the collider's bounds rather than the part's origin, which may lie
    // outside the shape that is hit. Without the part it falls back to the world origin.
    engine::Vec3 partOf(game::idleHuntMonsterController& animal, const char* tag) {
        engine::GameObject* p = part(animal, tag);
        return p ? p->getComponent<engine::Collider>()->bounds().center : engine::Vec3(0.0f);
    }
};

}  // namespace

TEST_F(leader, StatsFollowTheFourUpgradeLevels) {
    start();
    const auto& m = manager();
    struct levels {
        int blood, spears, power, run;
    };
    // The four levels differ within a row, so a stat computed from the wrong level shows up.
    for (levels l : {levels{1, 1, 1, 1}, levels{3, 2, 4, 5}, levels{10, 8, 10, 8}}) {
        saved().bloodLevel = l.blood;
        saved().spearNumLevel = l.spears;
        saved().spearPowerLevel = l.power;
        saved().runSpeedLevel = l.run;
        // Writing the saved levels changes nothing by itself; this call derives the stats from
        // them, refills life and puts the shot speed back to the base power.
        hero().updateHeroStatus();
        SCOPED_TRACE(l.blood);
        // Level 1 is the plain base and every further level adds one increment, so blood level 3
        // gives the base plus two increments.
        EXPECT_EQ(hero().attrib.MaxLife, float(m.heroBaseBlood + m.heroBaseBloodUpdateAdd * (l.blood - 1)));
        EXPECT_EQ(hero().attrib.currLife, hero().attrib.MaxLife);
        EXPECT_EQ(hero().attrib.MaxSpearNum,
                  m.heroBaseSpearNum + m.heroBaseSpearNumUpdateAdd * (l.spears - 1));
        EXPECT_FLOAT_EQ(hero().attrib.runSpeed,
                        m.heroBaseRunSpeed * (1.0f + float(l.run - 1) * m.heroBaseRunSpeedUpdatePercent));
        EXPECT_FLOAT_EQ(m.currMaxPower, m.baseMaxPower * (1.0f + m.basePowerUpdatePercent * float(l.power - 1)));
        EXPECT_EQ(hero().currShotSpeed, m.basePower);
    }
    // Going back to level 1 must give the exact base values, which holds only if each update
    // computes from the base instead of adding to the last result.
    saved().bloodLevel = saved().spearNumLevel = saved().spearPowerLevel = saved().runSpeedLevel = 1;
    hero().updateHeroStatus();
    EXPECT_EQ(m.currMaxPower, m.baseMaxPower);
    EXPECT_EQ(hero().attrib.runSpeed, m.heroBaseRunSpeed);
}

TEST_F(leader, ThreeSpearsAreSpentOneAThrowAndAFourthThrowLaunchesNothing) {
    // Tuning is read when the session is built, so it has to be changed before `start()`.
    data.managerTuning["heroBaseSpearNum"] = 3;
    start();
    flyToBattle();
    ui().aimIcon->setActive(false);          // nothing moves the aim point: far out in the field,
    hero().hitPointPos = {-3.68f, 0.0f, -30.0f};  // so every spear is still flying at the throw's end
    for (int throwNo = 1; throwNo <= 4; ++throwNo) {
        SCOPED_TRACE(throwNo);
        hero().shotSpear();
        ASSERT_TRUE(runUntil([&] { return animator().isName("attack"); }, 1.0f));
        // The list is counted once the attack has begun and again when it has ended, because the
        // spear leaves the hand during the animation and not at the call.
        size_t before = manager().spearList.size();
        ASSERT_TRUE(runUntil([&] { return !animator().isName("attack"); }, 2.0f));
        EXPECT_EQ(manager().spearList.size() - before, throwNo <= 3 ? 1u : 0u);
        // Three throws leave 2, 1 and 0 spears; the fourth still plays its attack but must not
        // take the count to -1.
        EXPECT_EQ(hero().attrib.currSpearNum, std::max(3 - throwNo, 0));
        EXPECT_EQ(handShown(), throwNo < 3) << "the hand spear comes back while spears are left";
    }
}

TEST_F(leader, AThrowFliesToTheAimedPartAndAChargeDealsMore) {
    start();
    flyToBattle();
    // Aimed at its body the boar shows the leader its back, at its head its face, so the
    // spear meets no other part on the way.
    struct throwCase {
        const char* tag;
        float speed;
        float yaw;
    };
    const float attack = hero().spearAttack, full = manager().baseMaxPower;
    for (throwCase c : {throwCase{"animalsBody", full, 180.0f},
                        throwCase{"animalsBody", manager().basePower, 180.0f},
                        throwCase{"animalsHead", full, 0.0f}}) {
        SCOPED_TRACE(c.tag);
        game::idleHuntMonsterController& boar = boarAt({-3.0f, 0.0f, 22.0f}, c.yaw);
        // Without its agent the boar stands still, so the point taken from its part stays the
        // point the spear has to hit.
        boar.gameObject().getComponent<engine::NavAgent>()->setEnabled(false);
        frames(2);
        // Far more health than one hit takes, so the loss measured below is the whole damage and
        // not cut off by the animal's death.
        float before = boar.currentHealth = 1000.0f;
        // The aim is set by hand on both fields: the part the throw follows and the point it flies
        // to. `startShotSpear` then throws without the meter or the marker.
        hero().hitPart = part(boar, c.tag);
        hero().hitPointPos = partOf(boar, c.tag);
        hero().currShotSpeed = c.speed;
        hero().startShotSpear();
        ASSERT_TRUE(runUntil([&] { return boar.currentHealth < before; }, 3.0f));
        float head = std::string(c.tag) == "animalsHead" ? 2.0f : 1.0f;
        // Damage scales with the speed's share of the full power, and a head doubles it. With 12
        // of 26 a body hit deals about 0.46 of the attack, at full speed 1, on the head 2.
        EXPECT_NEAR(before - boar.currentHealth, attack * c.speed / full * head, 1e-3f);
        // The boar leaves before the next case puts another on the same spot, where the two would
        // overlap.
        scene().system<engine::Pool>().despawn(boar.gameObject());
        manager().currMonsterList.clear();
    }
}

TEST_F(leader, FuryThrowsPayFromTheGaugeAndLeaveTheStock) {
    data.managerTuning["baseFuryMaxValue"] = 100.0;
    data.managerTuning["furySpearBonusMaxNum"] = 5;
    start();
    flyToBattle();
    manager().isFuryStart = true;
    struct furyCase {
        float before, after;
    };
    // One throw costs the gauge's maximum shared among the bonus spears, 100 / 5 = 20. So 100
    // falls to 80, 10 stops at 0 instead of -10, and at 0 the call is still accepted.
    for (furyCase c : {furyCase{100.0f, 80.0f}, furyCase{10.0f, 0.0f}, furyCase{0.0f, 0.0f}}) {
        manager().currentFuryValue = c.before;
        int stock = hero().attrib.currSpearNum;
        hero().startShotSpear();
        EXPECT_FLOAT_EQ(manager().currentFuryValue, c.after) << c.before;
        EXPECT_EQ(hero().attrib.currSpearNum, stock);
        // Fury throws at full power whatever was charged, because no meter is raised for them.
        EXPECT_EQ(hero().currShotSpeed, manager().baseMaxPower);
    }
    // In fury the marker throws; the throw control does not.
    manager().heroShotSpear();
    EXPECT_FALSE(animator().getBool("attackThrow"));
}

TEST_F(leader, AThrowBeforeTheBattleHasStartedStartsItInstead) {
    // The camera flight is left out on purpose, so the battle has not begun when the first throw
    // is asked for.
    start();
    ASSERT_FALSE(manager().isGameStarted);
    boarAt({0.0f, 0.0f, 5.0f});
    // The first call is used up by starting the battle and launches nothing; the second one, at
    // the end of the test, sets the throw going.
    hero().shotSpear();
    EXPECT_TRUE(manager().isGameStarted);
    EXPECT_FALSE(animator().getBool("attackThrow"));
    EXPECT_TRUE(ui().gamestateGrp->activeSelf());
    EXPECT_TRUE(control("runBackButton").activeSelf());
    EXPECT_FALSE(control("runForwardButton").activeSelf());
    hero().shotSpear();
    EXPECT_TRUE(animator().getBool("attackThrow"));
}

TEST_F(leader, LowLifeShowsBelowAFifthAndDeathPlaysOneOfThreeFalls) {
    start();
    flyToBattle();
    struct lifeCase {
        float life, damage;
        bool lowShown;
        float after;
    };
    // With a maximum of 100 the limit is 20. 25 - 5.1 = 19.9 is below it and shows the effect,
    // exactly 20 does not, and 10 - 50 is held at 0. The deadly row must come last, since the
    // checks after the loop look at the death it causes.
    const lifeCase table[] = {{25.0f, 5.1f, true, 19.9f}, {100.0f, 80.0f, false, 20.0f},
                              {10.0f, 50.0f, true, 0.0f}};
    for (const lifeCase& c : table) {
        SCOPED_TRACE(c.life);
        // Hidden before every row, so that an effect left over from an earlier row cannot pass for
        // a new one.
        ui().lowBloodEffect->setActive(false);
        hero().attrib.MaxLife = 100.0f;
        hero().attrib.currLife = c.life;
        hero().reduceHeroLife(c.damage);
        EXPECT_NEAR(hero().attrib.currLife, c.after, 1e-4f);
        EXPECT_EQ(ui().lowBloodEffect->activeSelf(), c.lowShown);
    }
    EXPECT_EQ(hero().attrib.currLife, 0.0f);
    const std::string& state = animator().stateName();
    EXPECT_TRUE(state == "die1" || state == "die2" || state == "die3") << state;
    EXPECT_TRUE(manager().isWaitingForResult);
}

TEST_F(leader, ARevivedLeaderRisesWithFullStatsAndItsGlowGoesByItself) {
    start();
    flyToBattle();
    // Emptied so that the full stock after the revival is proof of a refill and not just the stock
    // that was there.
    hero().attrib.currSpearNum = 0;
    hero().reduceHeroLife(1000.0f);
    // Gives the death time to play before the revival interrupts it.
    seconds(1.2f);
    call("reviveHero");
    EXPECT_EQ(hero().attrib.currLife, hero().attrib.MaxLife);
    EXPECT_EQ(hero().attrib.currSpearNum, hero().attrib.MaxSpearNum);
    EXPECT_TRUE(handShown());
    engine::GameObject& glow = hero().transform().find("reviveEffect")->gameObject();
    EXPECT_TRUE(glow.activeSelf());
    // The call only asks for the animation; the animator enters the state in the frames that
    // follow.
    frames(2);
    EXPECT_EQ(animator().stateName(), "revive");
    EXPECT_TRUE(runUntil([&] { return animator().isName("idle"); }, 2.0f));
    EXPECT_TRUE(runUntil([&] { return !glow.activeSelf(); }, 2.0f));
}

// An end stops the run into it and every later run toward it; a run away still goes, and the
// end stops it again the next time.
TEST_F(leader, AnEndMarkerStopsRunsIntoItButNotAway) {
    start();
    flyToBattle();
    float z0 = hero().transform().position().z;
    // Running back raises z and running forward lowers it, which gives the comparisons in this
    // test their direction.
    call("heroRunbackStart");
    ASSERT_TRUE(runUntil([&] { return hero().isReachEnd; }, 3.0f));
    float stopped = hero().transform().position().z;
    EXPECT_GT(stopped, z0);
    EXPECT_FALSE(hero().isRunbacking);
    // The stop flag is still set, so this run must be refused outright; that is why the position
    // is compared exactly.
    call("heroRunbackStart");
    frames(10);
    EXPECT_EQ(hero().transform().position().z, stopped);
    EXPECT_FALSE(animator().getBool("backRun")) << "not even the animation";
    call("heroRunforwardStart");
    frames(30);
    EXPECT_LT(hero().transform().position().z, stopped - 0.5f);
    EXPECT_TRUE(animator().isName("runForward"));
    call("heroRunforwardStop");
    // The run away must have cleared the stop, or this run would be refused where it stands and
    // end up more than 0.1 from the marker.
    call("heroRunbackStart");
    EXPECT_TRUE(runUntil([&] { return !hero().isRunbacking; }, 3.0f));
    EXPECT_NEAR(hero().transform().position().z, stopped, 0.1f);
}

TEST_F(leader, TheChargeMeterStepsToFullAndColoursByThirds) {
    start();
    flyToBattle();
    auto& icon = *ui().powerIcon->getComponent<engine::Image>();
    const auto& m = manager();
    ui().startRaisePower();
    EXPECT_EQ(hero().currShotSpeed, m.basePower);
    struct colourCase {
        float seconds;
        engine::Color colour;
    };
    const engine::Color red{1, 0, 0, 1}, yellow{1, 0.921568632f, 0.0156862754f, 1}, green{0, 1, 0, 1};
    // With 12 to 26 over 2 s: a third of 26 is passed from the start, two thirds after 0.6 s.
    const float t0 = now();
    // The thirds are counted from the full power and not from the base: 26 / 3 is about 8.7 and
    // two thirds about 17.3. The meter starts at 12, already past the first, so it never shows red
    // here.
    for (colourCase c : {colourCase{0.1f, yellow}, colourCase{1.0f, green}, colourCase{2.5f, green}}) {
        // The times in the table count from `t0`, so only the remainder is waited for: 0.1, then
        // 0.9, then 1.5 seconds.
        seconds(c.seconds - (now() - t0));
        EXPECT_EQ(icon.color, c.colour) << c.seconds;
    }
    EXPECT_EQ(hero().currShotSpeed, m.currMaxPower);
    EXPECT_EQ(icon.fillAmount, 1.0f);
    ui().startRaisePower();  // not empty: nothing
    EXPECT_EQ(hero().currShotSpeed, m.currMaxPower);
    // Stopping empties the gauge on screen but leaves `currShotSpeed` alone, as the throw that
    // follows still needs it.
    ui().stopRaisePower();
    EXPECT_EQ(icon.fillAmount, 0.0f);
    EXPECT_EQ(hero().currShotSpeed, m.currMaxPower) << "the throw keeps the speed reached";
    // A low base power shows red for its first third.
    manager().basePower = 1.0f;
    ui().startRaisePower();
    seconds(0.05f);
    EXPECT_EQ(icon.color, red);
}

TEST_F(leader, TheMarkerClampsToTheScreenAndColoursByWhatItSees) {
    start();
    flyToBattle();
    auto& aim = *ui().aimIcon->getComponent<game::aimPointController>();
    auto& dot = *ui().aimIcon->getComponent<engine::Image>();
    // Both coordinates lie outside the screen, x on the low side and y on the high side, so each
    // one tests a different limit.
    aim.moveMarkerTo({-50.0f, 2000.0f});
    frames(1);
    EXPECT_NEAR(aim.markerPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(aim.markerPosition().y, 1920.0f, 1e-3f);
    EXPECT_EQ(aim.clampPos.z, 0.0f);

    // One boar shows the camera its back, the other its face, so each ray meets its part first.
    game::idleHuntMonsterController& back = boarAt({0.0f, 0.0f, 20.0f}, 180.0f);
    game::idleHuntMonsterController& face = boarAt({6.0f, 0.0f, 20.0f});
    for (auto* boar : {&back, &face}) boar->gameObject().getComponent<engine::NavAgent>()->setEnabled(false);
    frames(2);
    struct seen {
        const char* what;
        engine::Vec2 at;
        bool fury;
        engine::Color colour;
        bool throws;
    };
    const engine::Color white{1, 1, 1, 1}, green{0, 1, 0, 1}, red{1, 0, 0, 1};
    // The points are worked out once, when the table is built, so the boars and the camera must
    // have settled and must not move afterwards.
    const seen table[] = {
        {"ground in fury", onScreen({-8.0f, 0.0f, 12.0f}), true, white, false},
        {"body", onScreen(partOf(back, "animalsBody")), false, green, false},
        {"head", onScreen(partOf(face, "animalsHead")), false, red, false},
        {"head in fury", onScreen(partOf(face, "animalsHead")), true, red, true},
    };
    for (const seen& s : table) {
        SCOPED_TRACE(s.what);
        manager().isFuryStart = s.fury;
        // The gauge is filled along with the flag, so a fury row has something to pay its throw
        // with.
        manager().currentFuryValue = s.fury ? manager().baseFuryMaxValue : 0.0f;
        // Cleared because the flag outlives a row; otherwise a throw from an earlier row could be
        // mistaken for one of this row.
        animator().setBool("attackThrow", false);
        aim.moveMarkerTo(s.at);
        frames(1);
        EXPECT_EQ(dot.color, s.colour);
        EXPECT_EQ(animator().getBool("attackThrow"), s.throws);
        // White means nothing was hit, so the aimed part must be set for every other colour and
        // null for white.
        EXPECT_EQ(hero().hitPart != nullptr, s.colour != white);
    }
}

// A marker that stays put keeps its ray and its cast's answer only while they hold: an animal
// that comes under it, and a camera that turns, are seen at once.
TEST_F(leader, AStillMarkerSeesWhatComesUnderItAndACameraThatTurns) {
    start();
    flyToBattle();
    auto& aim = *ui().aimIcon->getComponent<game::aimPointController>();
    auto& dot = *ui().aimIcon->getComponent<engine::Image>();
    game::idleHuntMonsterController& boar = boarAt({0.0f, 0.0f, 20.0f}, 180.0f);
    boar.gameObject().getComponent<engine::NavAgent>()->setEnabled(false);
    frames(2);
    aim.moveMarkerTo(onScreen(partOf(boar, "animalsBody")));
    frames(1);
    const engine::Color white{1, 1, 1, 1}, green{0, 1, 0, 1};
    ASSERT_EQ(dot.color, green);
    engine::Transform& camera = engine::Camera::main(scene())->transform();
    // Kept so that the last row can restore the exact rotation; turning back by an angle could
    // leave a rounding difference.
    const engine::Quat facing = camera.rotation();
    struct change {
        const char* what;
        std::function<void()> make;
        engine::Color seen;
    };
    // The rows build on each other: each undoes or follows the one before, so they cannot be
    // reordered or run alone.
    const change table[] = {
        {"the animal went", [&] { boar.transform().setPosition({30.0f, 0.0f, 20.0f}); }, white},
        {"the animal came back", [&] { boar.transform().setPosition({0.0f, 0.0f, 20.0f}); }, green},
        {"the camera turned",
         [&] { camera.setRotation(engine::fromEuler({0.0f, 25.0f, 0.0f}) * facing); }, white},
        {"the camera turned back", [&] { camera.setRotation(facing); }, green},
    };
    for (const change& c : table) {
        SCOPED_TRACE(c.what);
        c.make();
        // The marker is never moved in this loop, so a new colour can only come from a fresh cast.
        frames(2);
        EXPECT_EQ(dot.color, c.seen);
    }
}

TEST_F(leader, ATouchOnALeaderControlNeverJudgesTheArmysMeter) {
    start();
    flyToBattle();
    for (const char* name : {"runForwardButton", "runBackButton", "shotSpearButton", "joystick"}) {
        SCOPED_TRACE(name);
        touch(centreOf(control(name)));
        EXPECT_FALSE(manager().isReloading);
    }
    // The counter-check: it shows that a touch does judge the meter here, so the false results
    // above mean something. It comes last because it leaves `isReloading` set.
    touch({540.0f, 1200.0f});
    EXPECT_TRUE(manager().isReloading) << "a tap on the field still shoots";
}

TEST_F(leader, HeldControlsRunChargeAndThrowWithTwoThumbs) {
    start();
    flyToBattle();
    engine::Input& input = scene().input();
    float z0 = hero().transform().position().z;
    // Each finger has its own id, so the run and the charge are held and released independently.
    input.touchDown(1, centreOf(control("runForwardButton")));
    input.touchDown(2, centreOf(control("shotSpearButton")));
    seconds(1.0f);
    EXPECT_LT(hero().transform().position().z, z0 - 2.0f) << "the run goes while held";
    EXPECT_TRUE(ui().isRaisingPower);
    EXPECT_GT(hero().currShotSpeed, manager().basePower);
    // Lifting the second finger ends the charge and throws while the first one still holds the
    // run.
    input.touchUp(2, centreOf(control("shotSpearButton")));
    frames(2);
    EXPECT_TRUE(animator().isName("attack"));
    input.touchUp(1, centreOf(control("runForwardButton")));
    frames(1);
    EXPECT_FALSE(hero().isRunbacking);
    // A slide on the pad moves the marker by the slide, times the pad's gain.
    auto& aim = *ui().aimIcon->getComponent<game::aimPointController>();
    engine::Vec2 from = aim.markerPosition(), pad = centreOf(control("joystick"));
    input.touchDown(3, pad);
    // The pad needs a frame with the finger at its starting point, since the slide is measured
    // from there.
    frames(1);
    input.touchMove(3, pad + engine::Vec2(50.0f, 20.0f));
    frames(1);
    input.touchUp(3, pad + engine::Vec2(50.0f, 20.0f));
    frames(1);
    engine::Vec2 moved = aim.markerPosition() - from;
    // The pad's gain is 1.8 on both axes: 50 becomes 90 and 20 becomes 36.
    EXPECT_NEAR(moved.x, 90.0f, 0.5f);
    EXPECT_NEAR(moved.y, 36.0f, 0.5f);
}

TEST_F(leader, KeysRunAndTheSpaceBarChargesAndThrows) {
    start();
    flyToBattle();
    engine::Input& input = scene().input();
    input.key(engine::Key::Space, true);
    seconds(0.5f);
    EXPECT_TRUE(ui().isRaisingPower);
    input.key(engine::Key::Space, false);
    frames(2);
    EXPECT_TRUE(animator().isName("attack"));
    float z0 = hero().transform().position().z;
    // Both keys mean the same run. Letting go of one must not end it while the other is down, so
    // the run stops only at the second release.
    input.key(engine::Key::D, true);
    input.key(engine::Key::Right, true);
    seconds(0.5f);
    input.key(engine::Key::D, false);
    frames(2);
    EXPECT_TRUE(hero().isRunbacking) << "the other key still holds the run";
    input.key(engine::Key::Right, false);
    frames(2);
    EXPECT_FALSE(hero().isRunbacking);
    EXPECT_LT(hero().transform().position().z, z0 - 1.5f);
}

// ---------------------------------------------------------------------------------------
// The arc, on an object of its own looking down +z from the origin.

namespace {

class arc : public leader {
protected:
    game::parabola* path = nullptr;
    engine::GameObject* wall = nullptr;
    // The base `SetUp` only edits the data, so it has to run before `start()` builds the session
    // from it.
    void SetUp() override {
        leader::SetUp();
        start();
        engine::GameObject& o = scene().create("testArc");
        // High above the field, so nothing of the level is near the path.
        o.transform().setPosition({0.0f, 50.0f, 0.0f});
        // The child is there before the component is added and before its first frame.
        scene().create("Arc", &o.transform());
        path = &o.addComponent<game::parabola>();
        path->player = &o.transform();
        path->Bullseye = &scene().create("testBullseye");
        // Only layer 30 counts as a hit, and only the test walls are put on it.
        path->HitLayer = 1u << 30;
        // At 10 metres a second without a pitch, a hit time is the distance divided by 10, which
        // the expected values below rely on.
        path->startVelocity = 10.0f;
        path->segmentBreak = 0.1f;
        // The first frame runs after the fields are set, so the component starts with the test's
        // values.
        frames(1);
    }
    // A wall across the path whose near face is `z` metres out.
    void wallAt(float z) {
        wall = &scene().create("testWall");
        wall->setLayer(30);
        // The box is one metre deep and placed by its centre, so half a metre is added to bring
        // its near face to `z`.
        wall->transform().setPosition({0.0f, 50.0f, z + 0.5f});
        wall->addComponent<engine::BoxCollider>().size = {4.0f, 4.0f, 1.0f};
        // A step of zero length brings the wall into the physics without advancing the game time
        // that the crawl of the dashes depends on.
        scene().system<engine::Physics>().step(0.0f);
    }
    int shown() {
        int n = 0;
        for (engine::LineRenderer* line : path->LineRendererList) n += line->enabled() ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(arc, WithNothingToHitAllFortyDashesLieOnTheStraightRay) {
    path->DrawArc();
    // The largest float stands for no hit at all, so comparing a dash's time with it hides none of
    // the dashes.
    EXPECT_EQ(path->hitTime, std::numeric_limits<float>::max());
    EXPECT_EQ(shown(), 40);
    float s = 3.0f / 40.0f;
    // A dash lasts 3 / 40 = 0.075 and is followed by a gap of 0.1, so dashes start 0.175 apart.
    // The last one starts 39 * 0.175 = 6.825 after the offset, which is 68.25 metres out for an
    // offset of 0.
    float last = path->currentTimeOffset + 39.0f * (s + path->segmentBreak);
    EXPECT_NEAR(path->LineRendererList[39]->positions[0].z, last * 10.0f, 1e-3f);
    for (engine::LineRenderer* line : path->LineRendererList) {
        EXPECT_EQ(line->positions[0].x, 0.0f);
        EXPECT_EQ(line->positions[1].y, 50.0f);
    }
}

TEST_F(arc, TheHitTimeInterpolatesAlongTheStepAndLaterDashesHide) {
    float s = 3.0f / 40.0f;
    // That is 1.875 metres, reached after 0.1875 seconds. A hit time rounded to a whole step would
    // give 0.15 or 0.225 and fail.
    wallAt(2.5f * s * 10.0f);  // halfway along the third step
    path->DrawArc();
    EXPECT_NEAR(path->hitTime, 2.5f * s, 1e-5f);
    EXPECT_TRUE(path->Bullseye->activeSelf());
    // The marker lies 0.1 above the point that was hit.
    EXPECT_NEAR(path->Bullseye->transform().position().y, 50.1f, 1e-4f);
    // Dash i shows while the next one's start is not past the hit.
    int expected = 0;
    // For an offset of 0 the next start after dash 0 is 0.175, still within 0.1875, and after dash
    // 1 it is 0.35, so a single dash shows.
    for (float t = path->currentTimeOffset; t + s + path->segmentBreak <= path->hitTime;
         t += s + path->segmentBreak)
        ++expected;
    EXPECT_EQ(shown(), expected);
    scene().destroy(*wall);
    wallAt(0.05f);  // before the first dash ends
    // Gives the destroyed wall time to go, so that the next arc meets only the new one.
    frames(2);
    path->DrawArc();
    EXPECT_EQ(shown(), 0);
}

TEST_F(arc, TheBullseyeGoesWhenTheArcMeetsNothingOrIsPutAway) {
    wallAt(5.0f);
    path->DrawArc();
    ASSERT_TRUE(path->Bullseye->activeSelf());
    scene().destroy(*wall);
    frames(2);
    path->DrawArc();
    EXPECT_FALSE(path->Bullseye->activeSelf()) << "nothing met";
    wallAt(5.0f);
    path->DrawArc();
    ASSERT_TRUE(path->Bullseye->activeSelf());
    // The bullseye is an object of its own and not a child of the arc, so it does not vanish with
    // it; the component has to hide it.
    path->gameObject().setActive(false);
    EXPECT_FALSE(path->Bullseye->activeSelf()) << "the arc put away";
}

// A still leader keeps the last answer, which must still follow the colliders: one that moves
// into the path, one that comes, one that goes.
TEST_F(arc, AStillArcStillSeesCollidersMoveComeAndGo) {
    engine::Physics& physics = scene().system<engine::Physics>();
    wallAt(5.0f);
    path->DrawArc();
    EXPECT_NEAR(path->hitTime, 0.5f, 1e-4f);
    path->DrawArc();
    EXPECT_NEAR(path->hitTime, 0.5f, 1e-4f) << "the same answer twice";
    // The centre at 10.5 puts the near face at 10, so the hit time doubles from 0.5 to 1.0.
    wall->transform().setPosition({0.0f, 50.0f, 10.5f});
    // Moving the transform alone is not relied on here; the step passes the wall's new place to
    // the physics before the arc asks.
    physics.step(0.0f);
    path->DrawArc();
    EXPECT_NEAR(path->hitTime, 1.0f, 1e-4f) << "moved";
    engine::GameObject& nearer = scene().create("nearerWall");
    nearer.setLayer(30);
    nearer.transform().setPosition({0.0f, 50.0f, 2.5f});
    nearer.addComponent<engine::BoxCollider>().size = {4.0f, 4.0f, 1.0f};
    // Drawn without a step on purpose: a new collider must replace the kept answer straight away.
    // Its near face at 2 metres gives 0.2.
    path->DrawArc();
    EXPECT_NEAR(path->hitTime, 0.2f, 1e-4f) << "came, seen before any pass";
    nearer.setActive(false);
    path->DrawArc();
    EXPECT_NEAR(path->hitTime, 1.0f, 1e-4f) << "went";
}

TEST_F(arc, TheCrawlMovesAFifthOfGameTimeAndRestartsAfterOnePeriod) {
    // Makes the period 0.075 + 0.5 = 0.575, so the 0.2 reached after one second does not yet
    // restart the crawl.
    path->segmentBreak = 0.5f;
    path->arcTimeOffset = now();
    seconds(1.0f);
    path->DrawArc();
    EXPECT_NEAR(path->currentTimeOffset, 0.2f, 0.01f);
    path->segmentBreak = 0.1f;
    // Pretends that the cycle began a second ago. The offset would be 0.2, past the shorter period
    // of 0.175, so it returns to 0 and a new cycle starts now.
    float restart = now() - 1.0f;
    path->arcTimeOffset = restart;
    path->DrawArc();
    EXPECT_EQ(path->currentTimeOffset, 0.0f) << "0.2 passed s + 0.1";
    EXPECT_EQ(path->arcTimeOffset, now());
}

TEST_F(arc, ThePreviewTakesItsLaunchAngleFromThePitchEitherWay) {
    // Euler angles run from 0 to 360, so 350 is a tilt of 10 degrees one way and 10 the same tilt
    // the other way; both must give a launch angle of 10.
    for (float pitch : {350.0f, 10.0f}) {
        path->player->setEulerAngles({pitch, 0.0f, 0.0f});
        scene().input().key(engine::Key::Space, true);
        frames(1);
        scene().input().key(engine::Key::Space, false);
        frames(1);
        EXPECT_NEAR(path->launchAngle, 10.0f, 1e-3f) << pitch;
        ASSERT_NE(path->bullet, nullptr);
    }
    EXPECT_FALSE(path->IsMove) << "two presses: launched, then replaced and waiting";
}

// ---------------------------------------------------------------------------------------
// The shop's upgrades.

TEST_F(leader, UpgradePricesRiseToTheCapAndAnUnpayableCardIsGrey) {
    start();
    auto& shop = *ui().shopMenuGrp->getComponent<game::upgradeShop>();
    using game::upgradeKind;
    struct priceCase {
        upgradeKind kind;
        int level, price;
    };
    // The price of 0 at level 20 marks the cap and not a free upgrade. The others fit a rise of a
    // quarter a level, rounded: 200 to 250, and 300 over 375 to 469.
    const priceCase table[] = {{upgradeKind::blood, 1, 200},   {upgradeKind::blood, 2, 250},
                               {upgradeKind::blood, 20, 0},    {upgradeKind::spearNum, 1, 250},
                               {upgradeKind::spearPower, 3, 469}, {upgradeKind::runSpeed, 20, 0}};
    for (const priceCase& c : table) EXPECT_EQ(shop.priceOf(c.kind, c.level), c.price) << c.level;
    EXPECT_TRUE(shop.isCapped(upgradeKind::blood, 20));
    // Exactly the price of one more spear and too little for spear power, so one purchase is
    // refused and the other just succeeds.
    saved().gameMoney = 250;
    ui().openShopMenu();
    EXPECT_FALSE(shop.buy(upgradeKind::spearPower)) << "300 is more than 250";
    EXPECT_EQ(saved().spearPowerLevel, 1);
    // Cards are numbered from 0: 0 is blood, 1 the number of spears and 2 spear power.
    auto card = [&](int k, const char* part) {
        return ui().shopMenuGrp->transform().find(engine::cat("panel/upgrade", k, part));
    };
    EXPECT_EQ(card(2, "/buyButton/price")->gameObject().getComponent<engine::Label>()->color,
              (engine::Color{1.0f, 0.25f, 0.2f, 1.0f}));
    EXPECT_EQ(card(2, "")->gameObject().getComponent<engine::Image>()->color, shop.unpayableColor);
    EXPECT_TRUE(shop.buy(upgradeKind::spearNum));
    EXPECT_EQ(saved().gameMoney, 0);
    EXPECT_EQ(saved().spearNumLevel, 2);
    EXPECT_EQ(card(1, "/effect/txt")->gameObject().getComponent<engine::Label>()->text, "9 \u2192 10 spears");
    saved().bloodLevel = 20;
    // The level was written past the shop, so the card shows it only after a refresh.
    shop.refresh();
    EXPECT_EQ(card(0, "/buyButton/price")->gameObject().getComponent<engine::Label>()->text, "MAX");
    // Plenty of money, so only the cap can be the reason for the refusal.
    saved().gameMoney = 1000000;
    EXPECT_FALSE(shop.buy(upgradeKind::blood)) << "capped";
}

// An aimed part whose animal went back to the pool is none, even once the pool has handed the
// same instance out again: the throw flies at the aim point, not after the new animal.
TEST_F(leader, AThrowAtAPartWhoseAnimalLeftPlayFliesAtThePointAlone) {
    start();
    flyToBattle();
    game::idleHuntMonsterController& boar = boarAt({-3.0f, 0.0f, 22.0f});
    hero().hitPart = part(boar, "animalsBody");
    hero().hitPointPos = partOf(boar, "animalsBody");
    // Taken off the list before the despawn, so the manager never holds an animal that is back in
    // the pool.
    std::erase(manager().currMonsterList, &boar);
    scene().system<engine::Pool>().despawn(boar.gameObject());
    game::idleHuntMonsterController& again = boarAt({3.0f, 0.0f, 20.0f});
    // The rest of the test depends on this: with the same address in use again, comparing pointers
    // could not tell the new animal from the one that was aimed at.
    ASSERT_EQ(&again, &boar) << "the pool hands the same boar out again";
    EXPECT_EQ(hero().hitPart, nullptr);
    hero().startShotSpear();
    ASSERT_TRUE(hero().currSpear);
    // Without a target the spear keeps to `hitPointPos`, which still holds the place where the
    // first animal stood.
    EXPECT_EQ(hero().currSpear->gameObject().getComponent<game::Bullets>()->targetTransform,
              nullptr);
}
