/*
 * Runs events apart from the code that caused them, on a worker thread or in a later step on the
 * main thread. The first deliver in worker mode starts the thread; clear joins it, and a later
 * deliver can start it again. mutex_ guards handed_ and busy_, while later_ and running_ have no
 * lock.
 */
#include "engine/services/event_delivery.h"

#include "engine/core/scene.h"

namespace engine {
namespace {

DeliveryMode defaultMode = DeliveryMode::LaterFrame;

}  // namespace

void setDefaultDeliveryMode(DeliveryMode mode) {
    defaultMode = mode;
}

EventDelivery::EventDelivery(Scene& scene) : System(scene), mode_(defaultMode) {}

EventDelivery::~EventDelivery() {
    stopWorker();
}

void EventDelivery::setMode(DeliveryMode mode) {
    mode_ = mode;
}

void EventDelivery::deliver(std::function<void()> event) {
    if (mode_ == DeliveryMode::LaterFrame) {
        later_.push_back({scene().time().frameCount(), std::move(event)});
        return;
    }
    if (!worker_.joinable()) startWorker();
    {
        std::lock_guard lock(mutex_);
        handed_.push_back(std::move(event));
    }
    wake_.notify_one();
}

void EventDelivery::drainWorker() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return handed_.empty() && !busy_; });
}

void EventDelivery::step(float) {
    if (later_.empty()) return;
    long now = scene().time().frameCount();
    size_t kept = 0;
    for (size_t i = 0; i < later_.size(); ++i) {
        // An event stamped in frame 7 stays while now is 7 and runs in frame 8. Those that stay
        // are moved down over the gaps, in order.
        if (later_[i].frame < now) running_.push_back(std::move(later_[i]));
        else if (kept++ != i) later_[kept - 1] = std::move(later_[i]);
    }
    later_.resize(kept);
    // An event may cause another; that one waits for the next frame.
    for (Event& e : running_) e.run();
    running_.clear();
}

void EventDelivery::clear() {
    later_.clear();
    stopWorker();
}

void EventDelivery::startWorker() {
    stopping_ = false;
    worker_ = std::thread([this] { workerLoop(); });
}

// Events not yet taken are dropped, but a batch already taken runs to its end before join returns.
// A thread cannot join itself, so no event on the worker may call this.
void EventDelivery::stopWorker() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        handed_.clear();
    }
    wake_.notify_one();
    worker_.join();
}

void EventDelivery::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !handed_.empty(); });
        if (stopping_) break;
        std::vector<std::function<void()>> batch;
        batch.swap(handed_);
        busy_ = true;
        lock.unlock();
        for (auto& event : batch) event();
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace engine
