// Waves: when and where animals appear, bosses, the end-of-wave test, and the run to the barrier.
#include <set>
#include <tuple>

#include "engine/nav/nav_agent.h"
#include "engine/ui/ui.h"
#include "game/actors/idleHuntMonsterController.h"
#include "game_test_support.h"

using namespace gametest;
using game::idleHuntMonsterController;

namespace {

// Scripts a first wave, flies the camera to the battle and steps game time, then reads the
// manager's list of living animals. Each test edits the data before start(), and delays are chosen
// so that a short wait such as 0.6 s lands just past a 0.5 s spawn.
class waves : public gameFixture {
protected:
    // The manager's own list, not a copy: clearing it in a test takes the animals out of the
    // manager's count.
    std::vector<idleHuntMonsterController*>& animals() { return manager().currMonsterList; }
    engine::Vec3 spawnPoint(int n) { return data.spawnPoints[size_t(n - 1)]; }
};

}  // namespace

TEST_F(waves, AllEntriesAtOneDelayAppearInOneFrameAtChangingPoints) {
    std::vector<enemy> wave(6, enemy{ENEMY_TYPE::BOAR, 2.0f, false});
    setFirstWave(wave);
    start();
    flyToBattle();
    // Stops 0.1 s short of the shared 2 s delay, so an animal that came early would be seen here.
    seconds(1.9f);
    EXPECT_EQ(animals().size(), 0u);
    EXPECT_TRUE(runUntil([&] { return !animals().empty(); }, 0.5f));
    // The wait ends on the first frame with any animal, so a wave spread over several frames would
    // show fewer than six.
    ASSERT_EQ(animals().size(), 6u);  // all in the same frame
    // Only neighbours are compared: six animals on three points have to reuse some.
    for (size_t i = 1; i < animals().size(); ++i)
        EXPECT_NE(animals()[i]->oriBurnPos, animals()[i - 1]->oriBurnPos) << i;
}

TEST_F(waves, ConsecutiveAnimalsNeverShareASpawnPoint) {
    std::vector<enemy> wave;
    // Delays run from 0.5 s to 4.4 s in steps of 0.1 s, so all forty are out after the 5 s below.
    for (int i = 0; i < 40; ++i) wave.push_back({ENEMY_TYPE::WOLF, 0.5f + 0.1f * float(i), false});
    setFirstWave(wave);
    // The choice of points depends on the seed, so the rule is tried on several, each in a freshly
    // started game.
    for (uint32_t seed : {1u, 7u, 12345u}) {
        start(seed);
        flyToBattle();
        seconds(5.0f);
        ASSERT_EQ(animals().size(), 40u);
        std::set<std::tuple<float, float, float>> used;
        for (size_t i = 0; i < animals().size(); ++i) {
            engine::Vec3 at = animals()[i]->oriBurnPos;
            used.insert({at.x, at.y, at.z});
            if (i > 0) {
                EXPECT_NE(at, animals()[i - 1]->oriBurnPos) << "seed " << seed << ", animal " << i;
            }
        }
        // Positions are compared exactly, so an animal placed even slightly off its point would
        // count as a fourth one.
        EXPECT_EQ(used.size(), 3u) << "all three points are used";
    }
}

TEST_F(waves, DelaysCountFromTheEndOfTheFlight) {
    data.camera.flightTime = 3.0f;
    setFirstWave({{ENEMY_TYPE::BOAR, 1.0f, false}});
    start();
    float flightStart = now();
    float fight = flyToBattle();
    EXPECT_NEAR(fight - flightStart, 3.0f, 0.05f);
    EXPECT_TRUE(runUntil([&] { return !animals().empty(); }, 2.0f));
    // Counted from the start of the 3 s flight, the 1 s delay would have run out before landing
    // and this difference would be near 0. The tolerance leaves room for whole frames.
    EXPECT_NEAR(now() - fight, 1.0f, 0.05f);
}

