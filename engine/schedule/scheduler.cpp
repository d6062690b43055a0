#include "engine/schedule/scheduler.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/schedule/behaviour.h"

namespace engine {

double Scheduler::now() const { return scene().time().preciseTime(); }

// Each behaviour counts its live entries, so asking about or cancelling the calls of one with
// none, the common case, walks nothing.
void Scheduler::add(Entry entry) {
    ++entry.owner->scheduled_;
    entries_.push_back(std::move(entry));
}

void Scheduler::drop(Entry& entry) {
    entry.cancelled = true;
    --entry.owner->scheduled_;
}

void Scheduler::invoke(Behaviour& owner, std::string_view operation, float delay, float rate) {
    Entry e;
    e.owner = &owner;
    e.operation = owner.operationIndex(operation);
    if (e.operation < 0) return;
    e.due = now() + std::max(0.0f, delay);
    e.rate = rate;
    e.order = nextOrder_++;
    add(std::move(e));
}

// A cancelled entry's owner may be gone and its address reused: only live entries are matched.
void Scheduler::cancel(const Behaviour& owner, std::string_view operation) {
    if (owner.scheduled_ == 0) return;
    int index = owner.operationIndex(operation);
    if (index < 0) return;
    for (Entry& e : entries_)
        if (!e.cancelled && e.owner == &owner && e.operation == index) drop(e);
}

void Scheduler::cancelAll(const Behaviour& owner) {
    if (owner.scheduled_ == 0) return;
    for (Entry& e : entries_)
        if (!e.cancelled && e.owner == &owner && e.operation >= 0) drop(e);
}

bool Scheduler::isInvoking(const Behaviour& owner, std::string_view operation) const {
    if (owner.scheduled_ == 0) return false;
    int index = owner.operationIndex(operation);
    return index >= 0 && std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
               return !e.cancelled && e.owner == &owner && e.operation == index;
           });
}

bool Scheduler::isInvoking(const Behaviour& owner) const {
    if (owner.scheduled_ == 0) return false;
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.owner == &owner && e.operation >= 0;
    });
}

void Scheduler::startRoutine(Behaviour& owner, float seconds, std::function<void()> step) {
    Entry e;
    e.owner = &owner;
    e.step = std::move(step);
    e.due = now() + std::max(0.0f, seconds);
    e.order = nextOrder_++;
    e.activation = owner.deactivations();
    add(std::move(e));
}

void Scheduler::forget(GameObject& object) {
    uint32_t live = 0;
    for (const auto& c : object.components())
        if (auto* b = dynamic_cast<const Behaviour*>(c.get())) live += b->scheduled_;
    if (live == 0) return;
    // A cancelled entry may outlive its owner until the next step: never look behind it.
    for (Entry& e : entries_)
        if (!e.cancelled && &e.owner->gameObject() == &object) drop(e);
}

void Scheduler::clear() {
    // The scene clears its systems before it frees its objects: the owners are still there.
    for (Entry& e : entries_)
        if (!e.cancelled) e.owner->scheduled_ = 0;
    entries_.clear();
    ++clears_;
}

void Scheduler::step(float) {
    const double current = now();
    // Due entries run in time order, ties in the order they were scheduled. Entries added by
    // a call get an order at or above `cutoff` and wait for the next frame, and a call never
    // moves another entry, so the entries due at the start are all that run, in one sort.
    uint64_t cutoff = nextOrder_;
    due_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.cancelled && e.order < cutoff && e.due <= current + 1e-9) due_.push_back(i);
    }
    std::sort(due_.begin(), due_.end(), [this](size_t a, size_t b) {
        const Entry &x = entries_[a], &y = entries_[b];
        return x.due < y.due || (x.due == y.due && x.order < y.order);
    });
    const uint32_t clears = clears_;
    // Index loop: a call may add entries (which moves them) or cancel any.
    for (size_t k = 0; k < due_.size() && clears_ == clears; ++k) {
        Entry& e = entries_[due_[k]];
        if (e.cancelled) continue;
        if (e.operation < 0) {
            std::function<void()> routine = std::move(e.step);
            drop(e);
            // A routine ends with the activation it started in.
            if (e.owner->deactivations() == e.activation) routine();  // may add or cancel entries
            continue;
        }
        std::function<void()>& operation = e.owner->operationAt(e.operation);
        if (e.rate < 0.0f) {
            drop(e);
        } else {
            e.due = e.rate > 0.0f ? e.due + e.rate : current;
            e.order = nextOrder_++;  // a repeat runs at most once per frame
        }
        // Operations are bound once in the component's constructor, so the reference stays
        // good through the call; calling it in place keeps repeats free of allocations.
        operation();
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

}  // namespace engine
