// The spear and the arrow in flight: nose along +z, a soft streak of light behind.
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"
#include "game/scene/looks/looks.h"
#include "game/scene/looks/looks_kit.h"

namespace game {
namespace {

using namespace looks;
using engine::GameObject;
using engine::makeBox;
using engine::makeCone;
using engine::makeCylinder;

// The measures in which a spear and an arrow differ. Each dress function below fills in all four,
// so the defaults apply only to a look built without them.
struct projectileLook {
    float length = 1.8f;  // metres, tail to tip
    float radius = 0.04f;
    Color streak{1.0f, 0.96f, 0.82f, 0.55f};
    float streakWidth = 0.14f;  // metres at the head of the streak
};

Mesh spearMesh(const projectileLook& look) {
    Mesh m;
    float half = look.length * 0.5f;
    appendMesh(m, makeCylinder(look.radius, 1.0f, 6), between({0, 0, -half}, {0, 0, half - 0.3f}),
               hex(0x9A6B3F));
    appendMesh(m, makeCone(0.09f, 1.0f, 4), between({0, 0, half - 0.34f}, {0, 0, half}),
               hex(0xD7DDE3));
    appendMesh(m, makeCylinder(0.05f, 1.0f, 6), between({0, 0, half - 0.42f}, {0, 0, half - 0.32f}),
               hex(0x5A3A1E));
    for (float x : {-1.0f, 1.0f})
        appendMesh(m, makeBox({0.01f, 0.08f, 0.2f}), place({x * 0.04f, 0, -half + 0.14f}),
                   hex(0xD8443A));
    return m;
}

// The same build for the arrow: at length 1.05 the shaft ends at 0.405 and the head starts at
// 0.365, so no gap shows.
Mesh arrowMesh(const projectileLook& look) {
    Mesh m;
    float half = look.length * 0.5f;
    appendMesh(m, makeCylinder(look.radius, 1.0f, 5), between({0, 0, -half}, {0, 0, half - 0.12f}),
               hex(0xC9A272));
    appendMesh(m, makeCone(0.06f, 1.0f, 4), between({0, 0, half - 0.16f}, {0, 0, half}),
               hex(0xB8BEC4));
    for (int k = 0; k < 3; ++k) {
        // Fins stand 120 degrees apart, the first straight up and red. The turn by -a matches the
        // offset (sin a, cos a), so each fin's tall side points away from the shaft.
        float a = 6.2831853f * float(k) / 3.0f;
        Vec3 out{std::sin(a) * 0.035f, std::cos(a) * 0.035f, -half + 0.12f};
        appendMesh(m, makeBox({0.008f, 0.07f, 0.18f}),
                   glm::translate(Mat4(1.0f), out) * glm::rotate(Mat4(1.0f), -a, engine::kForward),
                   k == 0 ? hex(0xD8443A) : hex(0xF4F1E8));
    }
    return m;
}

// The returned pointers lead into the projectile's own trail child, so they must not be used after
// it is destroyed.
projectileParts dress(GameObject& projectile, const engine::MeshSourceRef& mesh,
                      const projectileLook& look) {
    projectile.addComponent<engine::MeshRenderer>(mesh, figureMaterial());
    projectile.addComponent<engine::BlobShadow>().radius = 0.18f;
    projectileParts parts;
    parts.trail = &marker(projectile, "trail", {0, 0, -look.length * 0.35f});
    auto& trail = parts.trail->addComponent<engine::TrailRenderer>();
    trail.time = 0.3f;
    trail.startWidth = look.streakWidth;
    trail.endWidth = 0.0f;
    trail.startColor = look.streak;
    // Same colour with zero alpha, so the streak fades out without changing hue.
    trail.endColor = {look.streak.r, look.streak.g, look.streak.b, 0.0f};
    trail.minVertexDistance = 0.15f;
    parts.trailRenderer = &trail;
    // The front half, so a spear stops with its point in the hide.
    parts.colliderBox = {{0, 0, look.length * 0.25f}, {0.14f, 0.14f, look.length * 0.5f}};
    return parts;
}

}  // namespace

projectileParts dressSpear(GameObject& spear) {
    // Static, so the maker below can read it without a capture; a capturing lambda would not
    // convert to the plain function pointer meshWhenDrawn takes. Every spear shares this one mesh
    // source.
    static const projectileLook look{1.8f, 0.04f, {1.0f, 0.96f, 0.82f, 0.7f}, 0.2f};
    static engine::MeshSourceRef mesh = meshWhenDrawn([] { return spearMesh(look); });
    return dress(spear, mesh, look);
}

projectileParts dressArrow(GameObject& arrow) {
    static const projectileLook look{1.05f, 0.022f, {0.9f, 0.97f, 1.0f, 0.65f}, 0.13f};
    static engine::MeshSourceRef mesh = meshWhenDrawn([] { return arrowMesh(look); });
    return dress(arrow, mesh, look);
}

}  // namespace game