TEST_F(waves, BossesAreMarkedByTheirOwnFlagInEitherList) {
    struct bossCase {
        const char* name;
        bool inBossList;
        bool isBoss;
    };
    // Crosses list and flag, so the two mixed rows fail if being in a list decides who is a boss.
    const bossCase table[] = {
        {"boss in enemyConfigs", false, true},
        {"normal in enemyConfigs", false, false},
        {"boss in bossEnemyConfigs", true, true},
        {"normal in bossEnemyConfigs", true, false},
    };
    const game::animalKind& bear = data.animals[size_t(ENEMY_TYPE::BEAR)];
    for (const bossCase& c : table) {
        SCOPED_TRACE(c.name);
        enemy entry{ENEMY_TYPE::BEAR, 0.5f, c.isBoss};
        if (c.inBossList) {
            setFirstWave({}, {entry});
        } else {
            setFirstWave({entry});
        }
        start();
        flyToBattle();
        seconds(0.6f);
        ASSERT_EQ(animals().size(), 1u);
        idleHuntMonsterController& animal = *animals()[0];
        // A boss is 1.3 times the size, moves at 0.75 of the speed and starts with twice the
        // health; an ordinary animal keeps the plain figures of its kind.
        float factor = c.isBoss ? 1.3f : 1.0f;
        EXPECT_EQ(animal.isBoss, c.isBoss);
        EXPECT_FLOAT_EQ(animal.transform().localScale().x, bear.scale * factor);
        EXPECT_FLOAT_EQ(animal.navMeshAgent->speed, bear.speed * (c.isBoss ? 0.75f : 1.0f));
        EXPECT_FLOAT_EQ(animal.currentHealth, bear.startHealth * (c.isBoss ? 2.0f : 1.0f));
        EXPECT_EQ(animal.boosCrown->activeSelf(), c.isBoss);
        EXPECT_EQ(ui().gamestateGrp->transform().find("bossInfor")->gameObject().activeSelf(),
                  c.isBoss);
    }
}

TEST_F(waves, ALevelsHealthScaleMultipliesItsAnimalsAndTheirBarsStartFull) {
    const game::animalKind& bear = data.animals[size_t(ENEMY_TYPE::BEAR)];
    data.levelConfigs[0].healthScale = 2.5f;
    setFirstWave({{ENEMY_TYPE::BEAR, 0.5f, false}, {ENEMY_TYPE::BEAR, 0.5f, true}});
    start();
    flyToBattle();
    seconds(0.6f);
    ASSERT_EQ(animals().size(), 2u);
    for (idleHuntMonsterController* animal : animals()) {
        EXPECT_FLOAT_EQ(animal->startHealth, bear.startHealth * 2.5f);
        // The level's scale goes into startHealth, while the boss's doubling shows only in
        // currentHealth. With a kind's health of 100, both animals have a startHealth of 250, but
        // the boss begins at 500 and the other at 250.
        EXPECT_FLOAT_EQ(animal->currentHealth, bear.startHealth * 2.5f * (animal->isBoss ? 2.0f : 1.0f));
    }
}

TEST_F(waves, ABossBackFromThePoolIsAnOrdinaryAnimal) {
    setFirstWave({{ENEMY_TYPE::TIGER, 0.5f, true}});
    start();
    flyToBattle();
    seconds(0.6f);
    manager().showLevelResult(false);
    seconds(1.1f);  // the result sends it back to the pool
    // Kind and delay stay the same and only the flag changes, so any crown, size, speed or health
    // of a boss seen below was left over from its earlier life. The running manager's own configs
    // are edited, as the game has already started.
    manager().levelConfigs[0].subLevelConfigs[0].enemyConfigs = {{ENEMY_TYPE::TIGER, 0.5f, false}};
    call("restartLevel");
    // No flight is waited for after a restart: the 0.5 s delay is already running.
    seconds(0.6f);
    ASSERT_EQ(animals().size(), 1u);
    const game::animalKind& tiger = data.animals[size_t(ENEMY_TYPE::TIGER)];
    EXPECT_FALSE(animals()[0]->isBoss);
    EXPECT_FALSE(animals()[0]->boosCrown->activeSelf());
    EXPECT_FLOAT_EQ(animals()[0]->navMeshAgent->speed, tiger.speed);
    EXPECT_FLOAT_EQ(animals()[0]->transform().localScale().x, tiger.scale);
    EXPECT_FLOAT_EQ(animals()[0]->currentHealth, tiger.startHealth);
}

