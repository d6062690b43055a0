// The chasing animals: their life, flee and bite, the chase itself, and chasing waves from data.
#include "engine/anim/animator.h"
#include "engine/tween/tween.h"
#include "game/actors/heroController.h"
#include "game/actors/monsterController.h"
#include "game_test_support.h"

using namespace gametest;
using game::monsterController;

namespace {

class chase : public gameFixture {
protected:
    void SetUp() override {
        // One boar, late enough that none has appeared while the tests look, and no chaser of
        // the data's own.
        setFirstWave({{ENEMY_TYPE::BOAR, 50.0f, false}});
        data.levelConfigs[0].subLevelConfigs[0].chaseEnemyConfigs.clear();
    }
    game::heroController& hero() { return *manager().currHero; }
    engine::Vec3 leaderAt() { return hero().transform().position(); }
    // A wolf that chases, standing at `at` and listed as live.
    monsterController& wolfAt(engine::Vec3 at) {
        const engine::Template& wolf = *manager().chaseMonsterPrefabs[size_t(ENEMY_TYPE::WOLF)];
        engine::GameObject& o = scene().system<engine::Pool>().spawn(wolf, at, wolf.rotation);
        auto* chaser = o.getComponent<monsterController>();
        manager().currChaseMonsterList.push_back(chaser);
        return *chaser;
    }
    float distanceToLeader(const monsterController& c) {
        return glm::distance(c.transform().position(), leaderAt());
    }
    int tweensOn(monsterController& c) {
        return scene().system<engine::Tweens>().kill(c.transform());
    }
};

}  // namespace

// A hit takes life and fills the fury gauge by the whole damage; a surviving animal runs off, a
// dead one falls once and a corpse takes no more; out of spears a surviving animal loses the
// battle, unless fury throws for the leader.
TEST_F(chase, AHitTakesLifeFillsFuryAndEitherSendsItOffOrKillsIt) {
    struct hitCase {
        const char* name;
        float damage;
        int spears;
        bool fury;
        float lifeAfter, furyAfter;
        bool fleeing, dead, lost;
    };
    const hitCase table[] = {
        {"a hit it survives", 30.0f, 8, false, 60.0f, 30.0f, true, false, false},
        {"more damage than life", 500.0f, 8, false, 0.0f, 500.0f, false, true, false},
        {"in fury nothing fills the gauge", 30.0f, 8, true, 60.0f, 0.0f, true, false, false},
        {"no spear left against a living one", 30.0f, 0, false, 60.0f, 30.0f, true, false, true},
        {"no spear left, but fury throws", 30.0f, 0, true, 60.0f, 0.0f, true, false, false},
        {"no spear left, and it dies", 500.0f, 0, false, 0.0f, 500.0f, false, true, false},
    };
    for (const hitCase& c : table) {
        SCOPED_TRACE(c.name);
        start();
        flyToBattle();
        manager().isFuryStart = c.fury;
        manager().currentFuryValue = 0.0f;
        hero().attrib.currSpearNum = c.spears;
        monsterController& wolf = wolfAt({0.0f, 0.0f, 10.0f});
        wolf.attrib.MaxLife = wolf.attrib.currLife = 90.0f;
        wolf.reduceMonsterLife(c.damage);
        EXPECT_EQ(wolf.attrib.currLife, c.lifeAfter);
        EXPECT_EQ(manager().currentFuryValue, c.furyAfter);
        EXPECT_EQ(wolf.isFleeing, c.fleeing);
        EXPECT_EQ(wolf.isFleedWait, c.fleeing);
        EXPECT_EQ(wolf.animator->getBool("isDead"), c.dead);
        EXPECT_EQ(manager().currChaseMonsterList.empty(), c.dead);
        EXPECT_EQ(manager().isWaitingForResult, c.lost);
        EXPECT_FALSE(manager().currLevelSucceed);  // a pending boar keeps the battle going
        if (c.dead) {
            wolf.reduceMonsterLife(c.damage);
            EXPECT_EQ(manager().currentFuryValue, c.furyAfter) << "a corpse takes no hit";
        }
    }
}

// The bite lands in reach of the leader's place, exactly at the edge too, and never on a dead
// leader.
TEST_F(chase, TheBiteLandsOnlyInReachAndOnALivingLeader) {
    struct biteCase {
        float beyondReach;  // metres past the bite's reach
        float leaderLife;
        float lifeAfter;
    };
    const biteCase table[] = {{0.0f, 100.0f, 88.0f}, {-1.0f, 100.0f, 88.0f},
                              {0.01f, 100.0f, 100.0f}, {0.0f, 0.0f, 0.0f}};
    for (const biteCase& c : table) {
        SCOPED_TRACE(c.beyondReach);
        start();
        flyToBattle();
        monsterController& wolf = wolfAt({0.0f, 0.0f, 0.0f});
        wolf.attrib.atk = 12.0f;
        hero().attrib.currLife = c.leaderLife;
        wolf.preHeroPos = wolf.transform().position() +
                          engine::Vec3(0.0f, 0.0f, wolf.attrib.minAtkDistance + c.beyondReach);
        wolf.attackHero();
        EXPECT_NEAR(hero().attrib.currLife, c.lifeAfter, 1e-4f);
    }
}

