// Behaviour trees: named tasks, the leader-follow values, and the agents' attack trees.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/behavior/behavior.h"
#include "engine/core/core.h"
#include "engine/pool/pool.h"

using namespace engine;

namespace {

// The attack tests count attacks per tick, not per second, so this length sets the pace of the
// scene's clock and not the expected counts.
constexpr float kFrame = 1.0f / 60.0f;

// A hunter-like agent that records where it was told to attack.
struct ProbeAgent : Component, AttackAgent {
    // The reach and angle that the cases of AttackTable are worked out against; a new default here
    // changes which of their targets can be hit.
    float distance = 10.0f;
    float angle = 45.0f;
    bool ready = true;
    // One entry per Attack call, so the size counts the attacks and the positions tell which
    // target was picked.
    std::vector<Vec3> attacks;
    std::function<void()> onAttack;

    float AttackDistance() const override { return distance; }
    bool CanAttack() const override { return ready; }
    float AttackAngle() const override { return angle; }
    void Attack(Vec3 targetPosition) override {
        attacks.push_back(targetPosition);
        // The position is stored before the callback runs, so an attack still counts when the
        // callback deactivates this agent's own object.
        if (onAttack) onAttack();
    }
};

// An animal-like target that takes part while enabled.
struct ProbeTarget : Component, DamageableTarget {
    bool alive = true;
    // Sum of the damage received. ProbeAgent::Attack records a position and never calls Damage, so
    // a probe agent's attack leaves this at zero.
    float damage = 0.0f;

    void Damage(float amount) override { damage += amount; }
    bool IsAlive() const override { return alive; }
    // Registration follows the enabled state and ignores `alive`: a dead target stays in the list,
    // and its IsAlive answer is what rules it out.
    void onEnable() override { scene().system<BehaviorTrees>().addTarget(gameObject(), *this); }
    void onDisable() override { scene().system<BehaviorTrees>().removeTarget(*this); }
};

// Counts the steps of its tree.
struct CountingTask : BehaviorTask {
    using BehaviorTask::BehaviorTask;
    int steps = 0;
    void step(BehaviorTree&) override { ++steps; }
};

// GoogleTest builds a new fixture for each test, so targets and running trees registered in one
// scene cannot leak into the next test.
struct BehaviorTest : ::testing::Test {
    Scene scene;

    // An agent at `at` facing +Z, its attack tree enabled or not.
    ProbeAgent& agent(Vec3 at = Vec3(0.0f), bool enabled = true) {
        GameObject& o = scene.create("hunter");
        o.transform().setPosition(at);
        ProbeAgent& probe = o.addComponent<ProbeAgent>();
        BehaviorTree& tree = o.addComponent<BehaviorTree>();
        tree.addTask<AttackTask>("Attack");
        // The switch comes after the task is added, so a disabled agent still carries a complete
        // tree that a later setEnabled(true) can start.
        tree.setEnabled(enabled);
        return probe;
    }
    ProbeTarget& target(Vec3 at, bool alive = true) {
        GameObject& o = scene.create("boar");
        o.transform().setPosition(at);
        ProbeTarget& probe = o.addComponent<ProbeTarget>();
        probe.alive = alive;
        return probe;
    }
};

}  // namespace

// --- The holder and the leader-follow task ---------------------------------------------------

TEST_F(BehaviorTest, TasksAreFoundByNameAndType) {
    BehaviorTree& tree = scene.create("army").addComponent<BehaviorTree>();
    LeaderFollow& follow = tree.addTask<LeaderFollow>("Leader Follow");
    AttackTask& attack = tree.addTask<AttackTask>("Attack");
    EXPECT_EQ(tree.findTask("Leader Follow"), &follow);
    EXPECT_EQ(tree.findTask<LeaderFollow>("Leader Follow"), &follow);
    EXPECT_EQ(tree.findTask<AttackTask>("Attack"), &attack);
    // Name and type must both match: "Attack" exists, but as an AttackTask, so asking for it as a
    // LeaderFollow gives null.
    EXPECT_EQ(tree.findTask<LeaderFollow>("Attack"), nullptr);
    // Names are compared with case: the small f in "follow" is enough to miss.
    EXPECT_EQ(tree.findTask("Leader follow"), nullptr);
    EXPECT_EQ(tree.tasks().size(), 2u);
}

