#include "engine/core/component.h"

#include <algorithm>
#include <mutex>
#include <typeinfo>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

// By the type's record: one type seen under two records (a type from another module) takes
// two kinds, each answered right on its own.
uint32_t componentKindOf(const std::type_info& type) {
    static std::mutex guard;
    static std::vector<const std::type_info*> kinds;  // a kind is its place here, from 1
    std::lock_guard<std::mutex> lock(guard);
    auto known = std::find(kinds.begin(), kinds.end(), &type);
    if (known == kinds.end()) known = kinds.insert(known, &type);
    return uint32_t(known - kinds.begin()) + 1;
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
