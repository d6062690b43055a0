/*
 * Keeps a component's named operations in a list and forwards requests to run them later to the
 * scene's Scheduler. A name is resolved to its index in that list, and the scheduler stores the
 * index rather than the name, so bound operations must keep their positions. Scheduling and
 * cancelling go through system<Scheduler>(), while the queries use findSystem and answer false
 * when there is no scheduler.
 */
#include "engine/schedule/behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/schedule/scheduler.h"

namespace engine {

void Behaviour::bindOperation(std::string name, std::function<void()> operation) {
    // Rebinding a name replaces the callable in place, so an index the scheduler already holds
    // stays valid and calls the new operation.
    for (Operation& op : operations_) {
        if (op.name == name) {
            op.call = std::move(operation);
            return;
        }
    }
    operations_.push_back({std::move(name), std::move(operation)});
}

std::function<void()>* Behaviour::findOperation(std::string_view name) {
    int index = operationIndex(name);
    return index < 0 ? nullptr : &operationAt(index);
}

int Behaviour::operationIndex(std::string_view name) const {
    for (size_t i = 0; i < operations_.size(); ++i)
        if (operations_[i].name == name) return int(i);
    return -1;
}

void Behaviour::invoke(std::string_view operation, float delay) {
    // A negative rate marks a single call: the scheduler drops the entry before running it instead
    // of queuing a repeat.
    invokeRepeating(operation, delay, -1.0f);
}

void Behaviour::invokeRepeating(std::string_view operation, float delay, float rate) {
    if (!findOperation(operation)) {
        logError("SCHEDULE", "[", gameObject().name(), "] has no operation '", operation,
                 "' to invoke; bind it with bindOperation in the component's constructor");
        return;
    }
    scene().system<Scheduler>().invoke(*this, operation, delay, rate);
}

void Behaviour::cancelInvoke(std::string_view operation) {
    scene().system<Scheduler>().cancel(*this, operation);
}

void Behaviour::cancelInvoke() { scene().system<Scheduler>().cancelAll(*this); }

bool Behaviour::isInvoking(std::string_view operation) const {
    const Scheduler* scheduler = scene().findSystem<Scheduler>();
    return scheduler && scheduler->isInvoking(*this, operation);
}

bool Behaviour::isInvoking() const {
    const Scheduler* scheduler = scene().findSystem<Scheduler>();
    return scheduler && scheduler->isInvoking(*this);
}

void Behaviour::startRoutine(float seconds, std::function<void()> step) {
    if (!gameObject().activeInHierarchy()) return;  // an inactive object runs no routines
    scene().system<Scheduler>().startRoutine(*this, seconds, std::move(step));
}

}  // namespace engine
