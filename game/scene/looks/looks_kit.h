#pragma once
// Shared by the looks: colours, a seeded random source, the shapes models are made of and
// the pieces figures are put together from.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/render.h"

namespace engine {
class GameObject;
}
namespace game {
struct lookBox;
}

namespace game::looks {

using engine::Color;
using engine::Mat4;
using engine::Mesh;
using engine::Vec3;

// A colour from 0xRRGGBB.
constexpr Color hex(uint32_t rgb, float alpha = 1.0f) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
            float(rgb & 0xFF) / 255.0f, alpha};
}
// `c` lightened (amount > 0) or darkened (amount < 0), amount from -1 to 1.
Color shade(Color c, float amount);
// Between two colours.
Color blend(Color a, Color b, float t);

// The looks' own numbers, so models never take from the game's seeded generator.
struct lookRandom {
    uint32_t state = 1;
    explicit lookRandom(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {}
    float next();  // 0 to 1
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
    int below(int n) { return int(next() * float(n)) % n; }
};

// Translation, then a turn about y (degrees), then a scale.
Mat4 place(Vec3 position, float yawDegrees = 0.0f, Vec3 scale = Vec3(1.0f));
// A part between two points: a cylinder of `radius` whose base sits at `from`.
Mat4 between(Vec3 from, Vec3 to);
// A sphere whose vertices moved by up to `roughness` of its radius: rocks, crowns, bushes.
Mesh lumpySphere(float radius, float roughness, uint32_t seed, int segments = 7, int rings = 5);
// A five-pointed star facing +z, `depth` thick.
Mesh starMesh(float radius, float depth);
// A king's crown of gold with gems, standing on y = 0, `radius` across its band.
Mesh crownMesh(float radius);
// A rod from `from` to `to` with a round end at `to`.
void limbMesh(Mesh& m, Vec3 from, Vec3 to, float radius, Color color, int segments = 6);
// Bounds of `m` moved by `offset`, grown to hold what `into` held already (`empty` until the
// first vertex): kept as centre and size, so the same vertices in the same order give the same
// floats.
void grow(lookBox& into, bool& empty, const Mesh& m, Vec3 offset);
// Two eyes with a glint, `spread` apart at `at` (their middle), looking along +z.
void eyesMesh(Mesh& m, Vec3 at, float size, float spread, Color iris = hex(0x1A1A1A));

// A mesh made when first drawn by a maker that holds nothing: one kind of maker for them all
// keeps the code small (the web build's download).
engine::MeshSourceRef meshWhenDrawn(Mesh (*make)());

// White materials for meshes that carry their colours in their vertices; the glowing one
// ignores the light.
engine::MaterialRef figureMaterial();
engine::MaterialRef glowMaterial();
// A child of `parent` named `name` at `at` (parent space), drawing `mesh` once it is drawn.
engine::GameObject& piece(engine::GameObject& parent, const char* name, Vec3 at,
                          const engine::MeshSourceRef& mesh, bool glow = false);
// An empty child of `parent` named `name` at `at`.
engine::GameObject& marker(engine::GameObject& parent, const char* name, Vec3 at,
                           bool active = true);

}  // namespace game::looks
