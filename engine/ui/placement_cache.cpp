/*
 * Keeps the last computed placement together with the inputs it came from, and computes it again
 * once one of them differs. A request first compares the stored inputs with the current ones; on a
 * mismatch it runs placeUi and records the inputs anew. There is one entry, so asking for two
 * objects in turn recomputes each time. The returned reference points at that entry, and a later
 * request may overwrite it.
 */
#include "engine/ui/placement_cache.h"

#include "engine/core/game_object.h"

namespace engine {
namespace {

bool sameInsets(const Insets& a, const Insets& b) {
    return a.left == b.left && a.right == b.right && a.bottom == b.bottom && a.top == b.top;
}

}  // namespace

const UiPlacement& UiPlacementCache::place(const GameObject& object, Vec2 screen) {
    if (!holds(object, screen)) {
        placement_ = placeUi(object, screen);
        keep(object, screen);
    }
    return placement_;
}

// The stamp first: only an unchanged chain still has the parents the kept pointers name.
bool UiPlacementCache::holds(const GameObject& object, Vec2 screen) const {
    if (object_ != &object || screen_ != screen || stamp_ != object.transform().worldStamp())
        return false;
    for (size_t i = 0; i < levels_; ++i) {
        const rectValues& kept = rects_[i];
        if (!kept.rect) continue;
        const RectTransform& now = *kept.rect;
        if (now.anchorMin != kept.anchorMin || now.anchorMax != kept.anchorMax ||
            now.pivot != kept.pivot || now.sizeDelta != kept.sizeDelta)
            return false;
    }
    return !canvas_ || (canvas_->referenceResolution == referenceResolution_ &&
                        sameInsets(canvas_->safeArea, safeArea_));
}

// The same walk placeUi makes, noting what it read.
void UiPlacementCache::keep(const GameObject& object, Vec2 screen) {
    // Cleared until the walk succeeds, so the early return below leaves nothing for holds to
    // match.
    object_ = nullptr;
    levels_ = 0;
    canvas_ = nullptr;
    for (const Transform* at = &object.transform(); at; at = at->parent()) {
        const GameObject& level = at->gameObject();
        if ((canvas_ = level.getComponent<Canvas>())) break;
        // The canvas is looked for before this check, so twelve levels beneath it still fit; a
        // thirteenth gives up.
        if (levels_ == kLevels) return;
        rectValues& kept = rects_[levels_++];
        kept.rect = level.getComponent<RectTransform>();
        if (kept.rect)
            kept = {kept.rect, kept.rect->anchorMin, kept.rect->anchorMax, kept.rect->pivot, kept.rect->sizeDelta};
    }
    if (canvas_) {
        referenceResolution_ = canvas_->referenceResolution;
        safeArea_ = canvas_->safeArea;
    }
    object_ = &object;
    stamp_ = object.transform().worldStamp();
    screen_ = screen;
}

}  // namespace engine
