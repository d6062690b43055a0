// [SECTION] index
//   poses      world poses of objects
//   placing    colliders placed in the world, and their bounds
//   closest    closest points between cores: segments (points are short ones) and boxes
//   overlap    static tests of every shape pair
//   sweep      first touch along a straight motion: separating axes in time for two boxes,
//              conservative advancement on the closest points for the rest
//   raycast    rays against each shape
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/transform.h"
#include "engine/physics/physics_internal.h"

namespace engine::physics_detail {
namespace {

constexpr float kTiny = 1e-12f;
constexpr int kMaxAdvances = 32;  // conservative advancement converges in a handful

float length2(Vec3 v) {
    return glm::dot(v, v);
}
bool isRound(const WorldShape& s) {
    return s.kind != Collider::Shape::Box;
}
float marginOf(const WorldShape& s) {
    return isRound(s) ? s.radius : 0.0f;
}

}  // namespace

// [SECTION] poses

namespace {
Affine localPose(const Transform& t) {
    glm::mat3 r = glm::mat3_cast(t.localRotation());
    Vec3 s = t.localScale();
    return {glm::mat3(r[0] * s.x, r[1] * s.y, r[2] * s.z), t.localPosition()};
}
}  // namespace

Affine rootPoseOf(const Transform& transform) {
    return localPose(transform);
}

Affine poseOf(const Transform& transform) {
    Affine pose = localPose(transform);
    for (const Transform* up = transform.parent(); up; up = up->parent()) {
        Affine outer = localPose(*up);
        pose = {outer.m * pose.m, outer.m * pose.t + outer.t};
    }
    return pose;
}

// [SECTION] placing

namespace {

Vec3 perpendicular(Vec3 unit) {
    Vec3 other = std::abs(unit.x) < 0.9f ? kRight : kUp;
    return glm::normalize(glm::cross(unit, other));
}

// The axes of a placed box: the pose's columns made unit, and made orthonormal again where a
// sheared parent bent them (or a zero scale flattened one).
void boxAxes(const glm::mat3& m, Vec3 scale, Vec3 axis[3]) {
    bool flat = scale.x <= kTiny || scale.y <= kTiny || scale.z <= kTiny;
    if (!flat) {
        Vec3 inverse = 1.0f / scale;
        Vec3 x = m[0] * inverse.x, y = m[1] * inverse.y, z = m[2] * inverse.z;
        float skew = std::abs(glm::dot(x, y)) + std::abs(glm::dot(x, z)) + std::abs(glm::dot(y, z));
        if (skew < 1e-4f) {
            axis[0] = x, axis[1] = y, axis[2] = z;
            return;
        }
    }
    Vec3 x = scale.x > kTiny ? m[0] / scale.x : kRight;
    Vec3 y = m[1] - glm::dot(m[1], x) * x;
    y = length2(y) > 1e-12f ? glm::normalize(y) : perpendicular(x);
    axis[0] = x;
    axis[1] = y;
    axis[2] = glm::cross(x, y);
}

Vec3 toLocal(const WorldShape& box, Vec3 worldOffset) {
    return {glm::dot(worldOffset, box.axis[0]), glm::dot(worldOffset, box.axis[1]),
            glm::dot(worldOffset, box.axis[2])};
}

Vec3 toWorld(const WorldShape& box, Vec3 local) {
    return box.center + box.axis[0] * local.x + box.axis[1] * local.y + box.axis[2] * local.z;
}

Vec3 clampToBox(const WorldShape& box, Vec3 point) {
    Vec3 local = glm::clamp(toLocal(box, point - box.center), -box.half, box.half);
    return toWorld(box, local);
}

// The corner of the box farthest along `direction`.
Vec3 boxSupport(const WorldShape& box, Vec3 direction) {
    Vec3 corner = box.center;
    for (int k = 0; k < 3; ++k)
        corner +=
            box.axis[k] * (glm::dot(box.axis[k], direction) < 0.0f ? -box.half[k] : box.half[k]);
    return corner;
}

}  // namespace

namespace {

Vec3 scaleOf(const glm::mat3& m) {
    return glm::sqrt(Vec3(length2(m[0]), length2(m[1]), length2(m[2])));
}

void placeBox(Vec3 center, Vec3 size, const Affine& pose, Vec3 scale, WorldShape& s) {
    s.center = pose.m * center + pose.t;
    boxAxes(pose.m, scale, s.axis);
    s.half = glm::abs(size) * 0.5f * scale;
}

}  // namespace

void boxShapeOf(const ShapeInputs& inputs, const Affine& pose, WorldShape& s) {
    const float* v = inputs.values;
    s.kind = Collider::Shape::Box;
    placeBox(Vec3(v[0], v[1], v[2]), Vec3(v[3], v[4], v[5]), pose, scaleOf(pose.m), s);
}

Aabb quickBoxBounds(const ShapeInputs& inputs, const Affine& pose, Vec3& center) {
    const float* v = inputs.values;
    center = pose.m * Vec3(v[0], v[1], v[2]) + pose.t;
    Vec3 extent = glm::abs(pose.m[0]) * (std::abs(v[3]) * 0.5f) +
                  glm::abs(pose.m[1]) * (std::abs(v[4]) * 0.5f) +
                  glm::abs(pose.m[2]) * (std::abs(v[5]) * 0.5f);
    return {center - extent, center + extent};
}

void shapeOf(const Collider& collider, const Affine& pose, WorldShape& s) {
    s.kind = collider.shape();
    Vec3 scale = scaleOf(pose.m);
    switch (collider.shape()) {
        case Collider::Shape::Box: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            placeBox(box.center, box.size, pose, scale, s);
            break;
        }
        case Collider::Shape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            s.center = pose.m * sphere.center + pose.t;
            s.radius = std::abs(sphere.radius) * std::max({scale.x, scale.y, scale.z});
            s.a = s.b = s.center;
            break;
        }
        case Collider::Shape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            constexpr int next[3] = {1, 2, 0}, last[3] = {2, 0, 1};
            int k = int(capsule.axis);
            Vec3 along = scale[k] > kTiny ? pose.m[k] / scale[k] : Vec3(0.0f);
            s.center = pose.m * capsule.center + pose.t;
            s.radius = std::abs(capsule.radius) * std::max(scale[next[k]], scale[last[k]]);
            float halfLine = std::max(std::abs(capsule.height) * 0.5f * scale[k] - s.radius, 0.0f);
            s.a = s.center - along * halfLine;
            s.b = s.center + along * halfLine;
            break;
        }
    }
}

