// Animation state machines: transitions, events, speed, pooled reuse and the scene step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/pool/pool.h"

using namespace engine;

namespace {

// Eight steps make the one-second states and four make one pass of "run", and the step counts in
// the tests below rest on that.
constexpr float kStep = 0.125f;  // exact in binary, so state ends land on a step

// A hunter-like machine. Lengths in seconds.
std::shared_ptr<const AnimatorDefinition> hunterMachine() {
    auto d = std::make_shared<AnimatorDefinition>();
    // The first state added becomes the default, so an animator made from this machine stands in
    // "idle" until something moves it.
    d->addState("idle", 1.0f, true);
    d->addState("attack", 1.0f, false);
    d->addState("run", 0.5f, true);
    d->addState("cheer", 1.0f, true);
    d->addState("die", 1.5f, false);
    d->addBool("attackThrow");
    d->addBool("forwardRun");
    d->addBool("victory");
    d->addBool("dead");
    // Order matters among the any-state transitions: with both "dead" and "victory" set, "die"
    // wins because it was added before "cheer".
    d->addAnyStateTransition("die", {{"dead", true}});
    d->addAnyStateTransition("cheer", {{"victory", true}});
    // Asking for "attackThrow" to be false keeps this way out shut when both bools are set, so
    // that idle goes to "attack" although the run transition was added first.
    d->addTransition("idle", "run", {{"forwardRun", true}, {"attackThrow", false}});
    d->addTransition("idle", "attack", {{"attackThrow", true}});
    // The trailing true makes this an after-end transition: besides its condition it waits until
    // the state has played its full length. Without it a throw would be cut off as soon as the
    // bool is false.
    d->addTransition("attack", "idle", {{"attackThrow", false}}, true);
    d->addTransition("run", "idle", {{"forwardRun", false}});
    // "cheer" loops and so has no final end; here the after-end flag means that at least one whole
    // cycle has been played.
    d->addTransition("cheer", "idle", {{"victory", false}}, true);
    d->addEvent("idle", 0.0f, "idleStart");
    d->addEvent("attack", 0.0f, "throwStart");
    d->addEvent("attack", 0.4f, "release");
    d->addEvent("attack", 0.6f, "follow");
    // Set exactly at the state's length, this event checks that the end itself still counts as
    // passed when time is clamped there.
    d->addEvent("attack", 1.0f, "end");
    d->addEvent("run", 0.0f, "foot");
    // Event times are seconds into a cycle, not fractions of it: 0.25 is halfway through the 0.5 s
    // loop, and the event comes round again at 0.75, 1.25 and so on.
    d->addEvent("run", 0.25f, "otherFoot");
    d->addEvent("die", 0.0f, "fall");
    return d;
}

// Holds one scene, one shared machine definition and one log. The animators get the same const
// definition and keep their own state, time and bools. The log doesn't say which animator fired,
// so tests that compare it should work with one recorded animator at a time.
struct AnimTest : ::testing::Test {
    Scene scene;
    std::shared_ptr<const AnimatorDefinition> machine = hunterMachine();
    std::vector<std::string> fired;

    Animator& make(const char* name = "hunter") {
        Animator& a = scene.create(name).addComponent<Animator>(machine);
        record(a);
        return a;
    }
    // Every event of the machine appends its name to `fired`.
    void record(Animator& a) {
        // The lambda copies the name, because the loop's reference is gone by the time the event
        // fires. Binding an event again replaces the callback, so a test that binds its own has to
        // push the name itself if it wants it logged.
        for (const std::string& event : machine->eventNames())
            a.bindEvent(event, [this, event] { fired.push_back(event); });
    }
};

using Names = std::vector<std::string>;

}  // namespace

// --- Transitions -----------------------------------------------------------------------------

