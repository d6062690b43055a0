// The battle clock: firing times, ids, deferred removal, the two gating flags, no carry-over.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/core.h"
#include "game/core/idleHeroGameManager.h"
#include "game/timing/stg3DTime.h"

using game::idleHeroGameManager;
using game::stg3DTime;

namespace {

// A clock in a scene of its own, gated by a manager that never starts (its object is asleep).
class clockFixture : public testing::Test {
protected:
    static constexpr float kFrame = 0.25f;  // exact in binary, so sums are exact
    engine::Scene scene;
    idleHeroGameManager* manager = nullptr;
    stg3DTime* clock = nullptr;
    int frame = 0;

    void SetUp() override {
        engine::GameObject& sleeper = scene.create("manager");
        sleeper.setActive(false);
        manager = &sleeper.addComponent<idleHeroGameManager>();
        clock = &scene.create("clock").addComponent<stg3DTime>();
        manager->isGameStarted = true;
        manager->isCameraToFightPos = true;
    }
    // Frames of `delta` game seconds (through the time scale: the engine caps a real frame).
    void step(int count = 1, float delta = kFrame) {
        scene.time().setTimeScale(delta / kFrame);
        for (int i = 0; i < count; ++i) {
            ++frame;
            scene.tick(kFrame);
        }
    }
};

struct firingCase {
    const char* name;
    float rate;
    int ticks;
    float delta;
    int frames;
    std::vector<int> firedAt;  // frame numbers
};

}  // namespace

TEST_F(clockFixture, FiresAtItsTimes) {
    const firingCase cases[] = {
        {"one shot at 2 s", 2.0f, 1, kFrame, 12, {8}},
        {"repeating every 0.5 s", 0.5f, 0, kFrame, 8, {2, 4, 6, 8}},
        {"three ticks then done", 0.5f, 3, kFrame, 10, {2, 4, 6}},
        {"rate 0 fires every frame", 0.0f, 2, kFrame, 4, {1, 2}},
        {"negative rate acts as 0", -1.0f, 1, kFrame, 3, {1}},
        {"negative ticks repeat forever", 0.25f, -3, kFrame, 5, {1, 2, 3, 4, 5}},
        // A frame longer than the rate fires once; the excess is lost, not carried over
        // (carried over, 0.75 s every 0.5 s frame would fire at frames 2, 3, 5, 6).
        {"overshoot is dropped", 0.75f, 0, 0.5f, 6, {2, 4, 6}},
        {"a long frame fires once", 0.1f, 0, 1.0f, 2, {1, 2}},
    };
    for (const firingCase& c : cases) {
        SCOPED_TRACE(c.name);
        clock->clearAllTimers();
        frame = 0;
        std::vector<int> fired;
        clock->AddTimer(c.rate, c.ticks, [&](int) { fired.push_back(frame); });
        step(c.frames, c.delta);
        EXPECT_EQ(fired, c.firedAt);
    }
}

TEST_F(clockFixture, OneShotStaysCountedUntilTheNextRunningFrame) {
    int countInside = -1;
    int firedWith = 0;
    int id = clock->AddTimer(2.0f, 1, [&](int timerId) {
        firedWith = timerId;
        countInside = clock->getTimersCount();
    });
    step(8);
    EXPECT_EQ(firedWith, id);
    EXPECT_EQ(countInside, 1);
    EXPECT_EQ(clock->getTimersCount(), 1);  // finished, waiting for its removal
    step();
    EXPECT_EQ(clock->getTimersCount(), 0);
}

TEST_F(clockFixture, IdsStartAtOneAndNeverRepeat) {
    auto none = [](int) {};
    EXPECT_EQ(clock->AddTimer(1.0f, none), 1);
    EXPECT_EQ(clock->AddTimer(1.0f, 1, none), 2);
    clock->clearAllTimers();
    EXPECT_EQ(clock->getTimersCount(), 0);
    EXPECT_EQ(clock->AddTimer(1.0f, none), 3);
}

TEST_F(clockFixture, RemovalWaitsForTheNextRunningFrame) {
    std::vector<int> fired;
    int id = clock->AddTimer(0.5f, [&](int) { fired.push_back(frame); });
    step(2);
    clock->RemoveTimer(id);
    clock->RemoveTimer(id);   // twice: removed once, no harm
    clock->RemoveTimer(999);  // unknown: ignored
    EXPECT_EQ(clock->getTimersCount(), 1);
    step(4);
    EXPECT_EQ(fired, std::vector<int>{2});
    EXPECT_EQ(clock->getTimersCount(), 0);
}

TEST_F(clockFixture, TimersDueTogetherFireInOrderOfCreation) {
    std::vector<int> order;
    int late = clock->AddTimer(0.5f, 1, [&](int id) { order.push_back(id); });
    int early = clock->AddTimer(0.5f, 1, [&](int id) { order.push_back(id); });
    step(2);
    EXPECT_EQ(order, (std::vector<int>{late, early}));
}

TEST_F(clockFixture, FrozenUnlessBothFlagsHold) {
    struct gate {
        const char* name;
        bool started;
        bool atFightPos;
    };
    const gate closed[] = {
        {"menu", false, false}, {"camera flight", true, false}, {"result screen", false, true}};
    for (const gate& g : closed) {
        SCOPED_TRACE(g.name);
        clock->clearAllTimers();
        int fired = 0;
        clock->AddTimer(0.5f, 1, [&](int) { ++fired; });   // fires in frame 2
        clock->AddTimer(0.25f, 1, [&](int) { ++fired; });  // fires in frame 1
        manager->isGameStarted = manager->isCameraToFightPos = true;
        step();
        EXPECT_EQ(fired, 1);
        manager->isGameStarted = g.started;
        manager->isCameraToFightPos = g.atFightPos;
        step(8);
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(clock->getTimersCount(), 2);  // the finished one waits too
        manager->isGameStarted = manager->isCameraToFightPos = true;
        step();
        EXPECT_EQ(fired, 2);
        EXPECT_EQ(clock->getTimersCount(), 1);
    }
}

TEST_F(clockFixture, CallbacksMayAddOrClear) {
    std::vector<int> fired;
    clock->AddTimer(0.25f, 1, [&](int) {
        fired.push_back(1);
        clock->AddTimer(0.0f, 1, [&](int) { fired.push_back(2); });  // ticked in this pass
    });
    step();
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));

    clock->clearAllTimers();
    fired.clear();
    clock->AddTimer(0.25f, 1, [&](int) {
        fired.push_back(3);
        clock->clearAllTimers();
    });
    clock->AddTimer(0.25f, 1, [&](int) { fired.push_back(4); });
    step(2);
    EXPECT_EQ(fired, std::vector<int>{3});
    EXPECT_EQ(clock->getTimersCount(), 0);
}

TEST(stg3DTimeWithoutManager, DoesNothing) {
    ASSERT_EQ(idleHeroGameManager::Instance, nullptr);
    engine::Scene scene;
    auto& clock = scene.create("clock").addComponent<stg3DTime>();
    int fired = 0;
    clock.AddTimer(0.0f, [&](int) { ++fired; });
    scene.tick(0.25f);
    EXPECT_EQ(fired, 0);
}