ShapeInputs shapeInputsOf(const Collider& collider) {
    switch (collider.shape()) {
        case Collider::Shape::Box: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            return {{box.center.x, box.center.y, box.center.z, box.size.x, box.size.y, box.size.z}};
        }
        case Collider::Shape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            return {{sphere.center.x, sphere.center.y, sphere.center.z, sphere.radius}};
        }
        case Collider::Shape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            return {{capsule.center.x, capsule.center.y, capsule.center.z, capsule.radius,
                     capsule.height, float(capsule.axis)}};
        }
    }
    return {};
}

Aabb boundsOf(const WorldShape& s) {
    if (isRound(s)) {
        Vec3 r(s.radius);
        return {glm::min(s.a, s.b) - r, glm::max(s.a, s.b) + r};
    }
    Vec3 extent = glm::abs(s.axis[0]) * s.half.x + glm::abs(s.axis[1]) * s.half.y +
                  glm::abs(s.axis[2]) * s.half.z;
    return {s.center - extent, s.center + extent};
}

WorldShape moved(const WorldShape& shape, Vec3 offset) {
    WorldShape s = shape;
    s.center += offset;
    s.a += offset;
    s.b += offset;
    return s;
}

// [SECTION] closest

namespace {

// Closest points of segments p1-q1 and p2-q2 (either may be a point); squared distance.
float closestSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= kTiny && e > kTiny) {
        t = glm::clamp(f / e, 0.0f, 1.0f);
    } else if (a > kTiny) {
        float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = glm::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2), denominator = a * e - b * b;
            // Parallel segments: any s works; start from p1 and let t settle it.
            s = denominator > 1e-7f * a * e ? glm::clamp((b * f - c * e) / denominator, 0.0f, 1.0f)
                                            : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = glm::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = glm::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return length2(c1 - c2);
}

// Squared distance from a point (box-local) to the box.
float outside2(Vec3 local, Vec3 half) {
    Vec3 excess = glm::max(glm::abs(local) - half, Vec3(0.0f));
    return glm::dot(excess, excess);
}

