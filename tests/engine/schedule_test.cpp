// Delayed and repeating calls by operation name, and routines.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"
#include "engine/pool/pool.h"
#include "engine/schedule/schedule.h"

using namespace engine;

namespace {

const float kFrame = 1.0f / 60.0f;

// Records the scene time of every call of its operations.
struct Caller : Behaviour {
    std::vector<float> pings, pongs;
    std::function<void()> onPing;
    Caller() {
        bindOperation("ping", [this] {
            pings.push_back(scene().time().time());
            if (onPing) onPing();
        });
        bindOperation("pong", [this] { pongs.push_back(scene().time().time()); });
    }
};

struct ScheduleTest : ::testing::Test {
    Scene scene;
    Caller* caller = nullptr;
    void SetUp() override { caller = &scene.create("caller").addComponent<Caller>(); }
    void run(float seconds) {
        for (int i = 0, n = int(seconds / kFrame + 0.5f); i < n; ++i) scene.tick(kFrame);
    }
};

}  // namespace

TEST_F(ScheduleTest, InvokeOnceAfterItsDelay) {
    caller->invoke("ping", 0.5f);
    EXPECT_TRUE(caller->isInvoking("ping"));
    run(0.49f);
    EXPECT_TRUE(caller->pings.empty());
    run(0.05f);
    ASSERT_EQ(caller->pings.size(), 1u);
    EXPECT_NEAR(caller->pings[0], 0.5f, kFrame);
    EXPECT_FALSE(caller->isInvoking("ping"));
    run(1.0f);
    EXPECT_EQ(caller->pings.size(), 1u);
}

TEST_F(ScheduleTest, RepeatingKeepsItsCadence) {
    caller->invokeRepeating("ping", 0.1f, 0.1f);
    run(1.0f);
    ASSERT_EQ(caller->pings.size(), 10u);
    for (size_t i = 0; i < caller->pings.size(); ++i)
        EXPECT_NEAR(caller->pings[i], 0.1f * float(i + 1), kFrame) << "call " << i;
}

TEST_F(ScheduleTest, CancelByNameLeavesTheOthers) {
    caller->invokeRepeating("ping", 0.1f, 0.1f);
    caller->invoke("pong", 0.5f);
    run(0.25f);
    caller->cancelInvoke("ping");
    EXPECT_FALSE(caller->isInvoking("ping"));
    EXPECT_TRUE(caller->isInvoking("pong"));
    run(0.5f);
    EXPECT_EQ(caller->pings.size(), 2u);
    EXPECT_EQ(caller->pongs.size(), 1u);
}

TEST_F(ScheduleTest, CancelAllStopsEverything) {
    caller->invokeRepeating("ping", 0.1f, 0.1f);
    caller->invoke("pong", 0.5f);
    caller->cancelInvoke();
    EXPECT_FALSE(caller->isInvoking());
    run(1.0f);
    EXPECT_TRUE(caller->pings.empty());
    EXPECT_TRUE(caller->pongs.empty());
}

TEST_F(ScheduleTest, CallScheduledFromInsideACallWaitsForALaterFrame) {
    int rescheduled = 0;
    caller->onPing = [&] {
        if (rescheduled++ < 2) caller->invoke("ping", 0.0f);
    };
    caller->invoke("ping", 0.0f);
    scene.tick(kFrame);
    EXPECT_EQ(caller->pings.size(), 1u) << "a zero delay set inside a call must not loop this frame";
    scene.tick(kFrame);
    scene.tick(kFrame);
    EXPECT_EQ(caller->pings.size(), 3u);
}

// Calls that fall due in one frame run in the order of their due times, ties in the order
// they were scheduled, and one of them may cancel another that is due in the same frame.
TEST_F(ScheduleTest, CallsDueInOneFrameRunInTimeOrderAndMayCancelEachOther) {
    std::vector<std::string> order;
    struct Named : Behaviour {
        std::vector<std::string>* order = nullptr;
        std::function<void()> then;
        explicit Named(std::vector<std::string>* log) : order(log) {
            for (const char* name : {"a", "b", "c", "d"})
                bindOperation(name, [this, name] {
                    order->push_back(name);
                    if (then && std::string_view(name) == "b") then();
                });
        }
    };
    Named& first = scene.create("first").addComponent<Named>(&order);
    Named& second = scene.create("second").addComponent<Named>(&order);
    first.invoke("c", 0.010f);
    second.invoke("a", 0.012f);
    first.invoke("b", 0.004f);
    second.invoke("d", 0.010f);  // the same time as c, scheduled after it
    first.invoke("a", 0.015f);   // cancelled by b before its turn
    first.then = [&] { first.cancelInvoke("a"); };
    scene.tick(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "d", "a"}));
}

TEST_F(ScheduleTest, CallCancellingItselfInsideARepeat) {
    caller->onPing = [&] { caller->cancelInvoke("ping"); };
    caller->invokeRepeating("ping", 0.1f, 0.1f);
    run(1.0f);
    EXPECT_EQ(caller->pings.size(), 1u);
}