struct TransitionCase {
    const char* name;
    const char* from;  // played, then stepped once, before the bools are set
    std::vector<std::string> trueBools;
    // Steps taken after the bools are set. A step first looks for a way out of the current state
    // and then moves time on in whichever state it ended up in, so a state entered during a step
    // already stands at kStep when that step is over.
    int steps;
    const char* expected;
    float expectedTime;  // seconds into the expected state; negative: not checked
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Without it a failing case would be printed as raw bytes instead of by its name.
void PrintTo(const TransitionCase& c, std::ostream* out) {
    *out << c.name;
}

class TransitionTable : public AnimTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionTable, EndsInTheExpectedState) {
    const TransitionCase& c = GetParam();
    Animator& a = make();
    a.play(c.from);
    // Uses up the one step in which a played state can't be left. Otherwise "run", played while
    // "forwardRun" is still false, could not be told apart from a state that ignores its
    // transitions.
    a.step(kStep);
    for (const std::string& b : c.trueBools) a.setBool(b, true);
    for (int i = 0; i < c.steps; ++i) a.step(kStep);
    EXPECT_EQ(a.stateName(), c.expected);
    // Zero is a time worth checking, so only a negative value switches the check off.
    if (c.expectedTime >= 0.0f) {
        EXPECT_FLOAT_EQ(a.stateTime(), c.expectedTime);
    }
}

// The lambda at the end turns each row's name into part of the test's name. GoogleTest accepts
// only letters, digits and underscores there and needs the names to be unique, which is why the
// rows are named in camel case.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransitionTable,
    ::testing::Values(
        TransitionCase{"conditionHolds", "idle", {"attackThrow"}, 1, "attack", kStep},
        TransitionCase{"conditionFails", "idle", {}, 5, "idle", 6 * kStep},
        TransitionCase{
            "everyConditionMustHold", "idle", {"forwardRun", "attackThrow"}, 1, "attack", -1},
        TransitionCase{"falseConditionHolds", "idle", {"forwardRun"}, 1, "run", -1},
        TransitionCase{"afterEndWaitsForTheEnd", "attack", {}, 7, "attack", 1.0f},
        TransitionCase{"afterEndGoesOnceEnded", "attack", {}, 8, "idle", kStep},
        TransitionCase{"heldStateStaysAtItsEnd", "attack", {"attackThrow"}, 20, "attack", 1.0f},
        TransitionCase{"afterEndOnALoopWaitsACycle", "cheer", {}, 7, "cheer", 1.0f},
        TransitionCase{"afterEndOnALoopGoesAfterACycle", "cheer", {}, 8, "idle", -1},
        TransitionCase{
            "anyStateBeforeOwnTransitions", "run", {"forwardRun", "victory"}, 1, "cheer", -1},
        TransitionCase{"earlierAnyStateWins", "idle", {"victory", "dead"}, 1, "die", -1},
        TransitionCase{
            "anyStateNeverReentersTheCurrentState", "cheer", {"victory"}, 3, "cheer", 4 * kStep},
        TransitionCase{"oneTransitionPerStepFirst", "run", {"attackThrow"}, 1, "idle", -1},
        TransitionCase{"oneTransitionPerStepThen", "run", {"attackThrow"}, 2, "attack", -1}),
    [](const auto& info) { return std::string(info.param.name); });

// "dead" is set before the play, so the any-state way to "die" is open from the start. The first
// step must still belong to "cheer", which gives a played state's events at time zero their chance
// to fire; the second step leaves it.
TEST_F(AnimTest, APlayedStateIsNotLeftBeforeItsFirstStep) {
    Animator& a = make();
    a.setBool("dead", true);
    a.play("cheer");
    a.step(kStep);
    EXPECT_TRUE(a.isName("cheer"));
    a.step(kStep);
    EXPECT_TRUE(a.isName("die"));
}


