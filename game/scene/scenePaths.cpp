/*
 * Turns a text path such as "canvasGrp/child" into a live object and answers the driver's
 * questions about it. Query and press both start from findByPath, which matches the first segment
 * against the roots and walks the rest down the transforms. The query gives JSON with null where
 * there is no value; the press gives a screen point or an error text. Nothing is kept between
 * calls, so each answer reflects the roots the managers hold at that moment.
 */
#include "game/scene/scenePaths.h"

#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/core/idleHeroGameManager.h"
#include "game/ui/UIController.h"

namespace game {
namespace {

using engine::GameObject;
using nlohmann::json;

// Either manager may be absent, and then its names are simply left out. Entries may hold null
// pointers; findByPath skips those.
std::vector<std::pair<std::string, GameObject*>> namedRoots() {
    std::vector<std::pair<std::string, GameObject*>> roots;
    if (UIController* ui = UIController::Instance) {
        for (const auto& [name, group] : ui->groups()) roots.emplace_back(name, group);
        roots.emplace_back("canvasGrp", ui->canvasGrp);
    }
    if (idleHeroGameManager* m = idleHeroGameManager::Instance) {
        roots.emplace_back("heroMainCamera", m->heroMainCamera);
        roots.emplace_back("heroGrp", m->heroGrp);
        roots.emplace_back("monsterSpawenGrp", m->monsterSpawenGrp);
        roots.emplace_back("sceneGrp", m->sceneGrp);
        roots.emplace_back("mapCenter", m->mapCenter);
    }
    return roots;
}

// The label that names the element: its own, else the first one inside it (a button's caption).
const engine::Label* labelOf(const GameObject& object) {
    return object.getComponentInChildren<engine::Label>();
}

// A world label (a damage number) answers like an interface label.
json textOf(const GameObject& object) {
    if (const engine::Label* label = labelOf(object)) return label->text;
    if (auto* label = object.getComponentInChildren<engine::WorldLabel>()) return label->text;
    return nullptr;
}

// Looks only at the object itself, unlike textOf, which also searches children. The order decides:
// an object with both a Bar and an Image reports the bar's value.
json fillOf(const GameObject& object) {
    if (auto* bar = object.getComponent<engine::Bar>()) return bar->value;
    if (auto* image = object.getComponent<engine::Image>()) return image->fillAmount;
    if (auto* bar = object.getComponent<engine::WorldBar>()) return bar->value;
    return nullptr;
}

engine::Vec2 screenSize(const GameObject& object) {
    const engine::Screen& screen = object.scene().screen();
    return {float(screen.width), float(screen.height)};
}

// Interface elements by their placement; world objects through the main camera.
json screenPointOf(const GameObject& object) {
    engine::UiPlacement placement = engine::placeUi(object, screenSize(object));
    if (placement.onCanvas) {
        engine::Vec2 p = placement.screenCenter();
        return {p.x, p.y};
    }
    // Reached only by objects that are not on a canvas; without a main camera they have no screen
    // point.
    engine::Camera* camera = engine::Camera::main(object.scene());
    if (!camera) return nullptr;
    engine::Vec3 p = camera->worldToScreenPoint(object.transform().position());
    if (p.z <= 0.0f) return nullptr;  // behind the camera
    return {p.x, p.y};
}

}  // namespace

// For "sceneGrp/a/b" the slash is at 8, the head is "sceneGrp" and the transform search gets
// "a/b". Without a slash, substr takes the whole string as the head and the root itself is the
// answer.
GameObject* findByPath(const std::string& path) {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (const auto& [name, root] : namedRoots()) {
        if (name != head || !root) continue;
        if (slash == std::string::npos) return root;
        engine::Transform* found = root->transform().find(path.substr(slash + 1));
        // The first non-null root with the right name settles the result: a missing child ends the
        // search.
        return found ? &found->gameObject() : nullptr;
    }
    return nullptr;
}

json queryPath(const std::string& path) {
    // Every key is set up front, so a missing object gives an answer of the same shape.
    json answer = {{"path", path},    {"exists", false}, {"active", false},
                   {"text", nullptr}, {"fill", nullptr}, {"screen", nullptr}};
    GameObject* object = findByPath(path);
    if (!object) return answer;
    answer["exists"] = true;
    answer["active"] = object->activeInHierarchy();
    answer["text"] = textOf(*object);
    answer["fill"] = fillOf(*object);
    answer["screen"] = screenPointOf(*object);
    return answer;
}

// The checks run in order and the first that fails supplies the message.
engine::DriverHooks::PressPoint pressPath(const std::string& path) {
    GameObject* object = findByPath(path);
    if (!object) return {std::nullopt, "press: nothing at '" + path + "'"};
    if (!object->activeInHierarchy()) return {std::nullopt, "press: '" + path + "' is not shown"};
    engine::UiPlacement placement = engine::placeUi(*object, screenSize(*object));
    if (!placement.onCanvas)
        return {std::nullopt, "press: '" + path + "' is not an interface element"};
    // An element without a Button passes, and its centre is returned.
    if (auto* button = object->getComponent<engine::Button>(); button && !button->interactable)
        return {std::nullopt, "press: '" + path + "' is shown but cannot be pressed now"};
    return {placement.screenCenter(), {}};
}

}  // namespace game
