#pragma once
// Delayed and repeating calls of a component's named operations, and simple routines.
// Everything counts scaled game time and runs in frame step 4, after update.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class Scheduler {
public:
    // Calls `operation` of `owner` after `delay` seconds, then every `rate` seconds when
    // rate > 0 (rate 0: every frame; rate < 0: once).
    void invoke(Component& owner, std::string_view operation, float delay, float rate);
    void cancel(const Component& owner, std::string_view operation);
    void cancelAll(const Component& owner);
    bool isInvoking(const Component& owner, std::string_view operation) const;
    bool isInvoking(const Component& owner) const;

    // Runs `step` after `seconds`; stopRoutines drops the owner's waiting routines.
    void startRoutine(Component& owner, float seconds, std::function<void()> step);
    void stopRoutines(const Component& owner);

    // Everything the owner has waiting goes (its object is destroyed or pooled).
    void forget(const Component& owner);

    // Runs every call due at `now` (scaled game time). Calls scheduled while it runs wait for
    // the next frame, even with delay 0.
    void step(double now);
    // Drops everything (scene reload).
    void clear() { entries_.clear(); }
    size_t pendingCount() const { return entries_.size(); }
    void setNow(double now) { now_ = now; }

private:
    struct Entry {
        Component* owner = nullptr;
        std::string operation;        // empty for a routine
        std::function<void()> step;   // routines only
        double due = 0.0;
        float rate = -1.0f;
        uint64_t order = 0;
        bool cancelled = false;
    };

    std::vector<Entry> entries_;
    double now_ = 0.0;
    uint64_t nextOrder_ = 0;
};

}  // namespace engine
