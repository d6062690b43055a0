#include <algorithm>

#include "engine/tween/tween_internal.h"

namespace engine {
namespace {
constexpr int kSamplesPerSegment = 8;  // enough to measure a curve for pacing

Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

// Point at `u` in [0, 1] along segment i (points[i] to points[i + 1]).
Vec3 onSegment(const TweenPath& path, size_t i, float u) {
    const std::vector<Vec3>& p = path.points;
    if (path.type == PathType::Linear) return glm::mix(p[i], p[i + 1], u);
    // The ends are mirrored so the curve leaves the first point and reaches the last one
    // heading along their segment.
    Vec3 before = i > 0 ? p[i - 1] : 2.0f * p[i] - p[i + 1];
    Vec3 after = i + 2 < p.size() ? p[i + 2] : 2.0f * p[i + 1] - p[i];
    return catmullRom(before, p[i], p[i + 1], after, u);
}

float segmentLength(const TweenPath& path, size_t i) {
    if (path.type == PathType::Linear) return glm::distance(path.points[i], path.points[i + 1]);
    float length = 0.0f;
    Vec3 last = path.points[i];
    for (int s = 1; s <= kSamplesPerSegment; ++s) {
        Vec3 next = onSegment(path, i, float(s) / kSamplesPerSegment);
        length += glm::distance(last, next);
        last = next;
    }
    return length;
}
}  // namespace

void TweenPath::build(Vec3 start, const std::vector<Vec3>& waypoints, Vec3 offset) {
    points.clear();
    points.push_back(start);
    for (Vec3 w : waypoints) points.push_back(w + offset);
    lengths.assign(1, 0.0f);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        lengths.push_back(lengths.back() + segmentLength(*this, i));
}

Vec3 TweenPath::at(float t) const {
    if (points.size() < 2 || length() <= 0.0f) return points.empty() ? Vec3(0.0f) : points.back();
    float d = std::clamp(t, 0.0f, 1.0f) * length();
    size_t i = 0;
    while (i + 2 < points.size() && d > lengths[i + 1]) ++i;
    float span = lengths[i + 1] - lengths[i];
    float u = span > 0.0f ? (d - lengths[i]) / span : 1.0f;
    return onSegment(*this, i, std::clamp(u, 0.0f, 1.0f));
}

Vec3 TweenPath::direction(float t) const {
    const float step = 0.01f;  // look this far ahead along the path
    float from = std::clamp(t, 0.0f, 1.0f - step);
    return at(from + step) - at(from);
}

}  // namespace engine
