/*
 * Each frame the marker's screen position becomes a ray, the ray a cast, and the cast's hit the
 * leader's hitPointPos and hitPart, which the leader reads when it launches a spear. The update
 * asks markerPosition() first, passes that point through look(), and finally pulls a marker that
 * left the screen back inside. Between frames look() keeps the sight, the ray and the last hit, so
 * an unchanged view over unchanged colliders needs no new cast.
 */
#include "game/actors/aimPointController.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/actors/heroController.h"
#include "game/core/idleHeroGameManager.h"

namespace game {
namespace {

const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

engine::Vec2 screenSize(const engine::Scene& scene) {
    return {float(scene.screen().width), float(scene.screen().height)};
}

// What the ray passes through up to its hit: only a change there can change the answer.
// A ray that met nothing reaches everywhere.
engine::Bounds reach(const engine::Ray& ray, const std::optional<engine::RaycastHit>& hit) {
    // Bounds take a centre and half extents. A hit at z 10 from an origin at z 0 gives centre 5
    // and half extent 5; the abs keeps the extent positive when the ray runs toward lower
    // coordinates.
    if (!hit) return {ray.origin, engine::Vec3(engine::kInfinity)};
    return {(ray.origin + hit->point) * 0.5f, glm::abs(hit->point - ray.origin) * 0.5f};
}

}  // namespace

void aimPointController::start() {
    VIEW_PORT_LEFT_BOTTOM = engine::Vec3(0.0f);
    VIEW_PORT_RIGHT_TOP = {float(scene().screen().width), float(scene().screen().height), 0.0f};
    clampPos = engine::Vec3(0.0f);
    image_ = gameObject().getComponent<engine::Image>();
}

engine::Vec2 aimPointController::markerPosition() const {
    return placement_.place(gameObject(), screenSize(scene())).screenCenter();
}

void aimPointController::moveMarkerTo(engine::Vec2 pixel) {
    engine::UiPlacement at = placement_.place(gameObject(), screenSize(scene()));
    engine::Vec2 by = pixel - at.screenCenter();
    // The axis lengths serve as pixels per local unit: with a length of 2, a move of 10 pixels
    // shifts the local position by 5. An element scaled to nothing has no such ratio, so it stays
    // where it is instead of dividing by zero.
    float perUnitX = glm::length(at.axisX), perUnitY = glm::length(at.axisY);
    if (perUnitX <= 0.0f || perUnitY <= 0.0f) return;
    engine::Vec3 local = transform().localPosition();
    transform().setLocalPosition({local.x + by.x / perUnitX, local.y + by.y / perUnitY, 0.0f});
}

bool aimPointController::sameSight(const sight& a, const sight& b) {
    return a.camera == b.camera && a.cameraStamp == b.cameraStamp && a.fieldOfView == b.fieldOfView &&
           a.nearClip == b.nearClip && a.farClip == b.farClip && a.viewport.origin == b.viewport.origin &&
           a.viewport.size == b.viewport.size && a.screen == b.screen && a.marker == b.marker;
}

std::optional<engine::RaycastHit> aimPointController::look(engine::Camera& camera, engine::Vec2 marker) {
    sight now{&camera, camera.transform().worldStamp(), camera.fieldOfView, camera.nearClip,
              camera.farClip, camera.viewport, screenSize(scene()), marker};
    // A fresh sight_ holds a null camera, so the first look always builds a ray. Clearing cast_
    // forces the cast below, since the old hit belongs to the old ray.
    if (!sameSight(now, sight_)) {
        sight_ = now;
        ray = camera.screenPointToRay(marker);
        cast_ = false;
    }
    engine::Physics& physics = scene().system<engine::Physics>();
    if (!cast_ || castLayers_ != aimLayers || physics.changedWithin(castVersion_, castRegion_)) {
        lastHit_ = physics.raycast(ray.origin, ray.direction, engine::kInfinity, aimLayers);
        cast_ = true;
        castLayers_ = aimLayers;
        castRegion_ = reach(ray, lastHit_);
    }
    // Moved forward even when the old hit is reused: changes up to now were just checked against
    // the region, so the next frame only has to ask about newer ones.
    castVersion_ = physics.castVersion();
    return lastHit_;
}

void aimPointController::update() {
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    heroController* leader = m ? m->currHero : nullptr;
    engine::Camera* camera = engine::Camera::main(scene());
    engine::Image* image = image_;
    engine::Vec2 marker = markerPosition();
    if (camera) {
        std::optional<engine::RaycastHit> hit = look(*camera, marker);
        isHit = hit.has_value();
        // White comes first, so a marker that has left a body part loses its tint without a
        // separate case.
        if (image) image->color = kWhite;
        if (hit && leader) {
            engine::GameObject& met = hit->collider->gameObject();
            bool body = met.compareTag("animalsBody");
            bool head = !body && met.compareTag("animalsHead");
            if (image && (body || head)) image->color = body ? kGreen : kRed;
            bool throwing = leader->heroAnimatior && leader->heroAnimatior->isName("attack");
            // Once the battle runs, shotSpear() only raises the animator flag, and the spear is
            // launched later from the point and part stored below. The check for "attack" keeps a
            // throw in progress from being asked for again.
            if ((body || head) && m->isFuryStart && !throwing) leader->shotSpear();
            leader->hitPointPos = hit->point;
            leader->hitPart = body || head ? &met : nullptr;
        }
    }
    clampPos.x = std::clamp(marker.x, VIEW_PORT_LEFT_BOTTOM.x, VIEW_PORT_RIGHT_TOP.x);
    clampPos.y = std::clamp(marker.y, VIEW_PORT_LEFT_BOTTOM.y, VIEW_PORT_RIGHT_TOP.y);
    // The marker is written to only when clamping changed something. At x = -12 it is moved 12
    // pixels right, to the edge at 0.
    if (clampPos.x != marker.x || clampPos.y != marker.y) moveMarkerTo({clampPos.x, clampPos.y});
}

}  // namespace game
