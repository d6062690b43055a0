// The behaviour of the widgets: control looks and clicks, the toggle's value, what masks
// clip and which stencil a graphic draws with.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"

namespace engine {

UiStencil maskedStencil(int depth) {
    depth = std::clamp(depth, 0, kMaxMaskDepth);
    uint8_t bits = uint8_t((1u << depth) - 1u);
    UiStencil s;
    s.compare = UiStencil::Compare::Equal;
    s.reference = bits;
    s.readMask = bits;
    return s;
}

UiStencil Image::stencil(int maskDepth) const {
    return maskable && maskDepth > 0 ? maskedStencil(maskDepth) : UiStencil{};
}

bool Mask::raycastFilter(Vec2 screenPoint, const UiPlacement& at) const {
    return !isActiveAndEnabled() || at.contains(screenPoint);
}

Color Selectable::currentTint() const {
    if (!interactable) return disabledTint;
    return pressed_ ? pressedTint : Color{};
}

void Button::click() {
    if (onClick) onClick();
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    showGraphic();
    // Last: the listener may hide the toggle or switch screens.
    if (onValueChanged) onValueChanged(isOn_);
}

void Toggle::click() {
    setIsOn(!isOn_);
}

void Toggle::onEnable() {
    showGraphic();
}

void Toggle::start() {
    showGraphic();
}

void Toggle::showGraphic() const {
    if (graphic && graphic->activeSelf() != isOn_) graphic->setActive(isOn_);
}

}  // namespace engine
