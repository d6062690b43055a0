// The fighters' rules: an animal's damage, fury, stun and boss treatment; a hunter's one throw
// per assignment; a projectile's flight, hit, stick and removal.
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/actors/Bullets.h"
#include "game/actors/damageNumber.h"
#include "game/actors/idleHuntHeroController.h"
#include "game/actors/idleHuntMonsterController.h"
#include "game_test_support.h"

using namespace gametest;
using game::Bullets;
using game::idleHuntHeroController;
using game::idleHuntMonsterController;

namespace {

// Fixture for rules that need a battle under way but no animals of its own. The tests put animals
// and spears out through the pool and list them with the manager by hand, since the battle's
// bookkeeping reads those lists. The boar due at 50 s holds the battle open: while its spawn timer
// is pending, killing the last listed animal does not count as a win.
class combat : public gameFixture {
protected:
    // The wave has to be set before start(), which schedules its spawn timers. A test that needs
    // another wave sets it and calls start() and flyToBattle() again.
    void SetUp() override {
        setFirstWave({{ENEMY_TYPE::BOAR, 50.0f, false}});  // the wave stays away
        start();
        flyToBattle();
    }
    engine::Pool& pool() { return scene().system<engine::Pool>(); }
    // An animal of `type` out on the field, listed like a spawned one, standing still.
    idleHuntMonsterController& animal(engine::Vec3 at = {0, 0, 10},
                                      ENEMY_TYPE type = ENEMY_TYPE::BOAR) {
        const engine::Template& t = *manager().monsterPrefabs[size_t(type)];
        auto& a = *pool().spawn(t, at, t.rotation).getComponent<idleHuntMonsterController>();
        // Damage takes a dying animal out of this list and looks here for a win. A test that
        // despawns an animal itself erases it first, so the list does not keep an entry that is
        // out of play.
        manager().currMonsterList.push_back(&a);
        return a;
    }
    Bullets& spear(engine::Vec3 at) {
        const engine::Template& t = *pool().find("spear");
        Bullets& b = *pool().spawn(t, at, t.rotation).getComponent<Bullets>();
        // The list is what a win clears and what a spear leaves when it is put away, so a spear
        // missing from it would escape both checks.
        manager().spearList.push_back(&b.gameObject());
        return b;
    }
    idleHuntHeroController& firstHunter() { return *manager().currHeroList.front(); }
};

}  // namespace

TEST_F(combat, DamageTakesHealthFillsFuryOutsideFuryAndIgnoresTheDead) {
    struct hitCase {
        const char* name;
        float health, damage;
        bool fury;
        float healthAfter, furyGain;
        bool dies;
    };
    // The fury gain is the damage dealt, not the health lost: 30 damage on 20 health leaves 0
    // health and adds 30. In the last row the animal starts at 0 health yet is still listed, and
    // the ignored hit must neither fill the gauge nor unlist it.
    const hitCase table[] = {
        {"a wound", 50, 20, false, 30, 20, false},
        {"overkill counts whole", 20, 30, false, 0, 30, true},
        {"in fury nothing fills", 50, 20, true, 30, 0, false},
        {"the dead take nothing", 0, 20, false, 0, 0, false},
    };
    for (const hitCase& c : table) {
        SCOPED_TRACE(c.name);
        idleHuntMonsterController& a = animal();
        a.currentHealth = c.health;
        manager().isFuryStart = c.fury;
        manager().currentFuryValue = 100.0f;
        // Survivors of earlier rows stay listed, so the check is against the size just before the
        // hit rather than a fixed count.
        size_t listed = manager().currMonsterList.size();
        a.Damage(c.damage);
        EXPECT_EQ(a.currentHealth, c.healthAfter);
        EXPECT_EQ(manager().currentFuryValue, 100.0f + c.furyGain);
        EXPECT_EQ(manager().currMonsterList.size(), c.dies ? listed - 1 : listed);
        manager().isFuryStart = false;
    }
    // The gauge never passes full.
    idleHuntMonsterController& a = animal();
    // With 5 left to fill, a hit of 50 would overshoot by 45; the gauge must stop exactly at its
    // maximum.
    manager().currentFuryValue = manager().baseFuryMaxValue - 5.0f;
    a.Damage(50.0f);
    EXPECT_EQ(manager().currentFuryValue, manager().baseFuryMaxValue);
}

