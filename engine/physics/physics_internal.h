#pragma once
// Inside the physics module: world-space shapes and the tests between them. Not part of the
// API (engine/physics/physics.h is).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/math.h"
#include "engine/physics/physics.h"

namespace engine {
class Transform;
}

namespace engine::physics_detail {

// A world placement with scale: point' = m * point + t.
struct Affine {
    glm::mat3 m{1.0f};
    Vec3 t{0.0f};
};

// World pose of an object as it stands now.
Affine poseOf(const Transform& transform);

// A collider placed in the world. Spheres and capsules are a core segment (a point for a
// sphere) grown by a radius; a box is its own core.
struct WorldShape {
    Collider::Shape kind = Collider::Shape::Box;
    Vec3 center{0.0f};
    Vec3 axis[3] = {kRight, kUp, kForward};  // box: orthonormal axes
    Vec3 half{0.0f};                         // box: half edge lengths
    Vec3 a{0.0f}, b{0.0f};                   // sphere and capsule: core segment
    float radius = 0.0f;                     // sphere and capsule
};

struct Aabb {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
};

// Where two shapes touch, for a solid pair's report.
struct Contact {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};  // unit, from the second shape toward the first
};

// Places the collider at `pose` into `shape`.
void shapeOf(const Collider& collider, const Affine& pose, WorldShape& shape);
// The collider's own numbers that its placed shape depends on (centre, sizes, axis), so a
// collider whose pose and numbers are as they were need not be placed again.
struct ShapeInputs {
    float values[8] = {};
};
ShapeInputs shapeInputsOf(const Collider& collider);

inline bool sameBits(const void* field, const float* kept, size_t count) {
    return std::memcmp(field, kept, count * sizeof(float)) == 0;
}

// Whether the collider's numbers are those kept, bit for bit: what shapeInputsOf would give,
// without making the copy. Inline, as the pass looks at every still collider with it.
inline bool sameInputs(const Collider& collider, const ShapeInputs& inputs) {
    const float* v = inputs.values;
    switch (collider.shape()) {
        case Collider::Shape::Box: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            return sameBits(&box.center, v, 3) && sameBits(&box.size, v + 3, 3);
        }
        case Collider::Shape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            return sameBits(&sphere.center, v, 3) && sameBits(&sphere.radius, v + 3, 1);
        }
        case Collider::Shape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            const float axis = float(capsule.axis);
            return sameBits(&capsule.center, v, 3) && sameBits(&capsule.radius, v + 3, 1) &&
                   sameBits(&capsule.height, v + 4, 1) && sameBits(&axis, v + 5, 1);
        }
    }
    return false;
}
Aabb boundsOf(const WorldShape& shape);
// A box collider of the numbers `inputs` placed at `pose`: what shapeOf gives for it.
void boxShapeOf(const ShapeInputs& inputs, const Affine& pose, WorldShape& shape);
// The box around that collider from the pose's columns alone (within a few ulps of
// boundsOf of its shape), and its centre as boxShapeOf places it.
Aabb quickBoxBounds(const ShapeInputs& inputs, const Affine& pose, Vec3& center);
// The pose of a transform with no parent, as its kept world matrix holds it.
Affine rootPoseOf(const Transform& transform);
WorldShape moved(const WorldShape& shape, Vec3 offset);

// The two shapes overlap or touch (within kContactSlop); `contact` is filled when given.
bool overlap(const WorldShape& a, const WorldShape& b, Contact* contact);
// `a` moved by `motion` to where it stands now: the first fraction in [0, 1] of that motion
// at which it touches `b` (which stands still), or a negative value when it never does.
float sweep(const WorldShape& a, Vec3 motion, const WorldShape& b, Contact* contact);
// Distance along the unit ray at which it enters the shape within maxDistance, or a negative
// value (also when the ray starts inside). `normal` gets the surface normal there.
float raycast(const WorldShape& shape, Vec3 origin, Vec3 direction, float maxDistance,
              Vec3* normal);

}  // namespace engine::physics_detail