// Steps that change nothing find no way out and stop looking; a bool set long after, even
// from an event's callback, and a state's end must still be seen on the next step.
TEST_F(AnimTest, AStateLeftLongAfterItsLastChangeIsLeftOnTheNextStep) {
    Animator& a = make();
    a.setBool("attackThrow", true);
    a.step(kStep);
    a.step(kStep);
    ASSERT_TRUE(a.isName("attack"));
    // 40 steps are 5 s, far past the 1 s throw, so the animator has long stopped finding anything
    // to do when the bool changes.
    for (int i = 0; i < 40; ++i) a.step(kStep);
    EXPECT_TRUE(a.isName("attack")) << "held at its end while the bool stays";
    a.setBool("attackThrow", true);  // the same value: still nothing to do
    a.step(kStep);
    EXPECT_TRUE(a.isName("attack"));
    a.setBool(a.boolId("attackThrow"), false);  // by id, as a caller setting it each frame does
    a.step(kStep);
    EXPECT_TRUE(a.isName("idle"));
    a.setBool(a.boolId("noSuchBool"), true);  // logs a line and changes nothing
    a.step(kStep);
    EXPECT_TRUE(a.isName("idle"));

    // Takes the place of the recorder for this event. It fires at time zero of "idle", so the bool
    // changes in the middle of a step, after the search for a way out.
    a.bindEvent("idleStart", [&] { a.setBool("victory", true); });
    a.play("idle");
    a.step(kStep);  // the callback runs after this step's search
    EXPECT_TRUE(a.isName("idle"));
    a.step(kStep);
    EXPECT_TRUE(a.isName("cheer"));
    a.setBool("victory", false);
    // "cheer" got its first 0.125 s in the step that entered it, so seven more bring it to exactly
    // 1.0 s. The search of the last of them still saw 0.875 s.
    for (int i = 0; i < 7; ++i) a.step(kStep);
    EXPECT_TRUE(a.isName("cheer")) << "an after-end way out waits for the cycle's end";
    // This search sees a full cycle and goes to "idle". That fires "idleStart", which sets
    // "victory" again, but too late for this step, so "idle" is still current when it is checked.
    a.step(kStep);
    EXPECT_TRUE(a.isName("idle"));
}
TEST_F(AnimTest, IsNameAndTheStateIdFollowTheCurrentState) {
    Animator& a = make();
    EXPECT_TRUE(a.isName("idle"));
    EXPECT_FALSE(a.isName("attack"));
    EXPECT_FALSE(a.isName(""));
    a.setBool("attackThrow", true);
    a.step(kStep);
    a.step(kStep);
    EXPECT_TRUE(a.isName("attack"));
    EXPECT_FALSE(a.isName("idle"));
    // The animator reports the definition's own index, so an id looked up once on the definition
    // can be compared with it directly.
    EXPECT_EQ(a.stateId(), machine->stateId("attack"));
}

TEST_F(AnimTest, NormalizedTimeHoldsAtOneOnceAndCountsCyclesOnALoop) {
    Animator& a = make();
    a.play("attack");
    a.step(0.25f);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.25f);
    // "attackThrow" is false, so the way to "idle" would open at the end. The search sees only
    // 0.25 s, though, and the state stays while its time is clamped to 1.0 s.
    a.step(3.0f);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1.0f);
    EXPECT_FLOAT_EQ(a.stateTime(), 1.0f);
    a.play("run");  // 0.5 s loop
    // 1.125 s over a 0.5 s loop gives 2.25: two whole cycles and a quarter. The state time isn't
    // wrapped either. "forwardRun" is false, but this is the first step after the play, so "run"
    // isn't left.
    a.step(1.125f);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 2.25f);
    EXPECT_FLOAT_EQ(a.stateTime(), 1.125f);
}

// --- Events ----------------------------------------------------------------------------------

TEST_F(AnimTest, EventsFireOncePerPassInTimeOrderAlsoOverABigStep) {
    Animator& a = make();
    a.setBool("attackThrow", true);  // holds the throw at its end
    a.play("attack");
    a.step(0.7f);  // passes 0, 0.4 and 0.6 at once
    EXPECT_EQ(fired, (Names{"throwStart", "release", "follow"}));
    a.step(0.1f);
    // From 0.8 s the time is clamped to 1.0 s, which passes "end" once. The next step begins and
    // finishes at 1.0 s and must not fire it again.
    a.step(5.0f);  // past the end, which it holds
    a.step(1.0f);
    EXPECT_EQ(fired, (Names{"throwStart", "release", "follow", "end"}));
}

TEST_F(AnimTest, AnEventExactlyAtTheStepEndFiresOnce) {
    Animator& a = make();
    a.play("attack");
    // The event's time equals the step's end, so it belongs to this step. The next one starts at
    // 0.4 s and must leave it out, or it would fire twice.
    a.step(0.4f);
    a.step(0.1f);
    EXPECT_EQ(fired, (Names{"throwStart", "release"}));
}

