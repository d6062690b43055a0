/*
 * While active, refuses points inside its rectangle and accepts those outside it.
 */
#include "game/ui/Hole.h"

namespace game {

bool Hole::raycastFilter(engine::Vec2 screenPoint, const engine::UiPlacement& at) const {
    if (!isActiveAndEnabled()) return true;
    return !at.contains(screenPoint);
}

}  // namespace game
