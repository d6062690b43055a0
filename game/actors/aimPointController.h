#pragma once
// The aim marker on the battle display: every frame it looks through its screen point into the
// world, turns green over an animal's body and red over its head (white otherwise), gives the
// leader the point it sees as its aim point, throws the leader's spears itself while fury
// lasts, and keeps itself on the screen. Something else moves it (the aim pad, the mouse).
#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/render.h"
#include "engine/schedule/behaviour.h"
#include "engine/ui/placement_cache.h"

namespace game {

class aimPointController : public engine::Behaviour {
public:
    void start() override;
    void update() override;

    // The marker's centre in screen pixels, and a move of it there.
    engine::Vec2 markerPosition() const;
    void moveMarkerTo(engine::Vec2 pixel);

    engine::Ray ray;
    bool isHit = false;
    engine::Vec3 VIEW_PORT_LEFT_BOTTOM{0.0f};
    engine::Vec3 VIEW_PORT_RIGHT_TOP{0.0f};
    engine::Vec3 clampPos{0.0f};
    // What the marker's ray can meet: the scene's animal parts, ground and walls (the
    // animals' outer boxes, which hold their parts, are left out).
    uint32_t aimLayers = 0xFFFFFFFFu;

private:
    mutable engine::UiPlacementCache placement_;  // asked every frame; a still marker keeps it
};

}  // namespace game
