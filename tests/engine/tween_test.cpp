// Tweens driven frame by frame through Scene::tick, as the game drives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"

namespace glm {
// gtest finds this by argument-dependent lookup, so it has to sit in glm, the namespace of the
// vector type. Placed elsewhere, failed comparisons would not use it and the messages would be far
// harder to read.
void PrintTo(const vec3& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace glm

using namespace engine;

namespace {

// One tick at 60 frames a second. It is not exact in binary, so sums of it carry rounding, yet the
// tests below expect a one-second tween to finish on tick 60 and not on tick 59.
const float kFrame = 1.0f / 60.0f;

// The tolerance applies to the straight-line distance, so errors on the three axes add up
// together. A NaN makes the comparison false, which fails an EXPECT_TRUE but would satisfy an
// EXPECT_FALSE.
bool near(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    return glm::distance(a, b) <= tolerance;
}

// Same orientation (either sign of the quaternion).
bool sameRotation(Quat a, Quat b) {
    // For unit quaternions the absolute dot product is the cosine of half the angle between them.
    // A limit of 1 - 1e-5 gives a half angle of about 0.0045 rad, so orientations up to roughly
    // half a degree apart count as equal.
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

// Members initialise in the order they are declared, and each reference here needs the ones before
// it: the scene creates both objects, and target comes from object. Reordering them would use a
// member before it exists.
struct TweenTest : ::testing::Test {
    Scene scene;
    GameObject& parent = scene.create("parent");
    GameObject& object = scene.create("object", &parent.transform());
    Transform& target = object.transform();
    int completions = 0;
    // Captures the fixture, so each tween given this callback adds to the same counter. Tests that
    // loop over cases set completions back to zero themselves.
    std::function<void()> countCompletion = [this] { ++completions; };

    // Shifting the parent makes world and local positions differ, so a tween that mixes them up
    // shows. An object at local (1, 1, 1) is at (11, 1, 1) in the world.
    void SetUp() override { parent.transform().setLocalPosition(Vec3(10.0f, 0.0f, 0.0f)); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.tick(kFrame);
    }
    // This reaches the fixture's scene only. Tests that declare a local Scene hide the member and
    // must ask their own scene for its Tweens, or they would start tweens that their ticks do not
    // advance.
    Tweens& tweens() { return scene.system<Tweens>(); }
};

// ---- ends, delay, eases -------------------------------------------------------------------

struct EndCase {
    const char* name;
    std::function<TweenHandle(Tweens&, Transform&)> make;  // a one-second tween
    std::function<Vec3(Transform&)> read;
    // Also used for the check one frame early, so the end must differ enough from the starting
    // pose for frame 59 to be told apart from frame 60.
    Vec3 expected;
};

// Lives outside the test because make and read are separate lambdas without captures, and both
// need the same number.
float probeValue = 0.0f;

TEST_F(TweenTest, EveryKindEndsExactlyAtItsDurationAndCompletesOnce) {
    // The mover has no parent and starts at (1, 1, 1), which is why the height case expects x and
    // z to stay 1. The pose case folds two results into one vector: position (0, 5, 0) plus the
    // forward direction after a half turn, (0, 0, -1), gives (0, 5, -1).
    const EndCase cases[] = {
        {"move", [](Tweens& w, Transform& t) { return w.move(t, Vec3(3, -2, 5), 1.0f); },
         [](Transform& t) { return t.position(); }, Vec3(3, -2, 5)},
        {"local move", [](Tweens& w, Transform& t) { return w.localMove(t, Vec3(3, -2, 5), 1.0f); },
         [](Transform& t) { return t.localPosition(); }, Vec3(3, -2, 5)},
        {"local height", [](Tweens& w, Transform& t) { return w.localMoveY(t, 4.0f, 1.0f); },
         [](Transform& t) { return t.localPosition(); }, Vec3(1, 4, 1)},
        {"scale", [](Tweens& w, Transform& t) { return w.scale(t, Vec3(2, 3, 4), 1.0f); },
         [](Transform& t) { return t.localScale(); }, Vec3(2, 3, 4)},
        {"look at",
         [](Tweens& w, Transform& t) { return w.lookAt(t, t.position() + Vec3(-5, 0, 0), 1.0f); },
         [](Transform& t) { return t.forward(); }, Vec3(-1, 0, 0)},
        {"rotate", [](Tweens& w, Transform& t) { return w.rotate(t, Vec3(0, 90, 0), 1.0f); },
         [](Transform& t) { return t.forward(); }, Vec3(1, 0, 0)},
        {"pose",
         [](Tweens& w, Transform& t) { return w.pose(t, Vec3(0, 5, 0), Vec3(0, 180, 0), 1.0f); },
         [](Transform& t) { return t.position() + t.forward(); }, Vec3(0, 5, -1)},
        {"value",
         [](Tweens& w, Transform&) {
             // Reset before the tween is made, so that the getter reports 0 as the start whatever
             // an earlier run left behind.
             probeValue = 0.0f;
             return w.value([] { return probeValue; }, [](float v) { probeValue = v; }, 7.0f, 1.0f);
         },
         [](Transform&) { return Vec3(probeValue, 0, 0); }, Vec3(7, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case hides the fixture's one, so the active count checked at the
        // end concerns this case's single tween.
        Scene scene;
        Transform& t = scene.create("mover").transform();
        t.setLocalPosition(Vec3(1.0f));
        int done = 0;
        // Linear keeps the last step large enough to see: the height case still has 3/60 = 0.05 to
        // go after 59 frames. With a quadratic ease-out it would be 3/3600, about 0.0008, and the
        // early check with its 0.001 tolerance would take that for an arrival.
        c.make(scene.system<Tweens>(), t).setEase(Ease::Linear).onComplete([&] { ++done; });
        for (int i = 0; i < 59; ++i) scene.tick(kFrame);
        EXPECT_FALSE(near(c.read(t), c.expected, 1e-3f)) << "arrived a frame early";
        EXPECT_EQ(done, 0);
        scene.tick(kFrame);
        EXPECT_TRUE(near(c.read(t), c.expected, 1e-5f)) << testing::PrintToString(c.read(t));
        EXPECT_EQ(done, 1);
        // Running on past the end shows that the completion does not repeat and that the finished
        // tween leaves the active list without being killed by hand.
        for (int i = 0; i < 30; ++i) scene.tick(kFrame);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(scene.system<engine::Tweens>().activeCount(), 0);
    }
}

// The delay is 30 frames, and the target is moved after 15 of them. The tween must then start from
// (4, 0, 0), so half way to (0, 0, 10) is (2, 0, 5). A start value read at creation would give (0,
// 0, 5) instead.
TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    target.setLocalPosition(Vec3(0.0f));
    tweens()
        .localMove(target, Vec3(0, 0, 10), 1.0f)
        .setDelay(0.5f)
        .setEase(Ease::Linear)
        .onComplete(countCompletion);
    frames(15);
    target.setLocalPosition(Vec3(4, 0, 0));  // moved by something else while it waits
    frames(15);
    EXPECT_TRUE(near(target.localPosition(), Vec3(4, 0, 0))) << "moved during its delay";
    frames(30);
    EXPECT_TRUE(near(target.localPosition(), Vec3(2, 0, 5)));
    frames(30);
    // Compared exactly, unlike the midpoint: the last step has to land on the end value itself,
    // with no interpolation error left over.
    EXPECT_EQ(target.localPosition(), Vec3(0, 0, 10));
    EXPECT_EQ(completions, 1);
}

TEST(Ease, EndsArePinnedAndShapesAreRight) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    // The midpoints follow from the usual curve formulas. InSine is 1 - cos(45 degrees) = 0.29289,
    // InCubic is 0.5 cubed = 0.125, and OutCubic mirrors it as 1 - 0.125 = 0.875. InExpo is (2^5 -
    // 1) / (2^10 - 1) = 31/1023, an exponential shifted and scaled to begin at zero. The Back
    // curves leave the range 0 to 1 on purpose, so a result must not be clamped to it.
    const Case cases[] = {
        {Ease::Linear, 0.5f},       {Ease::InSine, 0.29289f}, {Ease::OutSine, 0.70711f},
        {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},    {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},  {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},   {Ease::InBack, -0.0877f}, {Ease::OutBack, 1.0877f},
        {Ease::OutBounce, 0.7656f}, {Ease::InExpo, 0.0303f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.ease));
        EXPECT_EQ(evaluateEase(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(evaluateEase(c.ease, 1.0f), 1.0f);
        // Progress outside 0 to 1 counts as the nearer end, so a frame that overshoots the
        // duration cannot extrapolate the curve.
        EXPECT_EQ(evaluateEase(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(evaluateEase(c.ease, 1.5f), 1.0f);
        EXPECT_NEAR(evaluateEase(c.ease, 0.5f), c.atHalf, 1e-3f);
        // No jump just inside the ends.
        EXPECT_NEAR(evaluateEase(c.ease, 1e-4f), 0.0f, 2e-3f);
        // The tolerance leaves room for steep curves. InExpo climbs with a slope near 6.9 at its
        // end, so 0.0001 before the end it is about 0.0007 short of 1.
        EXPECT_NEAR(evaluateEase(c.ease, 1.0f - 1e-4f), 1.0f, 2e-3f);
    }
}

// ---- relative, speed, loops ---------------------------------------------------------------

TEST_F(TweenTest, RelativeEndsAreOffsetsFromTheStart) {
    struct Case {
        const char* name;
        std::function<void(Tweens&, Transform&)> make;
        int frames;
        Vec3 position, forward;
    };
    // Expected positions are in world space. The target starts at local (1, 1, 1), which is (11,
    // 1, 1) in the world, so moving by (0, 2, 0) ends at (11, 3, 1).
    const Case cases[] = {
        {"move by", [](Tweens& w, Transform& t) { w.moveBy(t, Vec3(0, 2, 0), 1.0f); }, 60,
         Vec3(11, 3, 1), kForward},
        {"local move relative",
         [](Tweens& w, Transform& t) { w.localMove(t, Vec3(1, 0, 0), 1.0f).setRelative(); }, 60,
         Vec3(12, 1, 1), kForward},
        {"local height relative",
         [](Tweens& w, Transform& t) { w.localMoveY(t, -1.0f, 1.0f).setRelative(); }, 60,
         Vec3(11, 0, 1), kForward},
        {"a relative turn of 360 goes round: half way",
         [](Tweens& w, Transform& t) {
             // Orientations at 0 and 360 degrees are the same, so blending only between the two
             // end orientations would show no motion. The check at frame 30 expects the target to
             // face backwards, which needs the angle itself to pass through 180 degrees. Linear
             // easing puts that exactly half way.
             w.rotate(t, Vec3(0, 360, 0), 1.0f).setRelative().setEase(Ease::Linear);
         },
         30, Vec3(11, 1, 1), -kForward},
        {"a relative turn of 360 goes round: the end",
         [](Tweens& w, Transform& t) { w.rotate(t, Vec3(0, 360, 0), 1.0f).setRelative(); }, 60,
         Vec3(11, 1, 1), kForward},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the fixture's target, so its position and rotation are put back before
        // the next tween reads them as its start.
        target.setLocalPosition(Vec3(1.0f));
        target.setLocalRotation(Quat(1, 0, 0, 0));
        c.make(tweens(), target);
        frames(c.frames);
        EXPECT_TRUE(near(target.position(), c.position))
            << testing::PrintToString(target.position());
        EXPECT_TRUE(near(target.forward(), c.forward)) << testing::PrintToString(target.forward());
        // The half-way case stops at frame 30 with its tween still running. Left alive, it would
        // go on turning the target during the next case.
        tweens().kill(target);
    }
}

// With setSpeedBased the last argument of localMove is a speed, here 3 m/s, and the duration waits
// for the start value. Measured at creation, the 6 m would take 2 s; measured after the delay, 3 m
// take 1 s.
TEST_F(TweenTest, SpeedBasedDurationComesFromTheDistanceAtTheStart) {
    target.setLocalPosition(Vec3(0.0f));
    tweens()
        .localMove(target, Vec3(0, 0, 6), 3.0f)
        .setSpeedBased()
        .setDelay(0.5f)
        .onComplete(countCompletion);
    frames(15);
    target.setLocalPosition(Vec3(0, 0, 3));  // 3 m left when it starts: 1 s at 3 m/s
    // 15 frames finish the half-second delay and 59 run the tween, leaving it one frame short of
    // its end.
    frames(15 + 59);
    EXPECT_EQ(completions, 0);
    frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(target.localPosition(), Vec3(0, 0, 6));
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndCompleteAfterTheLast) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        int frames;
        float x;
        bool completed;
    };
    // In the yoyo case at frame 75, 60 frames go out and 15 come back, so x is 1 - 0.25 = 0.75.
    // The endless case runs 615 frames: ten whole loops end back at the start, and 15 frames
    // outward give 0.25. A restarting tween stays at 1 after its last loop and does not jump back
    // to 0.
    const Case cases[] = {
        {"restart: second loop midway", 2, LoopType::Restart, 90, 0.5f, false},
        {"restart: end of the last", 2, LoopType::Restart, 120, 1.0f, true},
        {"yoyo: coming back", 2, LoopType::Yoyo, 75, 0.75f, false},
        {"yoyo: even count ends at the start", 2, LoopType::Yoyo, 120, 0.0f, true},
        {"yoyo: odd count ends at the end", 3, LoopType::Yoyo, 180, 1.0f, true},
        {"forever: still going", -1, LoopType::Yoyo, 600 + 15, 0.25f, false},
        {"zero means once", 0, LoopType::Restart, 60, 1.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        target.setLocalPosition(Vec3(0.0f));
        completions = 0;
        TweenHandle h = tweens()
                            .localMove(target, Vec3(1, 0, 0), 1.0f)
                            .setEase(Ease::Linear)
                            .setLoops(c.loops, c.type)
                            .onComplete(countCompletion);
        frames(c.frames);
        EXPECT_NEAR(target.localPosition().x, c.x, 1e-4f);
        // Counts whole tweens, not loops: at frame 90 of the restart case one loop has already
        // ended, and the callback must still not have run.
        EXPECT_EQ(completions, c.completed ? 1 : 0);
        EXPECT_EQ(h.isActive(), !c.completed);
        // Stops the cases that are still looping, which would otherwise keep writing to the shared
        // target. For finished tweens the handle is already inactive and this does nothing.
        h.kill();
    }
}

// ---- killing and callbacks ----------------------------------------------------------------

TEST_F(TweenTest, KillingATargetStopsOrCompletesOnlyItsTweens) {
    struct Case {
        const char* name;
        bool complete;
        Vec3 position;
        int completions;
    };
    const Case cases[] = {
        {"without completing: stays, no callback", false, Vec3(0, 0, 5), 0},
        {"completing: jumps to the end, callback once", true, Vec3(0, 0, 10), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Transform& a = scene.create("a").transform();
        Transform& b = scene.create("b").transform();
        int doneA = 0, doneB = 0;
        scene.system<engine::Tweens>().move(a, Vec3(0, 0, 10), 1.0f).setEase(Ease::Linear).onComplete([&] {
            ++doneA;
        });
        // The delay of 5 s outlasts the whole test, so this rotation can only show if completing
        // the kill applies it. It also counts towards the 2 that kill returns, although it has not
        // started.
        scene.system<engine::Tweens>().rotate(a, Vec3(0, 90, 0), 1.0f).setDelay(5.0f);  // still waiting
        scene.system<engine::Tweens>().move(b, Vec3(0, 0, 10), 1.0f).onComplete([&] { ++doneB; });
        for (int i = 0; i < 30; ++i) scene.tick(kFrame);
        // At frame 30 the linear move stands at half of 10, so a plain kill leaves z at 5 while a
        // completing one takes it to 10.
        EXPECT_EQ(scene.system<engine::Tweens>().kill(a, c.complete), 2);
        EXPECT_TRUE(near(a.position(), c.position));
        EXPECT_EQ(doneA, c.completions);
        EXPECT_EQ(sameRotation(a.rotation(), fromEuler(Vec3(0, 90, 0))), c.complete);
        // Makes 90 frames in all, past the one-second end of both moves. The killed one must not
        // have gone on, and the one on b must have finished normally.
        for (int i = 0; i < 60; ++i) scene.tick(kFrame);
        EXPECT_TRUE(near(a.position(), c.position)) << "a killed tween moved on";
        EXPECT_EQ(doneA, c.completions);
        EXPECT_EQ(doneB, 1) << "another object's tween was touched";
    }
}

TEST_F(TweenTest, KillingOneHandleCompletingYoyoLandsWhereTheLastLoopEnds) {
    target.setLocalPosition(Vec3(0.0f));
    TweenHandle h = tweens()
                        .localMove(target, Vec3(4, 0, 0), 1.0f)
                        .setLoops(2, LoopType::Yoyo)
                        .onComplete(countCompletion);
    frames(10);
    // Frame 10 lies in the first of two yoyo loops. Completing must land where the second loop
    // would end, which is the start (0, 0, 0), not at the target value (4, 0, 0).
    h.kill(true);
    EXPECT_EQ(target.localPosition(), Vec3(0.0f));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.isActive());
    // A second completing kill finds nothing to finish, so the callback count stays at 1.
    h.kill(true);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ACompletionMayStartTheNextTweenWhichStepsFromTheNextFrame) {
    target.setLocalPosition(Vec3(0.0f));
    // The next tween is created inside the tick that ends this one, so the tween list can grow
    // while it is being stepped.
    tweens().localMove(target, Vec3(1, 0, 0), 0.5f).onComplete([this] {
        tweens()
            .localMove(target, Vec3(1, 0, 1), 0.5f)
            .setEase(Ease::Linear)
            .onComplete(countCompletion);
    });
    frames(30);
    EXPECT_EQ(target.localPosition(), Vec3(1, 0, 0));
    // The follow-up has a 30-frame duration and takes its first step here, so z is 1/30. Had it
    // also been stepped in the tick that created it, z would already have left 0 in the check
    // above.
    frames(1);
    EXPECT_TRUE(near(target.localPosition(), Vec3(1, 0, 1.0f / 30.0f)));
    frames(29);
    EXPECT_EQ(target.localPosition(), Vec3(1, 0, 1));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnAndOtherTweens) {
    target.setLocalPosition(Vec3(0.0f));
    GameObject& other = scene.create("other");
    // Declared before the tween is made, because the update callback captures the handle by
    // reference and the assignment comes only after the whole chain.
    TweenHandle self;
    int updates = 0, killedAt = 0;
    // Kills itself part way, from inside its own update, and goes on using its captures.
    self = tweens()
               .localMove(target, Vec3(6, 0, 0), 1.0f)
               .setEase(Ease::Linear)
               .onUpdate([&] {
                   if (++updates != 20) return;
                   self.kill();
                   // Runs after the tween has killed itself, so the callback object and its
                   // captures must stay alive until the call returns, even though the tween is
                   // already dead.
                   killedAt = updates;
               })
               .onComplete(countCompletion);
    // Kills a tween later in the list and starts new ones from inside its completion; the new
    // ones reuse the freed slots only after the step.
    TweenHandle later;
    tweens().move(other.transform(), Vec3(0, 1, 0), 0.1f).onComplete([&] {
        later.kill();
        // Adding several tweens during the step may make the storage grow, so the tween whose
        // completion is running must survive that too.
        for (int i = 0; i < 8; ++i) tweens().scale(other.transform(), Vec3(2.0f), 0.2f);
    });
    later = tweens().move(other.transform(), Vec3(0, 0, 9), 1.0f).onComplete(countCompletion);
    // Kills its whole target, itself included, completing them.
    GameObject& third = scene.create("third");
    int thirdDone = 0;
    tweens().move(third.transform(), Vec3(1, 0, 0), 0.2f).onComplete([&] {
        ++thirdDone;
        // The move is already completing when it kills its own target, so its callback must not
        // run a second time. Only the scale tween is completed here, which makes thirdDone 2: one
        // from each tween.
        tweens().kill(third.transform(), true);
    });
    tweens().scale(third.transform(), Vec3(3.0f), 5.0f).onComplete([&] { ++thirdDone; });

    // Two seconds pass the natural ends of self and later, so a completion count of 0 means they
    // were killed and not merely unfinished. The 5 s scale on third could not have ended by
    // itself.
    frames(120);
    EXPECT_EQ(updates, 20);
    EXPECT_EQ(killedAt, 20);
    // The update callback runs after the value is written: 20 of 60 frames towards 6 give 2.0, and
    // the kill leaves it there.
    EXPECT_NEAR(target.localPosition().x, 2.0f, 1e-4f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(self.isActive());
    EXPECT_FALSE(later.isActive());
    EXPECT_EQ(other.transform().localScale(), Vec3(2.0f));
    EXPECT_EQ(third.transform().localScale(), Vec3(3.0f));
    EXPECT_EQ(thirdDone, 2);
    EXPECT_EQ(tweens().activeCount(), 0);
}

TEST_F(TweenTest, AHandleOfAFinishedTweenIsInertEvenWhenItsSlotIsReused) {
    TweenHandle old = tweens().localMove(target, Vec3(1, 0, 0), 0.1f);
    frames(10);
    EXPECT_FALSE(old.isActive());
    EXPECT_FALSE(old.isPlaying());
    // May take over the place the finished tween had, so old must be recognised as stale by more
    // than its position in the list.
    TweenHandle fresh = tweens().localMove(target, Vec3(0, 0, 5), 1.0f).onComplete(countCompletion);
    old.kill();
    old.pause();
    // Calls on a dead handle still chain. Had any of these settings reached the new tween, it
    // would wait 3 s or loop without end and could not complete within the 60 frames below.
    old.setLoops(-1).setDelay(3.0f).onComplete([] { FAIL() << "old handle reached a new tween"; });
    EXPECT_TRUE(fresh.isPlaying());
    frames(60);
    EXPECT_EQ(target.localPosition(), Vec3(0, 0, 5));
    EXPECT_EQ(completions, 1);
    // A handle made without a tween must accept the same calls and report itself inactive.
    TweenHandle none;
    none.kill(true);
    EXPECT_FALSE(none.isActive());
}

// ---- pause, activity, time ----------------------------------------------------------------

TEST_F(TweenTest, PausedAndInactiveTweensHoldTheirTime) {
    struct Case {
        const char* name;
        // Receives the fixture as well as the handle, because two of the cases hold the tween by
        // switching off an object instead of calling the handle.
        std::function<void(TweenTest&, TweenHandle&, bool)> hold;  // true: hold, false: let go
    };
    const Case cases[] = {
        {"paused", [](TweenTest&, TweenHandle& h, bool on) { on ? h.pause() : h.play(); }},
        {"parent inactive", [](TweenTest& f, TweenHandle&, bool on) { f.parent.setActive(!on); }},
        {"object inactive", [](TweenTest& f, TweenHandle&, bool on) { f.object.setActive(!on); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        target.setLocalPosition(Vec3(0.0f));
        completions = 0;
        TweenHandle h = tweens()
                            .localMove(target, Vec3(0, 0, 1), 1.0f)
                            .setEase(Ease::Linear)
                            .setDelay(0.25f)
                            .onComplete(countCompletion);
        // 15 frames of delay and 30 of motion bring z to 0.5. The hold of 100 frames is longer
        // than the 30 that remain, so a tween that kept its clock running would finish during it.
        frames(45);
        c.hold(*this, h, true);
        frames(100);
        EXPECT_NEAR(target.localPosition().z, 0.5f, 1e-4f);
        // Also restores the active state for the next case. Exactly 30 frames must remain now,
        // hence 29 without a completion and one more with it.
        c.hold(*this, h, false);
        frames(29);
        EXPECT_EQ(completions, 0);
        frames(1);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(target.localPosition(), Vec3(0, 0, 1));
    }
}

TEST_F(TweenTest, DestroyingTheObjectKillsItsTweensWithoutCompleting) {
    TweenHandle h = tweens().move(target, Vec3(0, 0, 9), 1.0f).onComplete(countCompletion);
    frames(10);
    // Destroying the parent takes the child and its tween along. The fixture's references to both
    // objects must not be used after this, so the rest of the test looks only at the handle and
    // the counter.
    scene.destroy(parent);
    frames(1);
    EXPECT_FALSE(h.isActive());
    frames(60);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeStands) {
    target.setLocalPosition(Vec3(0.0f));
    TweenHandle scaled = tweens().localMove(target, Vec3(0, 0, 1), 1.0f);
    TweenHandle unscaled = tweens().scale(target, Vec3(2.0f), 1.0f).setUnscaledTime();
    // Set after both tweens were created, so the scale has to apply to tweens already running. At
    // zero the scaled one still reports that it is playing: standing still in time is not the same
    // as being paused.
    scene.time().setTimeScale(0.0f);
    frames(60);
    EXPECT_EQ(target.localPosition(), Vec3(0.0f));
    EXPECT_EQ(target.localScale(), Vec3(2.0f));
    EXPECT_TRUE(scaled.isPlaying());
    EXPECT_FALSE(unscaled.isActive());
}

TEST_F(TweenTest, AScaledTweenRunsAtTheTimeScale) {
    target.setLocalPosition(Vec3(0.0f));
    tweens().localMove(target, Vec3(0, 0, 1), 1.0f).onComplete(countCompletion);
    scene.time().setTimeScale(2.0f);
    // 30 frames at double speed make one second of game time, the full duration.
    frames(30);
    EXPECT_EQ(completions, 1);
}

// ---- blending and paths -------------------------------------------------------------------

TEST_F(TweenTest, BlendableMovesAddUpWithEachOtherAndWithOtherMoves) {
    target.setLocalPosition(Vec3(0.0f));
    // Each blendable tween adds only its change since the last step and does not write a whole
    // position, so several can share a target. OutBack passes its end and returns, yet its steps
    // still add up to exactly one offset of (1, 0, 0).
    tweens().blendableMoveBy(target, Vec3(1, 0, 0), 1.0f).setEase(Ease::OutBack);
    tweens().blendableMoveBy(target, Vec3(0, 0, 2), 0.5f).setEase(Ease::InQuad);
    frames(30);
    // Comes when one tween has ended and the other is half way. A tween writing absolute positions
    // would wipe out this push; here y stays 3.
    target.translate(Vec3(0, 3, 0));  // a push from elsewhere stays in
    frames(30);
    EXPECT_TRUE(near(target.localPosition(), Vec3(1, 3, 2)));
}

TEST_F(TweenTest, PathsRunThroughTheirWaypointsAtAnEvenPace) {
    struct Case {
        const char* name;
        PathType type;
    };
    const Case cases[] = {{"linear", PathType::Linear}, {"smooth", PathType::CatmullRom}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Transform& t = scene.create("walker").transform();
        int done = 0;
        // 1 m along +X, then 3 m along +Z: the corner comes at a quarter of the time.
        const std::vector<Vec3> waypoints{Vec3(1, 0, 0), Vec3(1, 0, 3)};
        // The 2.0 is a speed in m/s because of setSpeedBased. The straight path is 1 + 3 = 4 m
        // long, so it takes 120 frames and reaches the corner at frame 30.
        TweenHandle h = scene.system<Tweens>()
                            .path(t, waypoints, 2.0f, c.type)
                            .setEase(Ease::Linear)
                            .setSpeedBased()
                            .setOrientToPath()
                            .onComplete([&] { ++done; });
        float closest = 1e9f;  // to the corner, over every frame
        for (int i = 0; i < 30; ++i) {
            scene.tick(kFrame);
            closest = std::min(closest, glm::distance(t.position(), Vec3(1, 0, 0)));
        }
        if (c.type == PathType::Linear) {
            EXPECT_TRUE(near(t.position(), Vec3(1, 0, 0)));
        }
        // The smooth curve is longer than the straight lines and can reach the corner a little
        // later, so it gets ten more frames, and only the linear path is checked exactly at frame
        // 30.
        for (int i = 0; i < 10; ++i) {
            scene.tick(kFrame);
            closest = std::min(closest, glm::distance(t.position(), Vec3(1, 0, 0)));
        }
        // The limit is the distance covered in one frame at 2 m/s. A path through the corner,
        // sampled every frame, has a sample within half of that.
        EXPECT_LT(closest, 2.0f * kFrame) << "never came by the corner";
        EXPECT_TRUE(h.isPlaying());
        for (int i = 0; i < 90; ++i) scene.tick(kFrame);
        EXPECT_EQ(t.position(), Vec3(1, 0, 3));
        EXPECT_TRUE(near(t.forward(), kForward, 1e-2f)) << testing::PrintToString(t.forward());
        EXPECT_EQ(done, 1);
    }
}

TEST_F(TweenTest, RelativePathWaypointsAreOffsetsFromTheStart) {
    target.setLocalPosition(Vec3(0.0f));
    // Both offsets count from the start, not from the waypoint before. From world (10, 0, 0) the
    // last one gives (12, 0, 2); chained offsets would end at (12, 0, 4).
    tweens()
        .path(target, {Vec3(0, 0, 2), Vec3(2, 0, 2)}, 1.0f)
        .setRelative()
        .onComplete(countCompletion);
    frames(60);
    EXPECT_TRUE(near(target.position(), Vec3(12, 0, 2)));
    EXPECT_EQ(completions, 1);
}

// ---- TweenAnimation -----------------------------------------------------------------------

struct CameraFlight : TweenTest {
    const Vec3 boardPos{0, 12, 45};
    const Vec3 boardEuler{60, 180, 0};
    const Vec3 fightPos{0, 8, 42};
    const Vec3 fightEuler{20, 180, 0};
    // The base fixture is built before this member, so its scene already exists here. The camera
    // has no parent, and the parent's shift does not affect its pose.
    GameObject& camera = scene.create("camera");

    TweenAnimation& addFlight(bool autoPlay) {
        camera.setActive(false);  // configure before onEnable, as the scene builder does
        // The flight has no field for its start: it begins from wherever the camera stands, so the
        // board pose must be set before the component is enabled.
        camera.transform().setPosition(boardPos);
        camera.transform().setEulerAngles(boardEuler);
        auto& flight = camera.addComponent<TweenAnimation>();
        flight.kind = TweenAnimation::Kind::Pose;
        flight.endValue = fightPos;
        flight.endRotation = fightEuler;
        flight.duration = 2.0f;
        flight.ease = Ease::InOutSine;
        flight.autoPlay = autoPlay;
        flight.onComplete = countCompletion;
        camera.setActive(true);
        return flight;
    }
    void expectPose(Vec3 position, Vec3 euler) {
        EXPECT_TRUE(near(camera.transform().position(), position, 1e-4f))
            << testing::PrintToString(camera.transform().position());
        // Compared as quaternions, because different sets of Euler angles can describe the same
        // orientation.
        EXPECT_TRUE(sameRotation(camera.transform().rotation(), fromEuler(euler)));
    }
};

TEST_F(CameraFlight, FliesRewindsAndFliesAgain) {
    TweenAnimation& flight = addFlight(true);
    EXPECT_TRUE(flight.isPlaying());
    frames(60);
    // Half way, the camera is 2.5 m from the board, half of the 5 m between (0, 12, 45) and (0, 8,
    // 42), so a 0.5 m margin is ample.
    EXPECT_FALSE(near(camera.transform().position(), boardPos, 0.5f));
    frames(60);
    expectPose(fightPos, fightEuler);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(flight.isPlaying());

    // Back to the board: restart and pause puts the camera at its start pose and holds it.
    flight.restart();
    // No tick runs before the pose check, so restart itself has to put the camera back. Pausing at
    // once keeps the next frames from moving it away.
    flight.pause();
    expectPose(boardPos, boardEuler);
    EXPECT_FALSE(flight.isPlaying());
    frames(60);
    expectPose(boardPos, boardEuler);

    flight.play();
    EXPECT_TRUE(flight.isPlaying());
    frames(120);
    expectPose(fightPos, fightEuler);
    EXPECT_EQ(completions, 2);
}

TEST_F(CameraFlight, PauseHoldsMidFlightAndRewindReturns) {
    TweenAnimation& flight = addFlight(true);
    frames(60);
    flight.pause();
    Vec3 held = camera.transform().position();
    frames(60);
    EXPECT_EQ(camera.transform().position(), held);
    flight.play();
    frames(60);
    expectPose(fightPos, fightEuler);
    // Works on a flight that has already finished: it returns to the start and stays stopped,
    // without counting as another completion.
    flight.rewind();
    expectPose(boardPos, boardEuler);
    EXPECT_FALSE(flight.isPlaying());
    EXPECT_EQ(completions, 1);
}

TEST_F(CameraFlight, WithoutAutoplayItWaitsForPlay) {
    TweenAnimation& flight = addFlight(false);
    frames(30);
    expectPose(boardPos, boardEuler);
    EXPECT_FALSE(flight.isPlaying());
    camera.setActive(false);
    camera.setActive(true);  // enabling again does not start it either
    frames(30);
    expectPose(boardPos, boardEuler);
    flight.play();
    frames(120);
    expectPose(fightPos, fightEuler);
    EXPECT_EQ(completions, 1);
}

TEST_F(CameraFlight, AKilledAnimationIsMadeAgainOnRestart) {
    TweenAnimation& flight = addFlight(true);
    frames(60);
    // Kills the tween through the system, behind the component's back. The component must notice
    // that its tween is gone and build a new one on restart, which takes the present pose as its
    // start and again needs the full 120 frames.
    tweens().kill(camera.transform());
    EXPECT_FALSE(flight.isPlaying());
    flight.restart();  // from where the camera now is
    frames(120);
    expectPose(fightPos, fightEuler);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, APathAnimationFacesAlongItsWay) {
    target.setLocalPosition(Vec3(0.0f));
    object.setActive(false);  // fields first, as the scene builder sets them before onEnable
    auto& walk = object.addComponent<TweenAnimation>();
    walk.kind = TweenAnimation::Kind::Path;
    // World positions, not offsets. The walk starts at world (10, 0, 0) because of the parent, so
    // the first leg goes 5 m along +Z and the second 4 m along +X.
    walk.waypoints = {Vec3(10, 0, 5), Vec3(14, 0, 5)};
    walk.pathType = PathType::Linear;
    walk.orientToPath = true;
    walk.duration = 1.0f;
    walk.ease = Ease::Linear;
    walk.autoPlay = false;
    walk.onComplete = countCompletion;
    object.setActive(true);
    walk.play();
    // Half of the 9 m path is 4.5 m, still on the first leg, so the object faces +Z. Only in the
    // second half does it turn to +X.
    frames(30);
    EXPECT_TRUE(near(target.forward(), kForward, 1e-3f));
    frames(30);
    EXPECT_TRUE(near(target.position(), Vec3(14, 0, 5)));
    EXPECT_TRUE(near(target.forward(), Vec3(1, 0, 0), 1e-3f));
    EXPECT_EQ(completions, 1);
}

}  // namespace
