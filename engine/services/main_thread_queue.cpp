/*
 * Collects tasks from different threads under a mutex, each stamped with a frame number, and runs
 * on the main thread those stamped before the current frame.
 */
#include "engine/services/main_thread_queue.h"

#include <algorithm>

#include "engine/core/scene.h"

namespace engine {

// The constructing thread is taken as the main one, so construct the queue there.
MainThreadQueue::MainThreadQueue(Scene& scene)
    : System(scene), mainThread_(std::this_thread::get_id()) {}

long MainThreadQueue::postingFrame() const {
    if (std::this_thread::get_id() == mainThread_) return scene().time().frameCount();
    return lastStep_.load();
}

void MainThreadQueue::post(std::function<void()> task) {
    long frame = postingFrame();
    std::lock_guard lock(mutex_);
    tasks_.push_back({frame, std::move(task)});
}

size_t MainThreadQueue::waiting() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void MainThreadQueue::step(float) {
    long now = scene().time().frameCount();
    lastStep_.store(now);
    {
        std::lock_guard lock(mutex_);
        // With now at 10, tasks stamped 9 move to the front and run, while those stamped 10 stay.
        // The stable partition keeps the posting order in both groups.
        auto waiting = std::stable_partition(tasks_.begin(), tasks_.end(),
                                             [now](const Task& t) { return t.frame < now; });
        if (waiting == tasks_.begin()) return;
        running_.assign(std::make_move_iterator(tasks_.begin()), std::make_move_iterator(waiting));
        tasks_.erase(tasks_.begin(), waiting);
    }
    // Outside the lock: a task may post again.
    for (Task& task : running_) task.run();
    running_.clear();
}

void MainThreadQueue::clear() {
    std::lock_guard lock(mutex_);
    tasks_.clear();
}

}  // namespace engine
