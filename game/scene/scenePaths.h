#pragma once
// The driver's PATH: a named root (a user-interface group such as "mainMunGrp", a manager
// scene field such as "sceneGrp", or "canvasGrp") followed by the child path below it.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/driver/driver.h"

namespace engine {
class GameObject;
}

namespace game {

// The object at `path`, or nullptr.
engine::GameObject* findByPath(const std::string& path);
// `query PATH`: {"path", "exists", "active", "text", "fill", "screen": [x, y]}.
nlohmann::json queryPath(const std::string& path);
// `press PATH`: the centre of a shown interface element, or why it cannot be pressed.
engine::DriverHooks::PressPoint pressPath(const std::string& path);

}  // namespace game