// Closest points of segment p-q and a box; squared distance. The squared distance along the
// segment is a convex piecewise quadratic whose pieces end where the segment crosses a face
// plane, so the minimum of each piece is found in closed form.
float closestSegmentBox(Vec3 p, Vec3 q, const WorldShape& box, Vec3& onSegment, Vec3& onBox) {
    Vec3 o = toLocal(box, p - box.center), d = toLocal(box, q - p);
    float cuts[8] = {0.0f, 1.0f};
    int count = 2;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) <= kTiny) continue;
        for (float face : {-box.half[k], box.half[k]}) {
            float t = (face - o[k]) / d[k];
            if (!(t > 0.0f && t < 1.0f)) continue;
            int i = count++;  // insertion keeps the cuts in order
            for (; i > 0 && cuts[i - 1] > t; --i) cuts[i] = cuts[i - 1];
            cuts[i] = t;
        }
    }
    float best = outside2(o, box.half), bestT = 0.0f;
    for (int i = 0; i + 1 < count; ++i) {
        float t0 = cuts[i], t1 = cuts[i + 1], mid = 0.5f * (t0 + t1);
        float curvature = 0.0f, slope = 0.0f;  // of the piece's quadratic, halved
        for (int k = 0; k < 3; ++k) {
            float x = o[k] + d[k] * mid;
            if (std::abs(x) <= box.half[k]) continue;
            float offset = o[k] - (x > 0.0f ? box.half[k] : -box.half[k]);
            curvature += d[k] * d[k];
            slope += offset * d[k];
        }
        float t = curvature > kTiny ? glm::clamp(-slope / curvature, t0, t1) : t1;
        float value = outside2(o + d * t, box.half);
        if (value < best) {
            best = value;
            bestT = t;
        }
    }
    onSegment = p + (q - p) * bestT;
    onBox = clampToBox(box, onSegment);
    return best;
}

// Closest points of the cores of two shapes, not both boxes; squared distance.
float closestCores(const WorldShape& x, const WorldShape& y, Vec3& onX, Vec3& onY) {
    if (!isRound(x)) return closestSegmentBox(y.a, y.b, x, onY, onX);
    if (!isRound(y)) return closestSegmentBox(x.a, x.b, y, onX, onY);
    return closestSegmentSegment(x.a, x.b, y.a, y.b, onX, onY);
}

}  // namespace

// [SECTION] overlap

namespace {

// The 15 separating axes of two boxes (3 faces of each, 9 edge-by-edge crosses), worked out
// in the first box's frame. For each, `visit(index, s, v, reach, length)` gets the offset of
// the first box from the second along it, the motion along it, the sum of the two boxes'
// reaches and the axis length (crosses are not unit); it returns true to stop.
template <class Visit>
bool eachBoxAxis(const WorldShape& a, const WorldShape& b, Vec3 offset, Vec3 motion, Visit visit) {
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axis[i], b.axis[j]);
            absR[i][j] = std::abs(r[i][j]) + 1e-6f;  // parallel edges: crosses stay harmless
        }
    }
    Vec3 t = toLocal(a, offset), v = toLocal(a, motion);
    for (int i = 0; i < 3; ++i) {
        float reach =
            a.half[i] + b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
        if (visit(i, t[i], v[i], reach, 1.0f)) return true;
    }
    for (int j = 0; j < 3; ++j) {
        float reach =
            a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j] + b.half[j];
        float s = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        float w = v[0] * r[0][j] + v[1] * r[1][j] + v[2] * r[2][j];
        if (visit(3 + j, s, w, reach, 1.0f)) return true;
    }
    constexpr int next[3] = {1, 2, 0}, last[3] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        int i1 = next[i], i2 = last[i];
        for (int j = 0; j < 3; ++j) {
            int j1 = next[j], j2 = last[j];
            float reach = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j] +
                          b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
            float s = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            float w = v[i2] * r[i1][j] - v[i1] * r[i2][j];
            float length = std::sqrt(std::max(1.0f - r[i][j] * r[i][j], 0.0f));
            if (visit(6 + 3 * i + j, s, w, reach, length)) return true;
        }
    }
    return false;
}

// The world direction of axis `index` of eachBoxAxis, made unit.
Vec3 boxAxis(const WorldShape& a, const WorldShape& b, int index) {
    if (index < 3) return a.axis[index];
    if (index < 6) return b.axis[index - 3];
    Vec3 cross = glm::cross(a.axis[(index - 6) / 3], b.axis[(index - 6) % 3]);
    return length2(cross) > 1e-12f ? glm::normalize(cross) : a.axis[0];
}

// Separating axes of two boxes; on overlap, the axis of least penetration is the normal.
bool boxBox(const WorldShape& a, const WorldShape& b, Contact* contact) {
    float least = kInfinity;
    int deepest = 0;
    float side = 1.0f;
    bool apart = eachBoxAxis(a, b, a.center - b.center, Vec3(0.0f),
                             [&](int index, float s, float, float reach, float length) {
                                 float depth = reach + kContactSlop * length - std::abs(s);
                                 if (depth < 0.0f) return true;
                                 // Nearly parallel edges give no normal; an edge axis wins
                                 // only clearly, so nearly equal depths keep a face normal.
                                 if (length < 1e-3f) return false;
                                 depth /= length;
                                 if (index < 6 ? depth < least : depth < least * 0.95f) {
                                     least = depth;
                                     deepest = index;
                                     side = s < 0.0f ? -1.0f : 1.0f;
                                 }
                                 return false;
                             });
    if (apart) return false;
    if (contact) {
        Vec3 normal = boxAxis(a, b, deepest) * side;
        *contact = {clampToBox(b, boxSupport(a, -normal)), normal};
    }
    return true;
}

