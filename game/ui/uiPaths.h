#pragma once
// Reaching the interface's objects by their paths below a group, as the controller's screens
// name them; every helper does nothing on a missing group or path.
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"

namespace game::uiPaths {

inline void show(engine::GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}

inline bool isShown(const engine::GameObject* object) { return object && object->activeSelf(); }

inline engine::GameObject* below(engine::GameObject* group, const char* path) {
    engine::Transform* found = group ? group->transform().find(path) : nullptr;
    return found ? &found->gameObject() : nullptr;
}

template <class T>
T* componentBelow(engine::GameObject* group, const char* path) {
    engine::GameObject* object = below(group, path);
    return object ? object->getComponent<T>() : nullptr;
}

inline void setText(engine::GameObject* group, const char* path, const std::string& text) {
    if (auto* label = componentBelow<engine::Label>(group, path)) label->text = text;
}

}  // namespace game::uiPaths
