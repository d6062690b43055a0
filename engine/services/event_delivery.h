#pragma once
// How the SDK stand-ins hand their events to the game. The phone SDKs call their listeners
// on a thread of their own; so do the stand-ins on the desktop. The browser has one thread,
// and headless runs must repeat exactly, so there an event comes in a later frame instead,
// on the main thread. Either way, whoever handles an event queues what touches game state
// to the main thread (MainThreadQueue).
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/system.h"

namespace engine {

enum class DeliveryMode {
    WorkerThread,  // from a thread of the stand-ins' own
    LaterFrame,    // on the main thread, in the frame after the one that caused it
};

// The mode scenes made from now on start with; the platform sets it once at start-up.
void setDefaultDeliveryMode(DeliveryMode mode);

class EventDelivery : public System {
public:
    explicit EventDelivery(Scene& scene);
    ~EventDelivery() override;

    // Changes the mode (tests); events already handed on keep the old one.
    void setMode(DeliveryMode mode);
    // Main thread: `event` runs later, on the worker or in the next frame's late phase.
    void deliver(std::function<void()> event);
    // Waits until the worker has run everything handed to it (tests).
    void drainWorker();

    Phase phase() const override { return Phase::Late; }
    void step(float deltaTime) override;
    // Pending events go with the scene; the worker stops.
    void clear() override;

private:
    struct Event {
        long frame = 0;
        std::function<void()> run;
    };
    void startWorker();
    void stopWorker();
    void workerLoop();

    DeliveryMode mode_;
    std::vector<Event> later_;    // LaterFrame events, main thread only
    std::vector<Event> running_;  // those of this step
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<std::function<void()>> handed_;  // to the worker, under mutex_
    bool busy_ = false;                          // the worker runs an event
    bool stopping_ = false;
};

}  // namespace engine
