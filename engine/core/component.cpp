#include "engine/core/component.h"

#include <atomic>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

uint32_t nextComponentKind() {
    static std::atomic<uint32_t> next{1};
    return next++;
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Component::holdUpdates(bool held) {
    if (held == updatesHeld_) return;
    updatesHeld_ = held;
    scene().runningChanged(*this);
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (scene().lifecycleDeferred() || !owner_->activeInHierarchy()) return;
    if (enabled && !enableNotified_) {
        enableNotified_ = true;
        if (!started_) scene().queueStart(*this);
        scene().runningChanged(*this);
        onEnable();
    } else if (!enabled && enableNotified_) {
        enableNotified_ = false;
        scene().runningChanged(*this);
        onDisable();
    }
}

}  // namespace engine
