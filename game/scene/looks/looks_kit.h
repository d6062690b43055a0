#pragma once
// Shared by the looks: colours, a seeded random source and the shapes models are made of.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/render.h"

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

}  // namespace game::looks