TEST_F(AnimTest, ABigStepOverLoopEndsFiresEveryPassedEventOfEveryCycle) {
    Animator& a = make();
    // Keeps "run" from being left for "idle" in the second and third steps; the first, straight
    // after the play, needs no help.
    a.setBool("forwardRun", true);
    a.play("run");   // 0.5 s loop: "foot" at 0, "otherFoot" at 0.25
    a.step(1.375f);  // 0, 0.25 | 0.5, 0.75 | 1.0, 1.25
    EXPECT_EQ(fired, (Names{"foot", "otherFoot", "foot", "otherFoot", "foot", "otherFoot"}));
    // The end of one cycle and the start of the next are the same instant, so "foot" fires once
    // here and not twice.
    a.step(0.125f);  // lands on 1.5, the start of the fourth cycle
    EXPECT_EQ(fired.size(), 7u);
    EXPECT_EQ(fired.back(), "foot");
    // A step of no length at a cycle's start covers nothing new.
    a.step(0.0f);
    EXPECT_EQ(fired.size(), 7u);
}

TEST_F(AnimTest, AnEventAtTimeZeroFiresOnEnteringEveryTime) {
    Animator& a = make();  // default state "idle"
    // Even a step of no length fires the events at time zero when the state has just been entered.
    a.step(0.0f);
    EXPECT_EQ(fired, (Names{"idleStart"}));
    a.step(0.5f);
    a.setBool("attackThrow", true);
    a.step(kStep);  // into "attack"
    EXPECT_EQ(fired, (Names{"idleStart", "throwStart"}));
    // Playing the current state enters it afresh, so its event at time zero is due again. The play
    // itself fires nothing; the event waits for the next step.
    a.play("attack");
    a.step(0.0f);
    EXPECT_EQ(fired, (Names{"idleStart", "throwStart", "throwStart"}));
}

TEST_F(AnimTest, ACallbackThatPlaysAnotherStateStopsTheOldStatesEvents) {
    Animator& a = make();
    a.bindEvent("release", [&] {
        fired.push_back("release");
        a.play("die");
    });
    a.play("attack");
    a.step(2.0f);  // would pass "follow" and "end"
    EXPECT_EQ(fired, (Names{"throwStart", "release"}));
    EXPECT_TRUE(a.isName("die"));
    // What was left of the 2 s step is not handed on to the new state. It begins at zero, and its
    // own first event, "fall", waits for the next step.
    EXPECT_FLOAT_EQ(a.stateTime(), 0.0f);
    a.step(kStep);
    EXPECT_EQ(fired.back(), "fall");
}

// Unlike a play, a bool only matters to the next step's search. The walk over the passed events
// goes on to "end", and "attack" is left one step later.
TEST_F(AnimTest, ACallbackThatSetsABoolLetsTheRestFire) {
    Animator& a = make();
    a.bindEvent("release", [&] {
        fired.push_back("release");
        a.setBool("attackThrow", false);
    });
    a.play("attack");
    a.step(2.0f);
    EXPECT_EQ(fired, (Names{"throwStart", "release", "follow", "end"}));
    a.step(kStep);
    EXPECT_TRUE(a.isName("idle"));
}

// What the callbacks read is brought up to date just before each one runs, and only then.
TEST_F(AnimTest, TheBeforeEventsCallComesJustBeforeEachCallback) {
    // Made without the recorder, so "throwStart" and "end" stay unbound and the log shows only
    // what this test binds.
    Animator& a = scene.create("hunter").addComponent<Animator>(machine);
    a.bindEvent("release", [this] { fired.push_back("release"); });
    a.bindEvent("follow", [this] { fired.push_back("follow"); });
    a.beforeEvents([this] { fired.push_back("before"); });
    a.play("attack");
    a.step(0.3f);  // throwStart passes unbound
    EXPECT_TRUE(fired.empty());
    // Goes from 0.3 to 0.7 s and passes two bound events, so the hook runs twice and not once for
    // the step.
    a.step(0.4f);
    EXPECT_EQ(fired, (Names{"before", "release", "before", "follow"}));
    // No event lies between 0.7 and 0.8 s, so the hook isn't called and the log keeps its four
    // entries.
    a.step(0.1f);
    EXPECT_EQ(fired.size(), 4u);
}