TEST_F(chase, AFleeStartsNothingWhileASwerveRuns) {
    start();
    flyToBattle();
    monsterController& wolf = wolfAt({0.0f, 0.0f, 10.0f});
    ASSERT_TRUE(wolf.attrib.isCanTurn);
    tweensOn(wolf);
    wolf.attrib.isTurning = true;
    wolf.startFleeHero(5.0f);
    EXPECT_EQ(tweensOn(wolf), 0);
    wolf.attrib.isTurning = false;
    wolf.startFleeHero(5.0f);
    EXPECT_EQ(tweensOn(wolf), 2) << "a move and a turn";
}

// Left alone, a wolf runs up to the leader, stops short of it and bites until it is dead; a
// hit sends it away for its flee time, and then it comes back.
TEST_F(chase, AWolfRunsAtTheLeaderBitesAndRunsOffWhenHit) {
    start();
    flyToBattle();
    monsterController& wolf = wolfAt(leaderAt() + engine::Vec3(2.0f, 0.0f, -25.0f));
    float reach = wolf.attrib.minAtkDistance;
    ASSERT_TRUE(runUntil([&] { return hero().attrib.currLife < hero().attrib.MaxLife; }, 12.0f));
    EXPECT_LE(distanceToLeader(wolf), reach);
    EXPECT_GT(distanceToLeader(wolf), 0.5f * reach) << "it stands beside the leader, not in it";

    wolf.reduceMonsterLife(1.0f);
    seconds(wolf.fleeTime);
    EXPECT_GT(distanceToLeader(wolf), 3.0f * reach);
    float life = hero().attrib.currLife;
    seconds(1.0f);
    EXPECT_EQ(hero().attrib.currLife, life) << "no bite from afar";

    ASSERT_TRUE(runUntil([&] { return hero().attrib.currLife == 0.0f; }, 30.0f));
    EXPECT_TRUE(manager().isWaitingForResult);
    EXPECT_FALSE(manager().currLevelSucceed);
}

// The battle waits for its chasers: the last boar's death does not win while a wolf lives,
// the wolf's does; a revive sends in again the wolves the result took off the field.
TEST_F(chase, ChasersFromTheDataCountTowardTheBattlesEnd) {
    setFirstWave({{ENEMY_TYPE::BOAR, 1.0f, false}});
    data.levelConfigs[0].subLevelConfigs[0].chaseEnemyConfigs = {{ENEMY_TYPE::WOLF, 1.0f, false}};
    start();
    EXPECT_EQ(timers(), 2);
    flyToBattle();
    ASSERT_TRUE(runUntil([&] { return manager().currChaseMonsterList.size() == 1; }, 2.0f));
    ASSERT_EQ(manager().currMonsterList.size(), 1u);
    frames(1);  // the fired timers leave the service
    manager().currMonsterList.front()->Damage(1e6f);
    frames(2);
    EXPECT_FALSE(manager().isWaitingForResult);

    hero().reduceHeroLife(1e6f);
    seconds(1.2f);
    EXPECT_TRUE(manager().currChaseMonsterList.empty()) << "the result took it off the field";
    call("reviveHero");
    ASSERT_TRUE(runUntil([&] { return manager().currChaseMonsterList.size() == 1; }, 2.0f));
    EXPECT_FALSE(manager().isWaitingForResult);
    frames(1);
    manager().currChaseMonsterList.front()->reduceMonsterLife(1e6f);
    EXPECT_TRUE(manager().isWaitingForResult);
    EXPECT_TRUE(manager().currLevelSucceed);
}

// A chaser leaving the field takes none of the spears stuck in it along: they go back to the
// pool and out of the manager's list with it.
TEST_F(chase, SpearsStuckInAChaserLeaveWithIt) {
    start();
    flyToBattle();
    monsterController& wolf = wolfAt({0.0f, 0.0f, 10.0f});
    const engine::Template& spear = *hero().spearPrefab;
    engine::GameObject& stuck =
        scene().system<engine::Pool>().spawn(spear, wolf.transform().position(), spear.rotation);
    stuck.transform().setParent(&wolf.transform(), true);
    manager().spearList.push_back(&stuck);
    scene().system<engine::Pool>().despawn(wolf.gameObject());
    EXPECT_TRUE(manager().spearList.empty());
    EXPECT_FALSE(stuck.activeSelf());
}