// An ended call's place is taken by the next one scheduled: the cancelled call must not run
// in its stead at the old time, nor the new one at the old time, however often it happens.
TEST_F(ScheduleTest, ACancelledCallsPlaceTakenByANewCallRunsOnlyTheNewOneAtItsTime) {
    for (int i = 0; i < 200; ++i) {
        caller->invoke("ping", 0.1f);
        caller->cancelInvoke("ping");
    }
    caller->invoke("pong", 0.5f);
    run(0.3f);
    EXPECT_TRUE(caller->pings.empty());
    EXPECT_TRUE(caller->pongs.empty());
    run(0.3f);
    ASSERT_EQ(caller->pongs.size(), 1u);
    EXPECT_NEAR(caller->pongs[0], 0.5f, kFrame);
    EXPECT_TRUE(caller->pings.empty());
}

TEST_F(ScheduleTest, UnknownOperationIsRefused) {
    caller->invoke("nothing", 0.1f);
    EXPECT_FALSE(caller->isInvoking("nothing"));
}

TEST_F(ScheduleTest, CallsGoOnWhileTheComponentIsDisabled) {
    caller->setEnabled(false);
    caller->invoke("ping", 0.1f);
    run(0.2f);
    EXPECT_EQ(caller->pings.size(), 1u);
}

TEST_F(ScheduleTest, RoutinesStopWhenTheObjectIsDeactivated) {
    int ran = 0;
    caller->startRoutine(0.2f, [&] { ++ran; });
    caller->startRoutine(0.5f, [&] { ++ran; });
    run(0.3f);
    EXPECT_EQ(ran, 1);
    caller->gameObject().setActive(false);
    caller->gameObject().setActive(true);
    run(0.5f);
    EXPECT_EQ(ran, 1);
}

TEST(PoolSchedule, DespawnDropsTheInstancesPendingCalls) {
    Scene scene;
    const Template& t = scene.system<engine::Pool>().add({"caller", {}, Vec3(1.0f), [](GameObject& o) { o.addComponent<Caller>(); }});
    GameObject& first = scene.system<engine::Pool>().spawn(t, Vec3(0.0f), Quat(1, 0, 0, 0));
    auto* caller = first.getComponent<Caller>();
    caller->invoke("ping", 0.5f);
    scene.system<engine::Pool>().despawn(first);
    GameObject& again = scene.system<engine::Pool>().spawn(t, Vec3(0.0f), Quat(1, 0, 0, 0));
    ASSERT_EQ(&again, &first);
    for (int i = 0; i < 60; ++i) scene.tick(kFrame);
    EXPECT_TRUE(caller->pings.empty()) << "a reused instance heard its previous life's call";
    // What the instance schedules in its new life is its own to ask about and cancel.
    caller->invoke("pong", 0.5f);
    EXPECT_TRUE(caller->isInvoking("pong"));
    caller->cancelInvoke("pong");
    EXPECT_FALSE(caller->isInvoking());
}

// However its calls ended (run out, cancelled one way or another, a routine done or left
// behind), a behaviour can schedule, ask about and cancel the next ones.
TEST(ScheduleAgain, CallsScheduledAfterOthersEndedAreSeenAndCancelled) {
    struct EndCase {
        const char* name;
        void (*end)(Caller&);
    };
    const EndCase cases[] = {
        {"ran once", [](Caller& c) { c.invoke("ping", 0.0f); }},
        {"cancelled by name",
         [](Caller& c) {
             c.invokeRepeating("ping", 0.1f, 0.1f);
             c.cancelInvoke("ping");
         }},
        {"all cancelled",
         [](Caller& c) {
             c.invoke("ping", 0.2f);
             c.invoke("pong", 0.2f);
             c.cancelInvoke();
         }},
        {"a routine done", [](Caller& c) { c.startRoutine(0.0f, [] {}); }},
        {"a routine left behind",
         [](Caller& c) {
             c.startRoutine(0.1f, [] {});
             c.gameObject().setActive(false);
             c.gameObject().setActive(true);
         }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Caller& caller = scene.create("caller").addComponent<Caller>();
        auto run = [&](int frames) {
            for (int i = 0; i < frames; ++i) scene.tick(kFrame);
        };
        c.end(caller);
        run(30);
        EXPECT_FALSE(caller.isInvoking());
        caller.invokeRepeating("pong", 0.1f, 0.1f);
        caller.invoke("ping", 0.1f);
        EXPECT_TRUE(caller.isInvoking("pong"));
        caller.cancelInvoke("pong");
        EXPECT_FALSE(caller.isInvoking("pong"));
        EXPECT_TRUE(caller.isInvoking("ping"));
        caller.cancelInvoke();
        EXPECT_FALSE(caller.isInvoking());
        size_t pings = caller.pings.size();
        run(30);
        EXPECT_EQ(caller.pings.size(), pings) << "a cancelled call ran";
    }
}