TEST_F(AnimTest, UnboundEventsAreSkippedAndUnknownNamesChangeNothing) {
    Animator& a = scene.create("bare").addComponent<Animator>(machine);
    EXPECT_FALSE(a.bindEvent("noSuchEvent", [] {}));
    a.play("noSuchState");
    EXPECT_TRUE(a.isName("idle"));
    a.setBool("noSuchBool", true);
    EXPECT_FALSE(a.getBool("noSuchBool"));
    a.play("attack");
    a.step(2.0f);
    EXPECT_TRUE(a.isName("attack"));

    // An animator without a definition accepts the same calls and stays without a state. Its state
    // name is empty, yet isName("") is false, so an empty name never matches.
    Animator& empty = scene.create("empty").addComponent<Animator>();
    empty.play("idle");
    empty.setBool("attackThrow", true);
    empty.step(1.0f);
    EXPECT_EQ(empty.stateId(), -1);
    EXPECT_EQ(empty.stateName(), "");
    EXPECT_FALSE(empty.isName(""));
}

// --- Speed and the scene's step --------------------------------------------------------------

TEST_F(AnimTest, SpeedScalesPlaybackAndNegativeCountsAsZero) {
    Animator& a = make();
    a.play("attack");
    a.speed = 2.0f;
    // 0.25 s at double speed covers 0.5 s of the state, which is enough to pass "release" at 0.4
    // s.
    a.step(0.25f);
    EXPECT_FLOAT_EQ(a.stateTime(), 0.5f);
    EXPECT_EQ(fired, (Names{"throwStart", "release"}));
    a.speed = -1.0f;
    a.step(0.25f);
    EXPECT_FLOAT_EQ(a.stateTime(), 0.5f);
    a.speed = 0.0f;
    a.step(0.25f);
    EXPECT_FLOAT_EQ(a.stateTime(), 0.5f);
}

TEST_F(AnimTest, TheSceneStepsEnabledAnimatorsOfActiveObjectsOnScaledTime) {
    Animator& running = make("running");
    Animator& disabled = make("disabled");
    Animator& hidden = make("hidden");
    disabled.setEnabled(false);
    hidden.gameObject().setActive(false);
    scene.time().setTimeScale(0.5f);
    // Half of 0.25 s reaches the running animator. The other two are neither stepped nor counted.
    scene.tick(0.25f);
    EXPECT_FLOAT_EQ(running.stateTime(), 0.125f);
    EXPECT_FLOAT_EQ(disabled.stateTime(), 0.0f);
    EXPECT_FLOAT_EQ(hidden.stateTime(), 0.0f);
    EXPECT_EQ(scene.system<Animation>().animatorCount(), 1u);
    disabled.setEnabled(true);
    scene.tick(0.25f);
    EXPECT_FLOAT_EQ(disabled.stateTime(), 0.125f);
}

// --- Pooled instances ------------------------------------------------------------------------

struct PooledAnimTest : AnimTest {
    Pool* pool = nullptr;
    const Template* hunter = nullptr;
    void SetUp() override {
        pool = &scene.system<Pool>();
        hunter = &pool->add({"hunter", {}, Vec3(1.0f), [this](GameObject& o) {
                                 record(o.addComponent<Animator>(machine));
                             }});
    }
    Animator& spawn() {
        return *pool->spawn(*hunter, Vec3(0.0f), Quat(1, 0, 0, 0)).getComponent<Animator>();
    }
};

TEST_F(PooledAnimTest, AReusedInstanceStartsInTheDefaultStateWithDefaultParameters) {
    Animator& a = spawn();
    a.setBool("victory", true);
    a.speed = 2.0f;
    a.play("die");
    scene.tick(0.25f);
    pool->despawn(a.gameObject());
    // Drops what the first life logged, so the final check sees only the second.
    fired.clear();
    Animator& again = spawn();
    // Everything after this line is about reuse; on a fresh instance the checks would pass without
    // showing anything.
    ASSERT_EQ(&again, &a);
    EXPECT_TRUE(again.isName("idle"));
    EXPECT_FLOAT_EQ(again.stateTime(), 0.0f);
    EXPECT_FALSE(again.getBool("victory"));
    EXPECT_FLOAT_EQ(again.speed, 1.0f);
    scene.tick(0.25f);
    EXPECT_EQ(fired, (Names{"idleStart"}));
}