// The face of the box nearest a point inside it: its outward normal and the point on it.
Contact nearestFace(const WorldShape& box, Vec3 inside) {
    Vec3 local = toLocal(box, inside - box.center);
    int k = 0;
    float least = kInfinity;
    for (int i = 0; i < 3; ++i) {
        float depth = box.half[i] - std::abs(local[i]);
        if (depth < least) {
            least = depth;
            k = i;
        }
    }
    Vec3 out = local[k] < 0.0f ? -box.axis[k] : box.axis[k];
    return {inside + out * std::max(least, 0.0f), out};
}

// Where `x` touches `y` given their closest core points (normal from y toward x).
Contact touch(const WorldShape& x, const WorldShape& y, Vec3 onX, Vec3 onY) {
    Vec3 gap = onX - onY;
    float distance = glm::length(gap);
    if (distance > 1e-6f) {
        Vec3 normal = gap / distance;
        return {onY + normal * marginOf(y), normal};
    }
    // The cores meet: push out through the nearest face of a box, else straight up.
    if (!isRound(y)) return nearestFace(y, onY);
    if (!isRound(x)) {
        Contact c = nearestFace(x, onX);
        return {c.point, -c.normal};
    }
    return {onY + kUp * marginOf(y), kUp};
}

}  // namespace

bool overlap(const WorldShape& a, const WorldShape& b, Contact* contact) {
    if (!isRound(a) && !isRound(b)) return boxBox(a, b, contact);
    Vec3 onA, onB;
    float reach = marginOf(a) + marginOf(b) + kContactSlop;
    if (closestCores(a, b, onA, onB) > reach * reach) return false;
    if (contact) *contact = touch(a, b, onA, onB);
    return true;
}

// [SECTION] sweep

namespace {

// Separating axes in time: on each axis the two boxes overlap during one interval of the
// motion; they touch from the latest start to the earliest end, if that is not empty.
float sweepBoxBox(const WorldShape& a, Vec3 motion, const WorldShape& b, Contact* contact) {
    float enter = -kInfinity, leave = kInfinity;
    int entering = 0;
    bool apart = eachBoxAxis(a, b, a.center - motion - b.center, motion,
                             [&](int index, float s, float v, float reach, float length) {
                                 reach += kContactSlop * length;
                                 if (std::abs(v) < 1e-9f) return std::abs(s) > reach;
                                 float inverse = 1.0f / v;
                                 float t0 = (-reach - s) * inverse, t1 = (reach - s) * inverse;
                                 if (t0 > t1) std::swap(t0, t1);
                                 if (t0 > enter) {
                                     enter = t0;
                                     entering = index;
                                 }
                                 leave = std::min(leave, t1);
                                 return enter > leave || enter > 1.0f || leave < 0.0f;
                             });
    if (apart) return -1.0f;
    float t = std::max(enter, 0.0f);
    if (contact) {
        WorldShape at = moved(a, motion * (t - 1.0f));
        if (enter <= 0.0f) {
            boxBox(at, b, contact);  // touching from the start
        } else {
            Vec3 normal = boxAxis(a, b, entering);
            if (glm::dot(at.center - b.center, normal) < 0.0f) normal = -normal;
            *contact = {clampToBox(b, boxSupport(at, -normal)), normal};
        }
    }
    return t;
}

// Conservative advancement: the distance along a straight motion is convex, so a step to
// where its tangent reaches contact never passes the first touch.
float advance(const WorldShape& a, Vec3 motion, const WorldShape& b, Contact* contact) {
    float margin = marginOf(a) + marginOf(b);
    float t = 0.0f;
    for (int i = 0; i < kMaxAdvances; ++i) {
        WorldShape at = moved(a, motion * (t - 1.0f));
        Vec3 onA, onB;
        float distance = std::sqrt(closestCores(at, b, onA, onB));
        float gap = distance - margin;
        if (gap <= kContactSlop) {
            if (contact) *contact = touch(at, b, onA, onB);
            return t;
        }
        float closing = glm::dot(motion, (onB - onA) / distance);
        if (closing <= kTiny) return -1.0f;  // moving apart from here on
        t += (gap - 0.5f * kContactSlop) / closing;
        if (t > 1.0f) return -1.0f;
    }
    return -1.0f;  // grazing without converging: counted as a miss
}

}  // namespace

