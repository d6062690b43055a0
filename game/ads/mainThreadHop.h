#pragma once
// The way an ad wrapper's SDK handlers reach it: a handler may run on the SDK's thread, so it
// only queues its work to the main thread, where it runs next frame if the wrapper still lives.
#include <functional>
#include <memory>

#include "engine/services/main_thread_queue.h"

namespace game {

template <class T>
class mainThreadHop {
public:
    // Work for `owner`, queued on `queue`; call it in the owner's start.
    void bind(T& owner, engine::MainThreadQueue& queue) {
        alive_ = std::make_shared<T*>(&owner);
        queue_ = &queue;
    }

    // A handle safe to copy into handlers that run on any thread.
    class handle {
    public:
        // Runs `work` on the main thread next frame, unless the owner is gone by then.
        void post(std::function<void(T&)> work) const {
            if (queue_) queue_->post(guarded(std::move(work)));
        }
        // `work` on the owner as a task for whoever runs it on the main thread; nothing once
        // the owner is gone.
        std::function<void()> guarded(std::function<void(T&)> work) const {
            return [alive = alive_, work = std::move(work)] {
                if (std::shared_ptr<T*> owner = alive.lock()) work(**owner);
            };
        }

    private:
        friend class mainThreadHop;
        std::weak_ptr<T*> alive_;
        engine::MainThreadQueue* queue_ = nullptr;
    };

    handle to() const {
        handle h;
        h.alive_ = alive_;
        h.queue_ = queue_;
        return h;
    }

private:
    std::shared_ptr<T*> alive_;  // goes with the owner
    engine::MainThreadQueue* queue_ = nullptr;
};

}  // namespace game
