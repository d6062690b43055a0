#pragma once
// One element's placement, kept while nothing it rests on has changed: its chain's world
// stamp, the screen, and the rectangles and canvas on the way up (plain fields, which no stamp
// follows, so their values are compared). For an element asked about every frame that
// seldom moves, such as the aim marker: a still one is placed without walking its parents.
#include <array>

#include "engine/ui/ui.h"

namespace engine {

class UiPlacementCache {
public:
    // placeUi(object, screen), from the last answer while it holds.
    const UiPlacement& place(const GameObject& object, Vec2 screen);

private:
    struct rectValues {
        const RectTransform* rect = nullptr;
        Vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, sizeDelta{0.0f};
    };
    static constexpr size_t kLevels = 12;  // deeper chains are placed afresh every time

    bool holds(const GameObject& object, Vec2 screen) const;
    void keep(const GameObject& object, Vec2 screen);

    UiPlacement placement_;
    const GameObject* object_ = nullptr;  // null: nothing kept
    uint64_t stamp_ = 0;
    Vec2 screen_{0.0f};
    std::array<rectValues, kLevels> rects_{};
    size_t levels_ = 0;
    const Canvas* canvas_ = nullptr;
    Vec2 referenceResolution_{0.0f};
    Insets safeArea_;
};

}  // namespace engine
