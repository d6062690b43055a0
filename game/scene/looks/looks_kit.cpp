#include "game/scene/looks/looks_kit.h"

#include <algorithm>
#include <cmath>

namespace game::looks {

Color shade(Color c, float amount) {
    Color target = amount >= 0.0f ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
    return blend(c, target, std::abs(amount));
}

Color blend(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

float lookRandom::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state >> 8) / float(1u << 24);
}

Mat4 place(Vec3 position, float yawDegrees, Vec3 scale) {
    return glm::translate(Mat4(1.0f), position) *
           glm::rotate(Mat4(1.0f), glm::radians(yawDegrees), engine::kUp) *
           glm::scale(Mat4(1.0f), scale);
}

Mat4 between(Vec3 from, Vec3 to) {
    Vec3 axis = to - from;
    float length = glm::length(axis);
    if (length < 1e-6f) return glm::translate(Mat4(1.0f), from);
    Vec3 dir = axis / length;
    // Turn the cylinder's y axis onto the part's direction.
    float cosine = glm::clamp(glm::dot(engine::kUp, dir), -1.0f, 1.0f);
    Vec3 axis2 = glm::cross(engine::kUp, dir);
    engine::Quat turn = glm::length(axis2) > 1e-6f
                            ? glm::angleAxis(std::acos(cosine), glm::normalize(axis2))
                            : (cosine > 0.0f ? engine::Quat(1, 0, 0, 0)
                                             : glm::angleAxis(3.14159265f, engine::kRight));
    return glm::translate(Mat4(1.0f), from) * glm::mat4_cast(turn) *
           glm::scale(Mat4(1.0f), Vec3(1.0f, length, 1.0f));
}

Mesh lumpySphere(float radius, float roughness, uint32_t seed, int segments, int rings) {
    Mesh m = engine::makeSphere(radius, segments, rings);
    // Moves by position, so the corners that faces share stay together.
    for (engine::Vertex& v : m.vertices) {
        Vec3 p = v.position / std::max(radius, 1e-4f);
        float h =
            std::sin(p.x * 12.9898f + p.y * 78.233f + p.z * 37.719f + float(seed % 1000) * 0.37f) *
            43758.5453f;
        h -= std::floor(h);
        v.position *= 1.0f + roughness * (h * 2.0f - 1.0f);
    }
    engine::recomputeFlatNormals(m);
    return m;
}

}  // namespace game::looks
