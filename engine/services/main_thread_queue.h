#pragma once
// Work handed to the main thread from anywhere: an SDK's event handler on its own thread, or
// a task the game wants run in the next frame. Tasks run in the delayed-calls phase of the
// first frame after the one they were posted in, in the order they were posted.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/system.h"

namespace engine {

class MainThreadQueue : public System {
public:
    explicit MainThreadQueue(Scene& scene);

    // Any thread: `task` runs on the main thread in the next frame.
    void post(std::function<void()> task);
    // Tasks waiting now (tests).
    size_t waiting() const;

    Phase phase() const override { return Phase::DelayedCalls; }
    // Runs the tasks posted before this frame; those they post wait for the next one.
    void step(float deltaTime) override;
    // The scene goes: its tasks would find nothing they knew.
    void clear() override;

private:
    struct Task {
        long frame = 0;  // the frame it was posted in
        std::function<void()> run;
    };
    // The frame a task belongs to: the main thread reads the scene's count; other threads
    // the count of the last step begun, so theirs run in the step after it.
    long postingFrame() const;

    std::thread::id mainThread_;
    std::atomic<long> lastStep_{0};
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
    std::vector<Task> running_;  // the main thread's, while a step runs them
};

}  // namespace engine