TEST_F(BehaviorTest, TheLeaderFollowTaskHoldsItsLeaderAndAgentsAndEnablesThem) {
    GameObject& army = scene.create("army");
    LeaderFollow& follow = army.addComponent<BehaviorTree>().addTask<LeaderFollow>("Leader Follow");
    EXPECT_EQ(follow.leader, nullptr);
    EXPECT_TRUE(follow.agents.empty());
    GameObject& leader = scene.create("leader");
    ProbeAgent& left = agent({-1, 0, 0}, false);
    ProbeAgent& right = agent({1, 0, 0}, false);
    follow.leader = &leader;
    follow.agents = {&left.gameObject(), &right.gameObject()};
    // Both agents could hit this target at once: it is about 5.1 m from each and about 11 degrees
    // off their forward axis. Only their disabled trees hold them back in the first tick.
    target({0, 0, 5});

    scene.tick(kFrame);
    EXPECT_TRUE(left.attacks.empty());  // agent trees wait to be enabled

    // What the game does to start the army: find the task, enable every agent's own tree.
    auto* found = army.getComponent<BehaviorTree>()->findTask<LeaderFollow>("Leader Follow");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->leader, &leader);
    for (GameObject* a : found->agents) a->getComponent<BehaviorTree>()->setEnabled(true);
    scene.tick(kFrame);
    EXPECT_EQ(left.attacks.size(), 1u);
    EXPECT_EQ(right.attacks.size(), 1u);
    EXPECT_EQ(scene.system<BehaviorTrees>().runningCount(), 3u);  // with the army's own tree
}

// --- The attack tree -------------------------------------------------------------------------

