// Navigation agents on flat ground: straight runs, acceleration, arrival, stop and resume.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/nav/nav_agent.h"

using namespace engine;

namespace {

// Drives one agent across flat ground by ticking the scene in steps of a sixtieth of a second and
// reads its position back from the transform. Each test gives a destination, runs for some
// seconds, changes one thing and runs again. The expected distances follow from the fixture's
// speed of 4 and acceleration of 8.
constexpr float kFrame = 1.0f / 60.0f;

class navFixture : public testing::Test {
protected:
    Scene scene;
    GameObject* body = nullptr;
    NavAgent* agent = nullptr;

    void SetUp() override {
        body = &scene.create("runner");
        agent = &body->addComponent<NavAgent>();
        agent->speed = 4.0f;
        agent->acceleration = 8.0f;
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame count, so a quotient just under 60 still gives 60
        // ticks for one second.
        for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i) scene.tick(kFrame);
    }
    Vec3 at() const { return body->transform().position(); }
};

}  // namespace

TEST_F(navFixture, RunsStraightToItsDestinationAndStops) {
    body->transform().setPosition({2.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent->setDestination({2.0f, 5.0f, 20.0f}));  // the height is ignored
    run(1.0f);
    // 0.5 s speeding up (1 m), then 0.5 s at 4 m/s (2 m).
    EXPECT_NEAR(at().z, 3.0f, 0.1f);
    EXPECT_FLOAT_EQ(at().x, 2.0f);
    EXPECT_FLOAT_EQ(at().y, 0.0f);
    EXPECT_NEAR(agent->velocity().z, 4.0f, 1e-3f);
    EXPECT_NEAR(agent->remainingDistance(), 17.0f, 0.1f);
    EXPECT_FALSE(agent->atDestination());
    // About 17 m remain, which take some 4.25 s at full speed, so 5 s are enough to arrive.
    run(5.0f);
    EXPECT_FLOAT_EQ(at().z, 20.0f) << "never past the end";
    EXPECT_TRUE(agent->atDestination());
    EXPECT_EQ(agent->velocity(), Vec3(0.0f));
    // It faces the way it ran (+z).
    EXPECT_NEAR(body->transform().forward().z, 1.0f, 1e-4f);
}

TEST_F(navFixture, StoppingDistanceEndsTheRunShort) {
    agent->stoppingDistance = 2.0f;
    agent->setDestination({0.0f, 0.0f, -10.0f});
    run(5.0f);
    // The run ends 2 short of -10, at -8.
    EXPECT_NEAR(at().z, -8.0f, 1e-3f);
    EXPECT_TRUE(agent->atDestination());
    EXPECT_NEAR(body->transform().forward().z, -1.0f, 1e-4f);
}

TEST_F(navFixture, StopHoldsAndResumeGoesOn) {
    agent->setDestination({0.0f, 0.0f, 10.0f});
    run(1.0f);
    agent->stop();
    float held = at().z;
    run(1.0f);
    EXPECT_FLOAT_EQ(at().z, held);
    EXPECT_TRUE(agent->isStopped());
    EXPECT_TRUE(agent->hasPath());
    agent->resume();
    run(0.5f);
    // From standing, half a second at 8 m/s² covers 0.5 * 8 * 0.25 = 1 m; had it kept its old
    // speed it would cover 2 m.
    EXPECT_NEAR(at().z, held + 1.0f, 0.1f) << "speeds up again from standing";
}

TEST_F(navFixture, ResetPathStandsStill) {
    agent->setDestination({0.0f, 0.0f, 10.0f});
    run(1.0f);
    // Unlike stop(), this drops the path, so hasPath() turns false and no distance remains.
    agent->resetPath();
    float held = at().z;
    run(1.0f);
    EXPECT_FLOAT_EQ(at().z, held);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(navFixture, ASwitchedOffAgentDoesNotMoveAndForgetsItsPath) {
    agent->setDestination({0.0f, 0.0f, 10.0f});
    run(0.5f);
    agent->setEnabled(false);
    float held = at().z;
    run(1.0f);
    EXPECT_FLOAT_EQ(at().z, held);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->setDestination({0.0f, 0.0f, 5.0f})) << "no orders while switched off";
    // The object goes to sleep before the agent is enabled again, so only the sleeping object can
    // be the reason for the refusal.
    body->setActive(false);
    agent->setEnabled(true);
    EXPECT_FALSE(agent->setDestination({0.0f, 0.0f, 5.0f})) << "nor while its object sleeps";
}

TEST_F(navFixture, ANewSpeedAppliesAtOnce) {
    agent->setDestination({0.0f, 0.0f, 50.0f});
    run(1.0f);
    agent->speed = 1.0f;
    float from = at().z;
    run(1.0f);
    // Braking from 4 to 1 at 8 m/s² would add about 0.56 m, far beyond the tolerance, so the new
    // speed must apply without slowing down first.
    EXPECT_NEAR(at().z - from, 1.0f, 0.05f);
}