float sweep(const WorldShape& a, Vec3 motion, const WorldShape& b, Contact* contact) {
    if (length2(motion) <= kTiny) return overlap(a, b, contact) ? 0.0f : -1.0f;
    if (!isRound(a) && !isRound(b)) return sweepBoxBox(a, motion, b, contact);
    return advance(a, motion, b, contact);
}

// [SECTION] raycast

namespace {

float rayBox(const WorldShape& box, Vec3 origin, Vec3 direction, float maxDistance, Vec3* normal) {
    Vec3 o = toLocal(box, origin - box.center), d = toLocal(box, direction);
    float enter = -kInfinity, leave = maxDistance;
    int face = -1;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < kTiny) {
            if (std::abs(o[k]) > box.half[k]) return -1.0f;
            continue;
        }
        float t0 = (-box.half[k] - o[k]) / d[k], t1 = (box.half[k] - o[k]) / d[k];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            face = k;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return -1.0f;
    }
    if (face < 0 || enter < 0.0f) return -1.0f;  // starts inside
    *normal = d[face] > 0.0f ? -box.axis[face] : box.axis[face];
    return enter;
}

// Written with the ray's nearest approach to the centre, which stays exact far away.
float raySphere(Vec3 center, float radius, Vec3 origin, Vec3 direction, float maxDistance,
                Vec3* normal) {
    Vec3 m = origin - center;
    float along = glm::dot(m, direction);
    if (length2(m) < radius * radius || along > 0.0f) return -1.0f;  // inside, or away
    float miss2 = length2(m - along * direction);
    if (miss2 > radius * radius) return -1.0f;
    float t = std::max(-along - std::sqrt(radius * radius - miss2), 0.0f);
    if (t > maxDistance) return -1.0f;
    *normal = radius > 0.0f ? (origin + direction * t - center) / radius : -direction;
    return t;
}

// The side of the capsule's cylinder, where the ray meets it between the two cap centres.
float rayCylinder(const WorldShape& s, Vec3 origin, Vec3 direction, float maxDistance,
                  Vec3* normal) {
    Vec3 line = s.b - s.a;
    float length = glm::length(line);
    if (length < 1e-6f) return -1.0f;
    Vec3 axis = line / length, m = origin - s.a;
    Vec3 mAcross = m - glm::dot(m, axis) * axis;
    Vec3 dAcross = direction - glm::dot(direction, axis) * axis;
    float a = length2(dAcross);
    if (a < kTiny) return -1.0f;  // along the axis: the caps take it
    float nearest = -glm::dot(mAcross, dAcross) / a;
    float miss2 = length2(mAcross + dAcross * nearest);
    if (miss2 > s.radius * s.radius) return -1.0f;
    float t = nearest - std::sqrt((s.radius * s.radius - miss2) / a);
    if (t < 0.0f || t > maxDistance) return -1.0f;
    Vec3 hit = origin + direction * t;
    float at = glm::dot(hit - s.a, axis);
    if (at < 0.0f || at > length) return -1.0f;
    *normal = glm::normalize(hit - (s.a + axis * at));
    return t;
}

float rayCapsule(const WorldShape& s, Vec3 origin, Vec3 direction, float maxDistance,
                 Vec3* normal) {
    Vec3 onLine, same;
    if (closestSegmentSegment(origin, origin, s.a, s.b, same, onLine) < s.radius * s.radius)
        return -1.0f;  // starts inside
    float best = -1.0f;
    Vec3 n;
    auto keep = [&](float t) {
        if (t >= 0.0f && (best < 0.0f || t < best)) {
            best = t;
            *normal = n;
        }
    };
    keep(rayCylinder(s, origin, direction, maxDistance, &n));
    keep(raySphere(s.a, s.radius, origin, direction, maxDistance, &n));
    keep(raySphere(s.b, s.radius, origin, direction, maxDistance, &n));
    return best;
}

}  // namespace

float raycast(const WorldShape& shape, Vec3 origin, Vec3 direction, float maxDistance,
              Vec3* normal) {
    switch (shape.kind) {
        case Collider::Shape::Box:
            return rayBox(shape, origin, direction, maxDistance, normal);
        case Collider::Shape::Sphere:
            return raySphere(shape.center, shape.radius, origin, direction, maxDistance, normal);
        case Collider::Shape::Capsule:
            return rayCapsule(shape, origin, direction, maxDistance, normal);
    }
    return -1.0f;
}

}  // namespace engine::physics_detail
