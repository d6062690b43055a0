#pragma once
// The aim marker on the battle display: every frame it looks through its screen point into the
// world, turns green over an animal's body and red over its head (white otherwise), gives the
// leader the point it sees as its aim point, throws the leader's spears itself while fury
// lasts, and keeps itself on the screen. Something else moves it (the aim pad, the mouse).
#include <cstdint>
#include <optional>

#include "engine/core/math.h"
#include "engine/physics/physics.h"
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
    // What the marker's ray depends on: a still marker under a still camera keeps its ray,
    // and over colliders the physics saw no change in, its cast's answer too.
    struct sight {
        const engine::Camera* camera = nullptr;
        uint64_t cameraStamp = 0;
        float fieldOfView = 0.0f, nearClip = 0.0f, farClip = 0.0f;
        engine::ViewportRect viewport;
        engine::Vec2 screen{0.0f}, marker{0.0f};
    };
    static bool sameSight(const sight& a, const sight& b);
    std::optional<engine::RaycastHit> look(engine::Camera& camera, engine::Vec2 marker);

    engine::Image* image_ = nullptr;  // the marker's own, tinted by what it is over
    mutable engine::UiPlacementCache placement_;  // asked every frame; a still marker keeps it
    sight sight_;
    bool cast_ = false;  // whether lastHit_ answers sight_ at castVersion_
    uint64_t castVersion_ = 0;
    engine::Bounds castRegion_;  // what the ray passed through up to its hit
    uint32_t castLayers_ = 0;
    std::optional<engine::RaycastHit> lastHit_;
};

}  // namespace game