TEST_F(combat, TheLastAnimalDownWinsOnlyOnceTheWaveIsOut) {
    idleHuntMonsterController& a = animal();
    Bullets& stuck = spear({0, 1, 10});
    a.Damage(1e6f);  // one spawn timer is still pending: no result
    EXPECT_FALSE(manager().isWaitingForResult);
    // Dropping the pending boar's timer makes the wave count as fully out, so the next death is
    // the last one and decides the battle.
    game::stg3DTime::time->clearAllTimers();
    idleHuntMonsterController& b = animal();
    b.Damage(1e6f);
    EXPECT_TRUE(manager().isWaitingForResult);
    EXPECT_TRUE(manager().currLevelSucceed);
    // The win also clears the field of spears: the one lying there, stuck in nothing, is unlisted
    // and deactivated with the rest.
    EXPECT_TRUE(manager().spearList.empty());
    EXPECT_FALSE(stuck.gameObject().activeInHierarchy());
}

TEST_F(combat, AStunLastsLongerPerStunLevelAndRestartsFromASecondStun) {
    saved().dizzyLevel = 5;
    idleHuntMonsterController& a = animal();
    a.baseDizzyTime = 2.0f;  // 2.2 s at stun level 5
    a.dizzyStart();
    EXPECT_TRUE(a.dizzyEffect->activeSelf());
    seconds(1.0f);
    // Counted from the first stun, this one comes at 1.0 s and ends at 3.2 s. The check at 3.1 s
    // would fail if the first stun's end at 2.2 s still applied, and the one at 3.3 s would fail
    // if the two durations were added up.
    a.dizzyStart();  // restarted: ends 2.2 s after this one
    seconds(2.1f);
    EXPECT_TRUE(a.dizzyEffect->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(a.dizzyEffect->activeSelf());
    EXPECT_TRUE(a.animator->getBool("isRunning"));
}

TEST_F(combat, ABossIsTreatedAtItsSpawnAndTheTreatmentGoesWithThePool) {
    setFirstWave({{ENEMY_TYPE::BOAR, 0.1f, true}});
    // A second start replaces the battle from SetUp, whose boar would come far too late, with one
    // whose boss appears after 0.1 s.
    start();
    flyToBattle();
    ASSERT_TRUE(runUntil([&] { return !manager().currMonsterList.empty(); }, 2.0f));
    idleHuntMonsterController& boss = *manager().currMonsterList.front();
    float health = boss.startHealth;
    EXPECT_TRUE(boss.isBoss);
    EXPECT_TRUE(boss.boosCrown->activeSelf());
    EXPECT_EQ(boss.currentHealth, 2.0f * health);
    EXPECT_FLOAT_EQ(boss.transform().localScale().x, 1.3f * boss.oriScale.x);
    // Its bar reads the health against an ordinary one: above 1 until half is gone.
    boss.Damage(health * 0.5f);
    // The boss has 2 × health, and losing 0.5 × health leaves 1.5 × health, which the bar divides
    // by the ordinary health.
    EXPECT_FLOAT_EQ(boss.healthBar->value, 1.5f);
    engine::GameObject& o = boss.gameObject();
    pool().despawn(o);
    EXPECT_FALSE(boss.isBoss);
    EXPECT_FALSE(boss.boosCrown->activeSelf());
    EXPECT_EQ(boss.transform().localScale(), boss.oriScale);
    const engine::Template& t = *manager().monsterPrefabs[0];
    // The same address shows that the pool handed out the former boss again, so the health read
    // next tells whether any boss health survived the round trip.
    EXPECT_EQ(&pool().spawn(t, {0, 0, 10}, t.rotation), &o);  // reused
    EXPECT_EQ(boss.currentHealth, health);
}

TEST_F(combat, AHunterThrowsOncePerAssignmentAndAimsAtTheNewestTarget) {
    idleHuntHeroController& hunter = firstHunter();
    idleHuntMonsterController& first = animal({0, 0, 10});
    idleHuntMonsterController& second = animal({2, 0, 12});
    // The assignment is only a field; the hunter acts on it in its own update, hence the single
    // frame before the throw shows as started.
    hunter.currHeroAtkMonster = &first.gameObject();
    frames(1);
    EXPECT_TRUE(hunter.isHeroStartShot);
    hunter.currHeroAtkMonster = &second.gameObject();  // a new tap mid-throw
    // Taken before the release so that the wait ends on a new spear, which is then the last in the
    // list.
    size_t thrown = manager().spearList.size();
    ASSERT_TRUE(runUntil([&] { return manager().spearList.size() > thrown; }, 3.0f));
    Bullets& flight = *manager().spearList.back()->getComponent<Bullets>();
    // The target is read when the spear leaves the hand, not when the throw begins, so the flight
    // aims at a part of the second animal although the throw started for the first.
    EXPECT_TRUE(flight.targetTransform->isChildOf(second.transform()));
    ASSERT_TRUE(runUntil([&] { return !hunter.isHeroStartShot; }, 3.0f));
    // Finishing the throw clears the assignment, and that is what keeps the hunter from throwing
    // again in the next two seconds.
    EXPECT_EQ(hunter.currHeroAtkMonster, nullptr);
    seconds(2.0f);  // no second throw without a new assignment
    EXPECT_FALSE(hunter.isHeroStartShot);
}

// A target or a part that went back to the pool and came out as another animal is not the
// one the hunter was given or the projectile aimed at.
TEST_F(combat, AHunterGivesUpATargetThatWentBackToThePool) {
    idleHuntHeroController& hunter = firstHunter();
    idleHuntMonsterController& target = animal({0, 0, 10});
    engine::GameObject& instance = target.gameObject();
    hunter.currHeroAtkMonster = instance;
    std::erase(manager().currMonsterList, &target);
    pool().despawn(instance);
    const engine::Template& t = *manager().monsterPrefabs[0];
    // The new animal lives at the very address the hunter was given, so comparing addresses cannot
    // tell them apart. The assignment has to notice that the instance went back to the pool in
    // between.
    ASSERT_EQ(&pool().spawn(t, {3, 0, 12}, t.rotation), &instance) << "reused as a new animal";
    frames(1);
    EXPECT_FALSE(hunter.isHeroStartShot) << "no throw at an animal it was never given";
    EXPECT_EQ(hunter.currHeroAtkMonster, nullptr);
}

TEST_F(combat, AFlightWhoseAnimalLeftPlayFliesOnToTheAimedPoint) {
    idleHuntMonsterController& target = animal({0, 0, 10});
    frames(1);  // its parts are listed when it starts
    ASSERT_FALSE(target.bodyHitPosList.empty());
    engine::Transform& part = *target.bodyHitPosList.front();
    Bullets& flight = spear({part.position().x, 1.0f, 30.0f});
    // The speed must be set before startSpearFly, which works out the flight's angle and vertical
    // speed from it.
    flight.speed = 10.0f;
    flight.startSpearFly(part.position(), 1.0f, &part);
    // The aim is about 20 m off at 10 m/s, a flight of some 2 s, so the spear is still in the air
    // after these 5 frames and the 30 that follow.
    frames(5);
    engine::GameObject& instance = target.gameObject();
    std::erase(manager().currMonsterList, &target);
    pool().despawn(instance);
    const engine::Template& t = *manager().monsterPrefabs[0];
    // The reused animal stands at x = 20, well to the side of the flight line, so any homing
    // towards it would show as a drift in x.
    ASSERT_EQ(&pool().spawn(t, {20, 0, 10}, t.rotation), &instance) << "reused as a new animal";
    float x = flight.transform().position().x;
    frames(30);
    EXPECT_NEAR(flight.transform().position().x, x, 0.1f) << "not drawn to the new animal";
    EXPECT_EQ(flight.targetTransform, nullptr);
}

TEST_F(combat, ALevelThreeSpearmanCarriesAThirdOfItsRowTimesTheMultiplier) {
    // In fury the army's throws carry the fury multiplier on top.
    for (bool fury : {false, true}) {
        SCOPED_TRACE(fury ? "in fury" : "out of fury");
        saved().heroAreaList = {{0, 0, 3}};
        scene().applicationPause(true);
        start();
        flyToBattle();
        // Index 2 is the row for level 3. Its attack of 90 is divided by three and doubled by the
        // power multiplier, giving 60; in fury the further 1.5 makes it 90.
        manager().heroArmyConfigs[0].armyAttribs[2].Atk = 90.0f;
        manager().currPowerMultiNum = 2.0f;
        manager().furyArmyPowerMulti = 1.5f;
        manager().isFuryStart = fury;
        manager().currentFuryValue = manager().baseFuryMaxValue;  // a fury that has not drained
        idleHuntMonsterController& target = animal();
        idleHuntHeroController& hunter = firstHunter();
        hunter.currHeroAtkMonster = &target.gameObject();
        ASSERT_TRUE(runUntil([&] { return !manager().spearList.empty(); }, 3.0f));
        EXPECT_FLOAT_EQ(manager().spearList.front()->getComponent<Bullets>()->attrib.currAttack,
                        fury ? 90.0f : 60.0f);
    }
}

TEST_F(combat, TheFlightRisesAHumpAndArrivesWhenTheLineIsCovered) {
    struct flightCase {
        const char* name;
        float speed, distance;
        float verticalSpeed;  // metres per second
        float lowest, highest;  // of the peak, metres above the launch height
    };
    // The homing pull points down at the part while the projectile is above it, so a full
    // hump stays under the 4.9 h² of a flight that moved level.
    const flightCase table[] = {
        {"a full throw", 10.0f, 20.0f, 9.8f, 3.0f, 4.9f},
        {"a slow throw keeps a low hump", 2.0f, 20.0f, 2.94f, 0.3f, 0.5f},
        {"at the slow limit the distance counts", 3.0f, 6.0f, 9.8f, 3.0f, 4.9f},
    };
    for (const flightCase& c : table) {
        SCOPED_TRACE(c.name);
        Bullets& b = spear({-30, 1, 0});
        b.speed = c.speed;
        b.startSpearFly({-30, 1, -c.distance}, 10.0f, nullptr);
        EXPECT_NEAR(b.verticalSpeed, c.verticalSpeed, 1e-4f);
        EXPECT_NEAR(b.angle, std::atan(c.verticalSpeed / c.speed) * 57.29578f, 1e-3f);
        float top = 1.0f, half = c.distance / c.speed * 0.5f;
        // Stops one frame short of arrival, at 119 frames for a 2 s flight, so the peak is sampled
        // while the spear is still flying; the two frames after the loop carry it past the end.
        for (int i = 0; i < int(half * 2.0f * 60.0f) - 1; ++i) {
            frames(1);
            top = std::max(top, b.transform().position().y);
        }
        EXPECT_GE(top - 1.0f, c.lowest);
        EXPECT_LE(top - 1.0f, c.highest);
        frames(2);  // arrived with no part to strike: put away where it was aimed
        EXPECT_FALSE(b.gameObject().activeInHierarchy());
    }
}

// The nose keeps the launch's heading and only pitches, from nose up at the launch to nose down
// on the way in, whichever way the throw goes (straight along an axis, where the turn's
// factors meet zero, or aslant).
TEST_F(combat, TheNoseKeepsItsHeadingAndPitchesDownThroughTheFlight) {
    struct noseCase {
        const char* name;
        engine::Vec3 toTarget;
    };
    // Each offset is 20 m long, the slanted ones included, so at 10 m/s every flight lasts 120
    // frames and the 100 checked below all fall within it.
    const noseCase table[] = {
        {"along +z", {0, 0, 20}},   {"along -z", {0, 0, -20}}, {"along +x", {20, 0, 0}},
        {"aslant back left", {-12, 0, -16}}, {"aslant ahead right", {16, 0, 12}},
    };
    for (const noseCase& c : table) {
        SCOPED_TRACE(c.name);
        engine::Vec3 from{-30, 1, 0};
        Bullets& b = spear(from);
        b.speed = 10.0f;
        b.startSpearFly(from + c.toTarget, 10.0f, nullptr);
        engine::Vec3 heading = glm::normalize(c.toTarget);
        // Above the largest y a unit vector can have, so the first frame's comparison holds.
        float lastRise = 2.0f;
        for (int i = 0; i < 100; ++i) {
            frames(1);
            // The pitch starts at minus the launch angle, which is nose up, and grows steadily
            // with time. Positive pitch points down, hence the minus sign on the expected y.
            float pitch = glm::radians(b.angleSpeed * b.time - b.angle);
            engine::Vec3 nose = b.transform().forward();
            engine::Vec3 expected{heading.x * std::cos(pitch), -std::sin(pitch),
                                  heading.z * std::cos(pitch)};
            ASSERT_NEAR(nose.x, expected.x, 1e-4f) << "frame " << i;
            ASSERT_NEAR(nose.y, expected.y, 1e-4f) << "frame " << i;
            ASSERT_NEAR(nose.z, expected.z, 1e-4f) << "frame " << i;
            EXPECT_LT(nose.y, lastRise) << "frame " << i;
            lastRise = nose.y;
        }
        EXPECT_GT(b.angle, 30.0f);
        EXPECT_LT(lastRise, 0.0f) << "nose down on the way in";
        // After 100 of its 120 frames the spear is still flying, so it is put away by hand before
        // the next case.
        b.autoDisappear();
    }
}

TEST_F(combat, AHitSticksInThePartAndThePartsAnimalGoesIn5Seconds) {
    idleHuntMonsterController& target = animal({0, 0, 10});
    frames(1);  // the animal gathers its parts when it starts
    ASSERT_FALSE(target.bodyHitPosList.empty());
    engine::Transform& part = *target.bodyHitPosList.front();
    Bullets& b = spear(part.position() + engine::Vec3(0, 0, -8));
    b.speed = 20.0f;
    b.startSpearFly(part.position(), 25.0f, &part);
    float before = target.currentHealth;
    ASSERT_TRUE(runUntil([&] { return b.isPitched; }, 2.0f));
    EXPECT_EQ(target.currentHealth, before - 25.0f);
    EXPECT_TRUE(b.transform().parent() != nullptr);
    // With its collider off, a stuck spear cannot strike anything else while the animal carries it
    // about.
    EXPECT_FALSE(b.gameObject().getComponent<engine::BoxCollider>()->enabled());
    // The two waits, 4.9 s and then 0.2 s, bracket the removal at 5 s after the hit.
    seconds(4.9f);
    EXPECT_TRUE(b.gameObject().activeInHierarchy());
    seconds(0.2f);
    EXPECT_FALSE(b.gameObject().activeInHierarchy());
    EXPECT_TRUE(manager().spearList.empty());
}

TEST_F(combat, APerfectShotsHitShowsTheBigNumberAndAMissesTheSmallOne) {
    struct shotCase {
        const char* name;
        bool perfect;
        const engine::Template* number;
    };
    const shotCase table[] = {{"perfect", true, manager().monsterDmgCriticalTxtEffect},
                              {"miss", false, manager().monsterDmgNormalTxtEffect}};
    for (const shotCase& c : table) {
        SCOPED_TRACE(c.name);
        idleHuntMonsterController& target = animal({0, 0, 10});
        frames(1);
        engine::Transform* body = nullptr;
        // A head hit can make a number critical by itself, so the shot goes to a body part, where
        // only the perfect flag decides which number shows.
        for (engine::Transform* part : target.bodyHitPosList)
            if (part->gameObject().compareTag("animalsBody")) body = part;
        ASSERT_NE(body, nullptr);
        Bullets& b = spear(body->position() + engine::Vec3(0, 0, -8));
        b.speed = 20.0f;
        b.startSpearFly(body->position(), 5.0f, body);
        b.isPerfectShot = c.perfect;
        // Numbers from the earlier case may still be on show, so the check is for one more than
        // before the hit.
        int shown = pool().activeCount(*c.number);
        ASSERT_TRUE(runUntil([&] { return b.isPitched; }, 2.0f));
        EXPECT_EQ(pool().activeCount(*c.number), shown + 1);
    }
}

TEST_F(combat, TheGroundAndOtherThingsDoNotStopAFlight) {
    engine::GameObject& ground = scene().create("ground");
    ground.setTag("ground");
    ground.transform().setPosition({20, 0, 0});
    ground.addComponent<engine::BoxCollider>().size = {10, 0.2f, 10};
    ground.addComponent<engine::Rigidbody>();
    Bullets& b = spear({20, 0.05f, -8});
    b.speed = 10.0f;
    b.startSpearFly({20, 0.05f, 8}, 10.0f, nullptr);
    frames(30);
    EXPECT_FALSE(b.isHited);
    EXPECT_FALSE(b.isPitched);
    // Never hitting, it is gone 10 s after it was handed out.
    seconds(9.6f);
    EXPECT_FALSE(b.gameObject().activeInHierarchy());
}

TEST_F(combat, ALaunchAtNoDistanceOrNoSpeedStaysFinite) {
    for (float speed : {0.0f, 10.0f}) {
        Bullets& b = spear({5, 1, 5});
        b.speed = speed;
        // The aim is the launch point itself, so the distance is 0: normalizing the direction
        // would divide by zero, and at speed 0 the flight time would be 0 / 0. One such NaN would
        // stay in the position from then on.
        b.startSpearFly({5, 1, 5}, 10.0f, nullptr);
        frames(3);
        engine::Vec3 p = b.transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_TRUE(std::isfinite(b.angleSpeed));
    }
}

TEST_F(combat, ADamageNumberShowsTwoDecimalsWithGroupedThousands) {
    struct numberCase {
        float value;
        const char* text;
    };
    const numberCase table[] = {{7.0f, "7.00"}, {1234.5f, "1,234.50"}, {1234567.0f, "1,234,567.00"}};
    idleHuntMonsterController& a = animal();
    for (const numberCase& c : table) {
        a.spawnTxtEffect(c.value, 1.0f);
        const engine::Template& t = *manager().monsterDmgNormalTxtEffect;
        EXPECT_GE(pool().activeCount(t), 1);
        bool found = false;
        // spawnTxtEffect gives no handle to its label, so the scene is searched by text. Inactive
        // labels are skipped because a pooled one may still carry an old number.
        for (engine::Component* component : scene().components()) {
            auto* label = dynamic_cast<engine::WorldLabel*>(component);
            if (label && label->isActiveAndEnabled() && label->text == c.text) found = true;
        }
        EXPECT_TRUE(found) << c.text;
        seconds(0.2f);  // apart enough to show as numbers of their own
    }
}

TEST_F(combat, HitsCloseTogetherShowAsOneNumberOfTheirSum) {
    idleHuntMonsterController& a = animal();
    const engine::Template& normal = *manager().monsterDmgNormalTxtEffect;
    const engine::Template& critical = *manager().monsterDmgCriticalTxtEffect;
    a.spawnTxtEffect(10.0f, 1.0f);
    // The first hit is shown at once; these 40 come in the same instant and are held back, adding
    // up to 400. One of them has the multiplier 2, which marks the whole held sum as critical.
    for (int volley = 0; volley < 40; ++volley) a.spawnTxtEffect(10.0f, volley == 3 ? 2.0f : 1.0f);
    EXPECT_EQ(pool().activeCount(normal) + pool().activeCount(critical), 1) << "one number, not 41";
    seconds(0.2f);
    // Now far enough from the last number, this hit is shown together with the held sum, as 400 +
    // 5 in a single label.
    a.spawnTxtEffect(5.0f, 1.0f);
    EXPECT_EQ(pool().activeCount(critical), 1) << "a head hit among them makes the sum critical";
    bool found = false;
    for (engine::Component* component : scene().components()) {
        auto* label = dynamic_cast<engine::WorldLabel*>(component);
        if (label && label->isActiveAndEnabled() && label->text == "405.00") found = true;
    }
    EXPECT_TRUE(found) << "the held 400 and the new 5";
}

// The number's text is two decimals of the exact value, grouped; a value without a point (a
// hit beyond float's range) is shown as it is rather than read past its end.
TEST(groupedTwoDecimals, TwoDecimalsOfTheExactValueGroupedByThousands) {
    struct numberCase {
        float value;
        const char* text;
    };
    // The results follow the float's exact value: 2.675f is slightly below 2.675 and gives 2.67,
    // and 1e12f is really 999,999,995,904. 0.125 is an exact tie and goes to the even digit, 0.12.
    // Negative zero keeps its sign.
    const numberCase table[] = {
        {0.0f, "0.00"},       {-0.0f, "-0.00"},           {0.125f, "0.12"},
        {0.005f, "0.00"},     {2.675f, "2.67"},           {999.995f, "999.99"},
        {-1234.5f, "-1,234.50"}, {123456.789f, "123,456.79"}, {1e12f, "999,999,995,904.00"},
        {INFINITY, "inf"},    {-INFINITY, "-inf"},
    };
    for (const numberCase& c : table) EXPECT_EQ(game::groupedTwoDecimals(c.value), c.text);
}
