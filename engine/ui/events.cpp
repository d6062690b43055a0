// Pointer presses to buttons: hit the topmost touchable image, click on release inside.
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_internal.h"

namespace engine {
namespace {

// Walks the elements in drawing order; the last touchable image under the point wins.
void hit(const UiPlacement& at, const GameObject& object, Vec2 point, const GameObject*& top) {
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

Button* buttonAt(const GameObject& canvasObject, Vec2 screen, Vec2 point) {
    const GameObject* top = elementAt(canvasObject, screen, point);
    for (const Transform* t = top ? &top->transform() : nullptr;
         t && &t->gameObject() != &canvasObject; t = t->parent())
        if (auto* button = t->gameObject().getComponent<Button>())
            return button->isActiveAndEnabled() && button->interactable ? button : nullptr;
    return nullptr;
}

Vec2 UiEvents::screenSize() const {
    const Screen& s = scene().screen();
    return {float(s.width), float(s.height)};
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
            if (t.phase == TouchPhase::Began && !pressed_) press(t.fingerId, t.position);
            else if (t.fingerId != finger_) continue;
            else if (t.phase == TouchPhase::Ended) lift(t.position);
            else if (t.phase == TouchPhase::Canceled) release();
        }
        return;
    }
    if (input.mouseButtonDown()) press(kMouse, input.mousePosition());
    if (input.mouseButtonUp() && finger_ == kMouse) lift(input.mousePosition());
}

void UiEvents::press(int finger, Vec2 point) {
    release();
    pressed_ = buttonAt(gameObject(), screenSize(), point);
    if (!pressed_) return;
    finger_ = finger;
    pressedScale_ = pressed_->transform().localScale();
    pressed_->transform().setLocalScale(pressedScale_ * pressed_->pressedScale);
}

void UiEvents::lift(Vec2 point) {
    Button* held = pressed_;
    release();
    // The click may hide the button or switch screens; nothing of ours is used after it.
    if (held && buttonAt(gameObject(), screenSize(), point) == held && held->onClick)
        held->onClick();
}

void UiEvents::release() {
    if (pressed_) pressed_->transform().setLocalScale(pressedScale_);
    pressed_ = nullptr;
    finger_ = kNoFinger;
}

}  // namespace engine