struct AttackCase {
    const char* name;
    std::vector<Vec3> targets;
    // Must be as long as `targets`, since the test reads both lists with the same index.
    std::vector<bool> alive;  // per target
    bool ready;
    std::optional<size_t> attacked;  // index of the target attacked, or none
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages in place
// of the raw bytes of the struct.
void PrintTo(const AttackCase& c, std::ostream* out) {
    *out << c.name;
}

class AttackTable : public BehaviorTest, public ::testing::WithParamInterface<AttackCase> {};

// The agent stands at the origin facing +Z, reaching 10 m within 45 degrees of its forward axis.
TEST_P(AttackTable, AttacksTheNearestLiveTargetInRangeAndAngle) {
    const AttackCase& c = GetParam();
    ProbeAgent& hunter = agent();
    hunter.ready = c.ready;
    // Targets are registered in list order, which the tie case relies on: at equal distance the
    // lower index is expected to win.
    for (size_t i = 0; i < c.targets.size(); ++i) target(c.targets[i], c.alive[i]);
    scene.tick(kFrame);
    if (!c.attacked) {
        EXPECT_TRUE(hunter.attacks.empty());
        return;
    }
    // Stops the test here if nothing was attacked, since the next line reads the first element.
    ASSERT_EQ(hunter.attacks.size(), 1u);
    EXPECT_EQ(hunter.attacks[0], c.targets[*c.attacked]);
}

// Distances are in three dimensions: (0, 8, 8) is only 8 m ahead but 11.3 m away, so it is out of
// reach. (5, 0, 4) lies 51.3 degrees to the side and is refused, (4, 0, 5) lies 38.7 degrees and
// is hit. (3, 0, 0.5) is the nearer of its pair but 80.5 degrees off, so the one 9 m ahead is
// taken. The two tied targets are both 6.3 m away. A target straight above has no sideways
// direction and is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttackTable,
    ::testing::Values(
        AttackCase{"nearestOfTwo", {{0, 0, 8}, {1, 0, 4}}, {true, true}, true, 1},
        AttackCase{"deadNearerOneSkipped", {{0, 0, 8}, {0, 0, 4}}, {true, false}, true, 0},
        AttackCase{"allDead", {{0, 0, 4}}, {false}, true, std::nullopt},
        AttackCase{"outOfRange", {{0, 0, 10.5f}}, {true}, true, std::nullopt},
        AttackCase{"exactlyAtRange", {{0, 0, 10}}, {true}, true, 0},
        AttackCase{"heightCountsForRange", {{0, 8, 8}}, {true}, true, std::nullopt},
        AttackCase{"behind", {{0, 0, -3}}, {true}, true, std::nullopt},
        AttackCase{"outsideTheAngle", {{5, 0, 4}}, {true}, true, std::nullopt},
        AttackCase{"insideTheAngle", {{4, 0, 5}}, {true}, true, 0},
        AttackCase{"nearerOneOutsideTheAngle", {{3, 0, 0.5f}, {0, 0, 9}}, {true, true}, true, 1},
        AttackCase{"straightAboveCountsAsAhead", {{0, 3, 0}}, {true}, true, 0},
        AttackCase{"tieGoesToTheFirstRegistered", {{2, 0, 6}, {-2, 0, 6}}, {true, true}, true, 0},
        AttackCase{"cannotAttackNow", {{0, 0, 4}}, {true}, false, std::nullopt},
        AttackCase{"noTargets", {}, {}, true, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BehaviorTest, TheAgentsFacingTurnsItsAttackAngle) {
    ProbeAgent& hunter = agent();
    hunter.transform().setEulerAngles({0, 180, 0});  // now facing -Z
    target({0, 0, 4});
    scene.tick(kFrame);
    EXPECT_TRUE(hunter.attacks.empty());
    // The first target stays registered at the same distance of 4 m, so only the facing can decide
    // between the two.
    target({0, 0, -4});
    scene.tick(kFrame);
    ASSERT_EQ(hunter.attacks.size(), 1u);
    EXPECT_EQ(hunter.attacks[0], Vec3(0, 0, -4));
}

TEST_F(BehaviorTest, AnAgentAttacksEveryStepItCanUntilItsTargetDies) {
    ProbeAgent& hunter = agent();
    ProbeTarget& boar = target({0, 0, 4});
    scene.tick(kFrame);
    scene.tick(kFrame);
    EXPECT_EQ(hunter.attacks.size(), 2u);
    // The boar is still registered and in reach; only its IsAlive answer changes, and the count
    // must stay at two.
    boar.alive = false;
    scene.tick(kFrame);
    EXPECT_EQ(hunter.attacks.size(), 2u);
}

TEST_F(BehaviorTest, TargetsThatLeaveOrAreRetiredAreNotAttacked) {
    ProbeAgent& hunter = agent();
    Pool& pool = scene.system<Pool>();
    // The template's setup function gives the pooled boar its ProbeTarget, so it registers itself
    // like the boars made by target().
    const Template& boar =
        pool.add({"boar", {}, Vec3(1.0f), [](GameObject& o) { o.addComponent<ProbeTarget>(); }});
    GameObject& pooled = pool.spawn(boar, {0, 0, 3}, Quat(1, 0, 0, 0));
    ProbeTarget& hidden = target({0, 0, 4});
    ProbeTarget& destroyed = target({0, 0, 5});
    // Three ways to leave the game: back to the pool, deactivated, and destroyed. Each has to take
    // the target off the list.
    pool.despawn(pooled);
    hidden.gameObject().setActive(false);
    scene.destroy(destroyed.gameObject());
    scene.tick(kFrame);  // the destroyed one goes at the end of this frame
    // The destroyed target may still be attacked in the tick above, so those attacks are dropped
    // and only the next tick is judged.
    hunter.attacks.clear();
    scene.tick(kFrame);
    EXPECT_TRUE(hunter.attacks.empty());
    EXPECT_TRUE(scene.system<BehaviorTrees>().targets().empty());
}

TEST_F(BehaviorTest, DisabledTreesAndInactiveAgentsDoNothing) {
    ProbeAgent& off = agent({0, 0, 0}, false);
    ProbeAgent& hidden = agent();
    hidden.gameObject().setActive(false);
    // In reach of both agents, so the disabled tree and the inactive object are the only reasons
    // for them to stay idle.
    target({0, 0, 4});
    scene.tick(kFrame);
    EXPECT_TRUE(off.attacks.empty());
    EXPECT_TRUE(hidden.attacks.empty());
    EXPECT_EQ(scene.system<BehaviorTrees>().runningCount(), 0u);
}

TEST_F(BehaviorTest, AnAttackMayDespawnTheAgentsThatComeAfterIt) {
    // The three agents step in the order they are made here, which lets the first one's attack
    // reach a tree that has not had its turn yet.
    ProbeAgent& first = agent();
    ProbeAgent& second = agent();
    ProbeAgent& third = agent();
    auto& after = first.gameObject().getComponent<BehaviorTree>()->addTask<CountingTask>("after");
    // Runs inside the first agent's step, while the system is still going through its trees.
    // Taking out the current tree and the next one must not make it skip the third.
    first.onAttack = [&] {
        first.gameObject().setActive(false);
        second.gameObject().setActive(false);
    };
    target({0, 0, 4});
    scene.tick(kFrame);
    EXPECT_EQ(first.attacks.size(), 1u);
    EXPECT_TRUE(second.attacks.empty());
    EXPECT_EQ(third.attacks.size(), 1u);
    EXPECT_EQ(after.steps, 0);  // the rest of a tree whose object went waits too
    // Only the third agent's tree is left, as the other two objects are now inactive.
    EXPECT_EQ(scene.system<BehaviorTrees>().runningCount(), 1u);
}

TEST_F(BehaviorTest, ATargetOnAnInactiveObjectIsSkippedEvenWhileRegistered) {
    // Not a Component, so no onEnable or onDisable keeps its registration in step with the
    // boulder. The system itself has to look at whether the object is active.
    struct Rock : DamageableTarget {
        void Damage(float) override {}
        bool IsAlive() const override { return true; }
    } rock;
    GameObject& boulder = scene.create("boulder");
    boulder.transform().setPosition({0, 0, 4});
    scene.system<BehaviorTrees>().addTarget(boulder, rock);
    scene.system<BehaviorTrees>().addTarget(boulder, rock);  // once only
    boulder.setActive(false);
    ProbeAgent& hunter = agent();
    scene.tick(kFrame);
    EXPECT_TRUE(hunter.attacks.empty());
    boulder.setActive(true);
    scene.tick(kFrame);
    EXPECT_EQ(hunter.attacks.size(), 1u);
    // Still one entry after the two addTarget calls, and deactivating the boulder did not remove
    // it.
    EXPECT_EQ(scene.system<BehaviorTrees>().targets().size(), 1u);
    scene.destroy(boulder);  // retired: it leaves though it never removed itself
    scene.tick(kFrame);
    EXPECT_TRUE(scene.system<BehaviorTrees>().targets().empty());
}

TEST_F(BehaviorTest, AnAttackTreeWithoutAnAgentDoesNothing) {
    BehaviorTree& tree = scene.create("stray").addComponent<BehaviorTree>();
    tree.addTask<AttackTask>("Attack");
    ProbeTarget& boar = target({0, 0, 1});
    scene.tick(kFrame);
    scene.tick(kFrame);
    EXPECT_FLOAT_EQ(boar.damage, 0.0f);
    // The tree counts as running even with no agent beside it; its attack task simply finds
    // nothing to do.
    EXPECT_EQ(scene.system<BehaviorTrees>().runningCount(), 1u);
}
