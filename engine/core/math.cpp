#include "engine/core/math.h"

#include <cmath>

namespace engine {
namespace {
float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    if (wrapped >= 359.9995f) wrapped = 0.0f;
    return wrapped;
}
}  // namespace

namespace {

// Cosine and sine of half a turn; most poses turn about one or two axes, so a zero angle
// costs nothing.
Vec2 halfTurn(float radians) {
    if (radians == 0.0f) return {1.0f, 0.0f};
    float half = radians * 0.5f;
    return {std::cos(half), std::sin(half)};
}

}  // namespace

// The product of the turns about y, x and z (z first), written out: the turns about single
// axes are mostly zeros, and the full products would only add those zeros.
Quat fromEuler(Vec3 degrees) {
    Vec3 r = glm::radians(degrees);
    Vec2 y = halfTurn(r.y), x = halfTurn(r.x), z = halfTurn(r.z);
    // Turn about y, then about x.
    float w1 = y.x * x.x, x1 = y.x * x.y, y1 = y.y * x.x, z1 = -(y.y * x.y);
    return Quat(w1 * z.x - z1 * z.y, x1 * z.x + y1 * z.y, y1 * z.x - x1 * z.y,
                w1 * z.y + z1 * z.x);
}

Vec3 toEuler(Quat q) {
    Mat4 m = glm::mat4_cast(glm::normalize(q));
    // m = Ry * Rx * Rz; element m[col][row]. -sin(x) sits at row 1, column 2.
    float sinX = -m[2][1];
    sinX = glm::clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: fold the roll into yaw
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)),
            wrapDegrees(glm::degrees(z))};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    float length = glm::length(forward);
    if (length < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / length;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, -1) * glm::sign(f.y), f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);  // columns: right, up, forward
    return glm::quat_cast(basis);
}

}  // namespace engine
