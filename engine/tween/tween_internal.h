#pragma once
// The state of one tween and the path maths, shared by the files of engine/tween.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {

enum class TweenKind : uint8_t {
    Position,
    LocalPosition,
    LocalY,
    BlendMove,
    Rotation,
    LocalRotation,
    LookAt,
    Scale,
    Pose,
    Path,
    Value,
};

// A path as the tween runs it: the start position, then the waypoints, with the length run
// up to each point so the target keeps an even pace across segments.
struct TweenPath {
    std::vector<Vec3> points;
    std::vector<float> lengths;  // lengths[i]: distance along the path to points[i]
    PathType type = PathType::CatmullRom;

    // Sets the points (start, then waypoints) and measures them.
    void build(Vec3 start, const std::vector<Vec3>& waypoints, Vec3 offset);
    float length() const { return lengths.empty() ? 0.0f : lengths.back(); }
    // Point at fraction `t` of the length (clamped to [0, 1]).
    Vec3 at(float t) const;
    // Direction of travel at fraction `t`.
    Vec3 direction(float t) const;
};

struct Tween {
    uint32_t id = 0;
    uint32_t slot = 0;
    bool alive = false;
    TweenKind kind = TweenKind::Position;
    Transform* target = nullptr;

    // What the caller asked for.
    Vec3 endVector{0.0f};   // position, offset, Euler degrees, point or scale, by kind
    Vec3 endEuler{0.0f};    // Pose: the rotation part
    float endFloat = 0.0f;  // LocalY and Value
    std::vector<Vec3> waypoints;
    std::function<float()> getter;
    std::function<void(float)> setter;
    std::function<void()> completed;
    std::function<void()> updated;
    float durationOrSpeed = 0.0f;
    float delay = 0.0f;  // seconds
    int loops = 1;       // negative: forever
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool speedBased = false;
    bool unscaled = false;
    bool autoKill = true;
    bool orientToPath = false;

    // Captured when it starts.
    bool started = false;
    Vec3 fromVector{0.0f};
    Vec3 toVector{0.0f};
    Quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fromFloat = 0.0f;
    float toFloat = 0.0f;
    Vec3 blendApplied{0.0f};  // BlendMove: offset already added to the target
    TweenPath path;
    float duration = 0.0f;  // seconds of one loop

    // Running.
    bool playing = true;
    bool complete = false;
    double delayLeft = 0.0;  // seconds
    double elapsed = 0.0;    // seconds into the current loop
    int loop = 0;            // index of the current loop (parity only, when forever)
};

}  // namespace engine