TEST_F(waves, TheWaveIsOverOnlyWhenEveryAnimalHasComeAndGone) {
    setFirstWave({{ENEMY_TYPE::BOAR, 0.5f, false}, {ENEMY_TYPE::BOAR, 5.0f, false}});
    start();
    flyToBattle();
    seconds(1.0f);
    ASSERT_EQ(animals().size(), 1u);
    // Emptying the list stands in for a kill, so the verdict rests on the entries still to spawn.
    animals().clear();                               // the first one is dead
    EXPECT_FALSE(manager().judgeAllMonsterDeath());  // one is still to come
    // Brings the fight to about 5.5 s, past the second boar's 5 s delay.
    seconds(4.5f);
    ASSERT_EQ(animals().size(), 1u);
    EXPECT_FALSE(manager().judgeAllMonsterDeath());  // the last one is alive
    animals().clear();
    EXPECT_TRUE(manager().judgeAllMonsterDeath());
    EXPECT_FALSE(manager().judgeAllHeroDeath());  // the starting hunter stands on area 0
    manager().currHeroList.clear();
    EXPECT_TRUE(manager().judgeAllHeroDeath());
}

TEST_F(waves, TheWaveBarShowsEveryAnimalOnceItIsOut) {
    setFirstWave({{ENEMY_TYPE::BOAR, 1.0f, false},
                  {ENEMY_TYPE::BOAR, 2.0f, false},
                  {ENEMY_TYPE::BOAR, 3.0f, false}});
    start();
    flyToBattle();
    auto* bar = ui().gamestateGrp->transform().find("progressGrp/progrssBg")
                    ->gameObject().getComponent<engine::Bar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->value, 0.0f);
    for (size_t out = 1; out <= 3; ++out) {
        ASSERT_TRUE(runUntil([&] { return animals().size() == out; }, 2.0f)) << out;
        // The bar follows animals that have appeared, not those killed: 1/3, 2/3, then full while
        // all three still live.
        EXPECT_FLOAT_EQ(bar->value, float(out) / 3.0f) << out << " of 3 out";
    }
}

TEST_F(waves, AnimalsRunTheirLaneToTheBarrierAndStrikeThere) {
    setFirstWave({{ENEMY_TYPE::BOAR, 0.5f, false}});
    start();
    flyToBattle();
    seconds(0.6f);
    ASSERT_EQ(animals().size(), 1u);
    idleHuntMonsterController& boar = *animals()[0];
    engine::Vec3 from = boar.transform().position();
    seconds(3.0f);
    engine::Vec3 mid = boar.transform().position();
    // Exact equality holds only if the run never changes x at all, so any sideways steering fails
    // here.
    EXPECT_FLOAT_EQ(mid.x, from.x);   // its own lane
    EXPECT_GT(mid.z, from.z + 5.0f);  // toward the barrier at +z
    EXPECT_FALSE(manager().isWaitingForResult);
    ASSERT_TRUE(runUntil([&] { return manager().isWaitingForResult; }, 30.0f));
    // Sent to the line, it stops with its snout at the palisade, never past it.
    EXPECT_FLOAT_EQ(boar.currDestinationPos.z, data.mapCenter.z);
    EXPECT_LE(boar.transform().position().z, data.mapCenter.z);
    EXPECT_GT(boar.transform().position().z, data.mapCenter.z - 1.5f);
    EXPECT_FALSE(manager().currLevelSucceed);
    // The flag is raised first and the menu opens later, hence the wait of just over a second.
    seconds(1.1f);
    EXPECT_TRUE(ui().resultMenu->activeSelf());
}

TEST_F(waves, FirstWaveOfTheBuiltInDataIsThreeBoars) {
    start();
    float fight = flyToBattle();
    std::vector<float> appeared;
    // Goes frame by frame to time each arrival. One frame adds at most one entry, so two boars
    // arriving together would leave the list short; the 20 s limit then ends the loop and the size
    // check fails.
    while (appeared.size() < 3 && now() - fight < 20.0f) {
        size_t before = animals().size();
        frames(1);
        if (animals().size() > before) appeared.push_back(now() - fight);
    }
    ASSERT_EQ(appeared.size(), 3u);
    const auto& wave = data.levelConfigs[0].subLevelConfigs[0].enemyConfigs;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(animals()[i]->enemyType, ENEMY_TYPE::BOAR);
        // Pairs the i-th arrival with the i-th entry, which needs the built-in wave to be listed
        // in order of delay.
        EXPECT_NEAR(appeared[i], wave[i].spawnTimeDelay, 0.05f);
    }
}
