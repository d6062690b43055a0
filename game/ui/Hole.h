#pragma once
// A mask whose own rectangle is a hole for touches: what lies under it in the interface takes
// and blocks touches everywhere except inside the hole, where they fall through to the
// controls below. With a HoleImage under it, it dims everything but one control.
#include "engine/ui/ui.h"

namespace game {

class Hole : public engine::Mask {
public:
    // Valid when the hole is not active and enabled; otherwise only outside its rectangle.
    bool raycastFilter(engine::Vec2 screenPoint, const engine::UiPlacement& at) const override;
};

}  // namespace game
