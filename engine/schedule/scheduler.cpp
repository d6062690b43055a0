#include "engine/schedule/scheduler.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/schedule/behaviour.h"

namespace engine {

double Scheduler::now() const { return scene().time().preciseTime(); }

int Scheduler::add(Behaviour& owner, double due) {
    int slot;
    if (free_.empty()) {
        slot = int(entries_.size());
        entries_.emplace_back();
    } else {
        slot = free_.back();
        free_.pop_back();
    }
    Entry& e = entries_[size_t(slot)];
    e.owner = &owner;
    e.due = due;
    e.order = nextOrder_++;
    e.live = true;
    e.previous = -1;
    e.next = owner.firstEntry_;
    if (e.next >= 0) entries_[size_t(e.next)].previous = slot;
    owner.firstEntry_ = slot;
    ++live_;
    return slot;
}

void Scheduler::push(int slot) {
    const Entry& e = entries_[size_t(slot)];
    heap_.push_back({e.due, e.order, slot});
    std::push_heap(heap_.begin(), heap_.end(), later);
}

bool Scheduler::current(const Due& node) const {
    const Entry& e = entries_[size_t(node.slot)];
    return e.live && e.order == node.order;
}

void Scheduler::drop(int slot) {
    Entry& e = entries_[size_t(slot)];
    if (e.previous >= 0) entries_[size_t(e.previous)].next = e.next;
    else e.owner->firstEntry_ = e.next;
    if (e.next >= 0) entries_[size_t(e.next)].previous = e.previous;
    e.live = false;
    e.step = nullptr;
    free_.push_back(slot);
    --live_;
}

void Scheduler::sweep() {
    if (heap_.size() < 64 || heap_.size() < 2 * live_) return;
    std::erase_if(heap_, [this](const Due& node) { return !current(node); });
    std::make_heap(heap_.begin(), heap_.end(), later);
}

void Scheduler::invoke(Behaviour& owner, std::string_view operation, float delay, float rate) {
    int index = owner.operationIndex(operation);
    if (index < 0) return;
    int slot = add(owner, now() + std::max(0.0f, delay));
    Entry& e = entries_[size_t(slot)];
    e.operation = index;
    e.rate = rate;
    push(slot);
}

void Scheduler::cancel(Behaviour& owner, std::string_view operation) {
    if (owner.firstEntry_ < 0) return;
    int index = owner.operationIndex(operation);
    if (index < 0) return;
    for (int slot = owner.firstEntry_, next; slot >= 0; slot = next) {
        next = entries_[size_t(slot)].next;
        if (entries_[size_t(slot)].operation == index) drop(slot);
    }
    sweep();
}

void Scheduler::cancelAll(Behaviour& owner) {
    for (int slot = owner.firstEntry_, next; slot >= 0; slot = next) {
        next = entries_[size_t(slot)].next;
        if (entries_[size_t(slot)].operation >= 0) drop(slot);
    }
    sweep();
}

bool Scheduler::isInvoking(const Behaviour& owner, std::string_view operation) const {
    if (owner.firstEntry_ < 0) return false;
    int index = owner.operationIndex(operation);
    if (index < 0) return false;
    for (int slot = owner.firstEntry_; slot >= 0; slot = entries_[size_t(slot)].next)
        if (entries_[size_t(slot)].operation == index) return true;
    return false;
}

bool Scheduler::isInvoking(const Behaviour& owner) const {
    for (int slot = owner.firstEntry_; slot >= 0; slot = entries_[size_t(slot)].next)
        if (entries_[size_t(slot)].operation >= 0) return true;
    return false;
}

void Scheduler::startRoutine(Behaviour& owner, float seconds, std::function<void()> step) {
    int slot = add(owner, now() + std::max(0.0f, seconds));
    Entry& e = entries_[size_t(slot)];
    e.operation = -1;
    e.rate = -1.0f;
    e.step = std::move(step);
    e.activation = owner.deactivations();
    push(slot);
}

void Scheduler::forget(GameObject& object) {
    for (const auto& c : object.components()) {
        if (!isA<Behaviour>(*c)) continue;
        auto& b = static_cast<Behaviour&>(*c);
        while (b.firstEntry_ >= 0) drop(b.firstEntry_);
    }
    sweep();
}

void Scheduler::clear() {
    // The scene clears its systems before it frees its objects: the owners are still there.
    for (Entry& e : entries_)
        if (e.live) e.owner->firstEntry_ = -1;
    entries_.clear();
    free_.clear();
    heap_.clear();
    live_ = 0;
    ++clears_;
}

void Scheduler::step(float) {
    const double current = now();
    // Due calls run in time order, ties in the order they were scheduled. Calls added by a
    // call wait for the next frame, and a call never moves another, so the calls due at the
    // start are all that run: they leave the heap first, in the order they run.
    due_.clear();
    while (!heap_.empty() && heap_.front().due <= current + 1e-9) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        if (this->current(heap_.back())) due_.push_back(heap_.back());
        heap_.pop_back();
    }
    const uint32_t clears = clears_;
    // Index loop: a call may add entries (which moves them) or cancel any.
    for (size_t k = 0; k < due_.size() && clears_ == clears; ++k) {
        if (!this->current(due_[k])) continue;
        const int slot = due_[k].slot;
        Entry& e = entries_[size_t(slot)];
        Behaviour& owner = *e.owner;
        if (e.operation < 0) {
            std::function<void()> routine = std::move(e.step);
            const bool sameActivation = owner.deactivations() == e.activation;
            drop(slot);
            // A routine ends with the activation it started in.
            if (sameActivation) routine();  // may add or cancel entries
            continue;
        }
        std::function<void()>& operation = owner.operationAt(e.operation);
        if (e.rate < 0.0f) {
            drop(slot);
        } else {
            e.due = e.rate > 0.0f ? e.due + e.rate : current;
            e.order = nextOrder_++;  // a repeat runs at most once per frame
            push(slot);
        }
        // Operations are bound once in the component's constructor, so the reference stays
        // good through the call; calling it in place keeps repeats free of allocations.
        operation();
    }
}

}  // namespace engine
