#pragma once
// Delayed and repeating calls of a behaviour's named operations, and simple routines: the
// scene system of the delayed-calls phase. Everything counts scaled game time.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/system.h"

namespace engine {

class Behaviour;

class Scheduler : public System {
public:
    explicit Scheduler(Scene& scene) : System(scene) {}

    // Calls `operation` of `owner` after `delay` seconds, then every `rate` seconds when
    // rate > 0 (rate 0: every frame; rate < 0: once). A name the owner has not bound is
    // not scheduled.
    void invoke(Behaviour& owner, std::string_view operation, float delay, float rate);
    void cancel(const Behaviour& owner, std::string_view operation);
    void cancelAll(const Behaviour& owner);
    bool isInvoking(const Behaviour& owner, std::string_view operation) const;
    bool isInvoking(const Behaviour& owner) const;

    // Runs `step` after `seconds` unless the owner is deactivated first.
    void startRoutine(Behaviour& owner, float seconds, std::function<void()> step);

    size_t pendingCount() const { return entries_.size(); }

    Phase phase() const override { return Phase::DelayedCalls; }
    // Runs every call due now. Calls scheduled while it runs wait for the next frame, even
    // with delay 0.
    void step(float deltaTime) override;
    // Everything the object's behaviours have waiting goes.
    void forget(GameObject& object) override;
    void clear() override;

private:
    struct Entry {
        Behaviour* owner = nullptr;
        int operation = -1;           // the owner's operationIndex; -1 for a routine
        std::function<void()> step;   // routines only
        double due = 0.0;             // scaled game time
        float rate = -1.0f;
        uint64_t order = 0;
        uint32_t activation = 0;      // routines: the owner's deactivation count at the start
        bool cancelled = false;
    };
    double now() const;
    void add(Entry entry);
    // A live entry ends (cancelled, or run for the last time).
    static void drop(Entry& entry);

    std::vector<Entry> entries_;
    std::vector<size_t> due_;  // this step's due entries, in the order they run
    uint64_t nextOrder_ = 0;
    uint32_t clears_ = 0;      // a step stops when a call cleared everything
};

}  // namespace engine
