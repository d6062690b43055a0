#pragma once
// World conventions: left-handed, Y up, +Z forward, metres. Euler angles are degrees applied
// Z first, then X, then Y; a positive X angle tips the forward axis down.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const Color&) const = default;
};

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

// Rotation from Euler degrees in the engine's Z-X-Y order.
Quat fromEuler(Vec3 degrees);
// Euler degrees (each in [0, 360)) that fromEuler turns back into `rotation`.
Vec3 toEuler(Quat rotation);
// Rotation whose forward axis points along `forward`, with `up` kept as close as it can be.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);

}  // namespace engine