// The callback takes its own animator and the next one out while the scene is stepping its
// animators. The walk must neither touch the two that went nor skip or repeat the third.
TEST_F(PooledAnimTest, ACallbackMayDespawnItsOwnAndTheNextObject) {
    Animator& first = spawn();
    Animator& second = spawn();
    Animator& third = spawn();
    int releases = 0;
    first.bindEvent("release", [&] {
        ++releases;
        pool->despawn(first.gameObject());
        pool->despawn(second.gameObject());
    });
    second.bindEvent("release", [&] { ++releases; });
    for (Animator* a : {&first, &second}) a->play("attack");
    // 0.25 s at speed 4 covers the whole throw. The second animator, at speed 1, would reach its
    // release at 0.4 s only in the second tick, which is why the count is checked again after that
    // tick.
    first.speed = 4.0f;  // reaches its release in the first frame
    // Holds "run", which would otherwise be left for "idle" on a later step.
    third.setBool("forwardRun", true);
    third.play("run");
    fired.clear();
    scene.tick(0.25f);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_FALSE(second.gameObject().activeSelf());
    EXPECT_TRUE(first.isName("idle"));          // reset for its next spawn
    EXPECT_FLOAT_EQ(third.stateTime(), 0.25f);  // stepped once that frame
    EXPECT_EQ(scene.system<Animation>().animatorCount(), 1u);
    scene.tick(0.25f);
    EXPECT_EQ(releases, 1);
}

// --- Definitions -----------------------------------------------------------------------------

TEST(AnimatorDefinitionTest, BadDefinitionsAreRefusedOrMendedWithALogLine) {
    AnimatorDefinition d;
    EXPECT_EQ(d.defaultState(), -1);
    EXPECT_EQ(d.addState("idle", 1.0f, true), 0);
    // A repeated name gives back the index of the state already there and ignores the new length
    // and loop flag.
    EXPECT_EQ(d.addState("idle", 2.0f, false), 0);  // twice: the first stays
    EXPECT_FLOAT_EQ(d.state(0).length, 1.0f);
    // A loop of no length has no cycle to count, so the state is kept but made to play once.
    int blink = d.addState("blink", 0.0f, true);
    EXPECT_FALSE(d.state(blink).loops);
    EXPECT_EQ(d.addBool("flag", true), 0);
    EXPECT_TRUE(d.bools()[0].defaultValue);

    EXPECT_FALSE(d.addTransition("idle", "idle", {}));
    EXPECT_FALSE(d.addTransition("idle", "nowhere", {}));
    // One unknown bool refuses the whole transition; keeping it without that condition would let
    // it fire too easily.
    EXPECT_FALSE(d.addTransition("idle", "blink", {{"noSuchBool", true}}));
    EXPECT_FALSE(d.addAnyStateTransition("nowhere", {}));
    EXPECT_TRUE(d.state(0).transitions.empty());
    EXPECT_TRUE(d.anyStateTransitions().empty());
    EXPECT_FALSE(d.setDefaultState("nowhere"));
    EXPECT_EQ(d.defaultState(), 0);

    // Times outside the state are moved to its nearest end, 5.0 to 1.0 and -1.0 to 0.0. The list
    // is kept in time order: "late" was added first and still comes second.
    EXPECT_TRUE(d.addEvent("idle", 5.0f, "late"));
    EXPECT_TRUE(d.addEvent("idle", -1.0f, "early"));
    EXPECT_FALSE(d.addEvent("nowhere", 0.0f, "lost"));
    ASSERT_EQ(d.state(0).events.size(), 2u);
    EXPECT_FLOAT_EQ(d.state(0).events[0].time, 0.0f);
    EXPECT_FLOAT_EQ(d.state(0).events[1].time, 1.0f);
    // A refused event doesn't leave its name behind either.
    EXPECT_EQ(d.eventId("lost"), -1);
}
