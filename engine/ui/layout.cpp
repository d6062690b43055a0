// Placement of UI elements: canvas scale, anchors and the frames of nested elements.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_internal.h"

namespace engine {

Rect Canvas::safeRect(Vec2 screen) const {
    // Insets from the platform may be negative or larger than the screen; neither may turn
    // the canvas inside out.
    Rect r{{std::max(safeArea.left, 0.0f), std::max(safeArea.bottom, 0.0f)},
           {screen.x - std::max(safeArea.right, 0.0f), screen.y - std::max(safeArea.top, 0.0f)}};
    // Min is limited first and max is then raised to it, so the order matters. On a 1080 wide
    // screen a left inset of 1200 gives min.x = max.x = 1080: an empty rectangle, not a reversed
    // one.
    r.min = glm::min(r.min, glm::max(screen, Vec2(0.0f)));
    r.max = glm::max(r.max, r.min);
    return r;
}

float Canvas::scaleFactor(Vec2 screen) const {
    Vec2 ratio = safeRect(screen).size() / glm::max(referenceResolution, Vec2(1.0f));
    // The smaller ratio makes both reference axes fit: a 1080 x 2400 screen without insets has
    // ratios 1 and 1.25, so the scale is 1 and the canvas 1080 x 2400 units. The floor keeps the
    // division in size() finite when the safe area is empty.
    return std::max(std::min(ratio.x, ratio.y), 1e-4f);
}

Vec2 Canvas::size(Vec2 screen) const {
    return safeRect(screen).size() / scaleFactor(screen);
}

void RectTransform::place(Vec2 anchor, Vec2 size, Vec2 pivotPoint) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    pivot = pivotPoint;
}

void RectTransform::stretch(float inset) {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    // The anchors already span the whole parent, so the size only has to lose the inset on both
    // sides: 10 gives -20. The local position still shifts the result, and is not reset here.
    sizeDelta = Vec2(-2.0f * inset);
    pivot = Vec2(0.5f);
}

Rect UiPlacement::screenBounds() const {
    Vec2 corners[4] = {toScreen(local.min), toScreen({local.max.x, local.min.y}),
                       toScreen(local.max), toScreen({local.min.x, local.max.y})};
    // Starts from a real corner, since a zero rectangle would pull the screen's (0, 0) into the
    // bounds.
    Rect bounds{corners[0], corners[0]};
    for (Vec2 c : corners) {
        bounds.min = glm::min(bounds.min, c);
        bounds.max = glm::max(bounds.max, c);
    }
    return bounds;
}

bool UiPlacement::contains(Vec2 screenPoint) const {
    // Back into the element's frame; a degenerate frame (scale 0) holds nothing.
    float det = axisX.x * axisY.y - axisX.y * axisY.x;
    if (std::abs(det) < 1e-9f) return false;
    Vec2 d = screenPoint - origin;
    // Solves d = axisX * p.x + axisY * p.y for p, the inverse of toScreen.
    Vec2 p{(d.x * axisY.y - d.y * axisY.x) / det, (axisX.x * d.y - axisX.y * d.x) / det};
    return local.contains(p);
}

UiPlacement canvasPlacement(const Canvas& canvas, Vec2 screen) {
    float scale = canvas.scaleFactor(screen);
    UiPlacement p;
    p.local = {Vec2(0.0f), canvas.size(screen)};
    p.origin = canvas.safeRect(screen).min;
    p.axisX = {scale, 0.0f};
    p.axisY = {0.0f, scale};
    p.onCanvas = true;
    return p;
}

UiPlacement childPlacement(const UiPlacement& parent, const GameObject& object) {
    const Transform& t = object.transform();
    Vec3 offset = t.localPosition();
    Rect parentRect = parent.local;
    UiPlacement p = parent;
    Vec2 pivotAt{offset.x, offset.y};
    if (const auto* rect = object.getComponent<RectTransform>()) {
        Vec2 size = (rect->anchorMax - rect->anchorMin) * parentRect.size() + rect->sizeDelta;
        // The pivot also picks the point between the anchors: with anchors 0 to 1 and pivot 0.5 it
        // is the parent's centre.
        Vec2 anchorAt = parentRect.min +
                        parentRect.size() * glm::mix(rect->anchorMin, rect->anchorMax, rect->pivot);
        pivotAt += anchorAt;
        // Keeps the pivot at (0, 0), so turns and zooms happen about it: size 100 with pivot 0.5
        // runs from -50 to 50.
        p.local = {-rect->pivot * size, (Vec2(1.0f) - rect->pivot) * size};
    } else {
        p.local = parentRect;  // a group: the parent's rectangle, moved by its offset
    }
    Vec3 turnedX = t.localRotation() * kRight;
    float angle = std::atan2(turnedX.y, turnedX.x);
    float c = std::cos(angle), s = std::sin(angle);
    Vec3 scale = t.localScale();
    p.origin = parent.toScreen(pivotAt);
    // The turn mixes the parent's axes, so its scale and turn carry down. At a quarter turn (c =
    // 0, s = 1) x follows the parent's y axis and y its negative x axis.
    p.axisX = (parent.axisX * c + parent.axisY * s) * scale.x;
    p.axisY = (parent.axisY * c - parent.axisX * s) * scale.y;
    return p;
}

// Up to the canvas and back down, on the stack: the aim marker asks every frame.
UiPlacement placeUi(const GameObject& object, Vec2 screen) {
    if (const auto* canvas = object.getComponent<Canvas>()) return canvasPlacement(*canvas, screen);
    const Transform* parent = object.transform().parent();
    if (!parent) return {};
    // The recursion reaches the canvas first, then each level is placed on the way back. Without a
    // canvas the default placement passes down unchanged, onCanvas still false.
    UiPlacement p = placeUi(parent->gameObject(), screen);
    return p.onCanvas ? childPlacement(p, object) : p;
}

}  // namespace engine
