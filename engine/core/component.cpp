#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/schedule/scheduler.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (scene().lifecycleDeferred() || !owner_->activeInHierarchy()) return;
    if (enabled && !enableNotified_) {
        enableNotified_ = true;
        onEnable();
    } else if (!enabled && enableNotified_) {
        enableNotified_ = false;
        onDisable();
    }
}

void Component::bindOperation(std::string name, std::function<void()> operation) {
    for (Operation& op : operations_) {
        if (op.name == name) {
            op.call = std::move(operation);
            return;
        }
    }
    operations_.push_back({std::move(name), std::move(operation)});
}

std::function<void()>* Component::findOperation(std::string_view name) {
    for (Operation& op : operations_)
        if (op.name == name) return &op.call;
    return nullptr;
}

void Component::invoke(std::string_view operation, float delay) {
    invokeRepeating(operation, delay, -1.0f);
}

void Component::invokeRepeating(std::string_view operation, float delay, float rate) {
    if (!findOperation(operation)) {
        logError("SCHEDULE", "[", owner_->name(), "] has no operation '", operation,
                 "' to invoke; bind it with bindOperation in the component's constructor");
        return;
    }
    scene().scheduler().invoke(*this, operation, delay, rate);
}

void Component::cancelInvoke(std::string_view operation) { scene().scheduler().cancel(*this, operation); }
void Component::cancelInvoke() { scene().scheduler().cancelAll(*this); }
bool Component::isInvoking(std::string_view operation) const {
    return owner_->scene().scheduler().isInvoking(*this, operation);
}
bool Component::isInvoking() const { return owner_->scene().scheduler().isInvoking(*this); }

void Component::startRoutine(float seconds, std::function<void()> step) {
    if (!owner_->activeInHierarchy()) return;  // an inactive object runs no routines
    scene().scheduler().startRoutine(*this, seconds, std::move(step));
}

void Component::stopAllRoutines() { scene().scheduler().stopRoutines(*this); }

}  // namespace engine
