// Pointer presses to buttons and toggles: hit the topmost touchable image that the raycast
// filters let through, click on release over the same control.
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_internal.h"

namespace engine {
namespace {

// Whether every raycast filter on the object lets a touch at `point` through.
bool filtersPass(const GameObject& object, const UiPlacement& at, Vec2 point) {
    for (const auto& c : object.components())
        if (const auto* filter = dynamic_cast<const RaycastFilter*>(c.get()))
            if (!filter->raycastFilter(point, at)) return false;
    return true;
}

// Walks the elements in drawing order; the last touchable image under the point wins. A
// filter that turns the touch away turns it away from the whole subtree.
void hit(const UiPlacement& at, const GameObject& object, Vec2 point, const GameObject*& top) {
    if (!filtersPass(object, at, point)) return;
    const auto* image = object.getComponent<Image>();
    if (image && image->enabled() && image->raycastTarget && at.contains(point)) top = &object;
    for (const Transform* child : object.transform().children()) {
        const GameObject& o = child->gameObject();
        if (o.activeSelf()) hit(childPlacement(at, o), o, point, top);
    }
}

}  // namespace

const GameObject* elementAt(const GameObject& canvasObject, Vec2 screen, Vec2 point) {
    const auto* canvas = canvasObject.getComponent<Canvas>();
    if (!canvas || !canvasObject.activeInHierarchy()) return nullptr;
    UiPlacement at = canvasPlacement(*canvas, screen);
    const GameObject* top = nullptr;
    for (const Transform* child : canvasObject.transform().children()) {
        const GameObject& o = child->gameObject();
        if (o.activeSelf()) hit(childPlacement(at, o), o, point, top);
    }
    return top;
}

Selectable* selectableAt(const GameObject& canvasObject, Vec2 screen, Vec2 point) {
    const GameObject* top = elementAt(canvasObject, screen, point);
    for (const Transform* t = top ? &top->transform() : nullptr;
         t && &t->gameObject() != &canvasObject; t = t->parent())
        if (auto* control = t->gameObject().getComponent<Selectable>())
            return control->isActiveAndEnabled() && control->interactable ? control : nullptr;
    return nullptr;
}

Vec2 UiEvents::screenSize() const {
    const Screen& s = scene().screen();
    return {float(s.width), float(s.height)};
}

Selectable* UiEvents::controlAt(Vec2 point) const {
    return selectableAt(gameObject(), screenSize(), point);
}

bool UiEvents::isOverElement(Vec2 point) const {
    return elementAt(gameObject(), screenSize(), point) != nullptr;
}

bool UiEvents::isBegunTouchOverElement() const {
    for (const Touch& t : scene().input().touches())
        if (t.phase == TouchPhase::Began && isOverElement(t.position)) return true;
    return false;
}

void UiEvents::update() {
    const Input& input = scene().input();
    if (input.touchCount() > 0) {
        for (const Touch& t : input.touches()) {
            if (t.phase == TouchPhase::Began && !held_) press(t.fingerId, t.position);
            else if (t.fingerId != finger_ || !held_) continue;
            else if (t.phase == TouchPhase::Ended) lift(t.position);
            else if (t.phase == TouchPhase::Canceled) release();
            else move(t.position);
        }
        return;
    }
    if (input.mouseButtonDown()) press(kMouse, input.mousePosition());
    else if (finger_ == kMouse && input.mouseButtonHeld()) move(input.mousePosition());
    if (input.mouseButtonUp() && finger_ == kMouse) lift(input.mousePosition());
}

void UiEvents::press(int finger, Vec2 point) {
    release();
    Selectable* control = controlAt(point);
    if (!control) return;
    held_ = control;
    finger_ = finger;
    control->pressed_ = true;
}

// Looks pressed only while the finger is over it (and it can still be clicked).
void UiEvents::move(Vec2 point) {
    Selectable* held = held_.get();
    if (held) held->pressed_ = controlAt(point) == held;
}

void UiEvents::lift(Vec2 point) {
    Selectable* held = held_.get();
    release();
    // The click may hide the control or switch screens; nothing of ours is used after it.
    if (held && controlAt(point) == held) held->click();
}

void UiEvents::release() {
    if (Selectable* held = held_.get()) held->pressed_ = false;
    held_.reset();
    finger_ = kNoFinger;
}

}  // namespace engine
