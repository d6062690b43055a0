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
    void cancel(Behaviour& owner, std::string_view operation);
    void cancelAll(Behaviour& owner);
    bool isInvoking(const Behaviour& owner, std::string_view operation) const;
    bool isInvoking(const Behaviour& owner) const;

    // Runs `step` after `seconds` unless the owner is deactivated first.
    void startRoutine(Behaviour& owner, float seconds, std::function<void()> step);

    Phase phase() const override { return Phase::DelayedCalls; }
    // Runs every call due now. Calls scheduled while it runs wait for the next frame, even
    // with delay 0.
    void step(float deltaTime) override;
    // Everything the object's behaviours have waiting goes.
    void forget(GameObject& object) override;
    void clear() override;

private:
    // A live call or routine, in a slot that is reused once it ends. Each owner threads its
    // own slots, so cancelling or asking walks only that owner's calls.
    struct Entry {
        Behaviour* owner = nullptr;
        int operation = -1;           // the owner's operationIndex; -1 for a routine
        std::function<void()> step;   // routines only
        double due = 0.0;             // scaled game time
        float rate = -1.0f;
        uint64_t order = 0;           // of scheduling; a repeat takes a new one each run
        uint32_t activation = 0;      // routines: the owner's deactivation count at the start
        bool live = false;
        int previous = -1, next = -1;  // the owner's other slots
    };
    // When a call falls due. A node whose slot has ended, or holds a later call (another
    // order), is passed over: cancelling leaves the heap alone.
    struct Due {
        double due;
        uint64_t order;
        int slot;
    };
    static bool later(const Due& a, const Due& b) {
        return a.due > b.due || (a.due == b.due && a.order > b.order);
    }
    double now() const;
    int add(Behaviour& owner, double due);
    void push(int slot);
    bool current(const Due& node) const;
    // A live entry ends (cancelled, or run for the last time) and its slot is free again.
    void drop(int slot);
    // Passed-over nodes are swept out once they outnumber the live calls.
    void sweep();

    std::vector<Entry> entries_;
    std::vector<int> free_;
    std::vector<Due> heap_;    // a min-heap by due time, ties by order
    std::vector<Due> due_;     // this step's due calls, in the order they run
    size_t live_ = 0;
    uint64_t nextOrder_ = 0;
    uint32_t clears_ = 0;      // a step stops when a call cleared everything
};

}  // namespace engine
