/*
 * Takes the usual masked stencil and flips its comparison, so the image draws where the enclosing
 * masks did not.
 */
#include "game/ui/HoleImage.h"

#include "engine/core/game_object.h"

namespace game {

engine::UiStencil HoleImage::stencil(int maskDepth) const {
    const auto* ownMask = gameObject().getComponent<engine::Mask>();
    if (!maskable || maskDepth <= 0 || (ownMask && ownMask->isActiveAndEnabled())) return {};
    engine::UiStencil s = engine::maskedStencil(maskDepth);
    s.compare = engine::UiStencil::Compare::NotEqual;
    return s;
}

}  // namespace game
