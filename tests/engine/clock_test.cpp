// The scene's clock (scaled time, fixed steps) and its one random generator.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/core.h"

using namespace engine;

TEST(TimeTest, FixedStepsFollowScaledTime) {
    struct Case {
        float frame, scale;
        int frames, expectedSteps;
    };
    const Case cases[] = {
        {1.0f / 60.0f, 1.0f, 60, 50},  // 1 s holds 50 steps of 0.02 s
        {1.0f / 60.0f, 2.0f, 60, 100},
        {1.0f / 60.0f, 0.0f, 60, 0},   // paused game: no physics
        {0.1f, 1.0f, 10, 50},          // a slow machine catches up
    };
    for (const Case& c : cases) {
        Time time;
        time.setTimeScale(c.scale);
        int steps = 0;
        // beginFrame returns the fixed steps due in that frame. Frames of 0.1 s owe five steps of
        // 0.02 s each, so ten of them give 50; at scale 2, one real second holds 2 s of game time
        // and gives 100.
        for (int i = 0; i < c.frames; ++i) steps += time.beginFrame(c.frame);
        EXPECT_EQ(steps, c.expectedSteps) << "frame " << c.frame << " scale " << c.scale;
        EXPECT_NEAR(time.time(), c.frame * c.frames * c.scale, 1e-4f);
    }
}

TEST(TimeTest, AStalledFrameDoesNotJumpTheGameAhead) {
    Time time;
    time.beginFrame(5.0f);
    // A stall of 5 s may move the game on by a quarter of a second at most.
    EXPECT_LE(time.deltaTime(), 0.25f);
}

TEST(RandomTest, IntegerRangeExcludesTheMaximumFloatRangeIncludesBothEnds) {
    Random random(42);
    std::set<int> seen;
    // With 2000 draws over three values, missing one of them by chance is practically impossible.
    for (int i = 0; i < 2000; ++i) {
        int v = random.range(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 4);
        seen.insert(v);
        float f = random.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(random.range(5, 5), 5) << "an empty range gives its minimum";
}

TEST(RandomTest, ASeedRepeatsItsSequence) {
    Random a(7), b(7), c(8);
    // Two seeds may agree on a single draw, so one difference among the twenty is enough.
    bool differs = false;
    for (int i = 0; i < 20; ++i) {
        int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        differs |= x != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}
