#pragma once
// An image drawn outside its mask: the masked stencil of a plain image with the comparison
// turned round (not-equal), so under a Hole it covers everything but the hole's shape.
#include "engine/ui/ui.h"

namespace game {

class HoleImage : public engine::Image {
public:
    // Inside `maskDepth` masks: reference and read mask (1 << depth) - 1, not-equal, nothing
    // written, every colour channel drawn. Unmasked with masking off, with no enclosing mask,
    // or when its own object carries an active mask.
    engine::UiStencil stencil(int maskDepth) const override;
};

}  // namespace game
