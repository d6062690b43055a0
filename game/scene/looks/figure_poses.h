#pragma once
// The pose library behind figurePoser: each pose kind as curves per limb. Internal to the looks.
#include <array>
#include <cstdint>
#include <cstring>

#include "game/scene/looks/figurePoser.h"

namespace game::looks {

// A limb's offset from its rest pose: Euler degrees on top of the rest rotation, and metres
// added to the rest position along the rest pose's own axes (so "back" is the figure's back
// however its rig is turned).
struct limbPose {
    engine::Vec3 turn{0.0f};
    engine::Vec3 shift{0.0f};
};

using limbPoses = std::array<limbPose, kLimbCount>;

// engine::fromEuler(degrees), bit for bit, and cheaper for a turn about one axis, as most
// limbs' are.
engine::Quat turnOf(engine::Vec3 degrees);

// A pose at one moment, shared by every figure that shows it then: figures in step (a group's
// hunters idling or throwing together) take one evaluation and each limb's turn made once.
struct poseSample {
    limbPoses limbs;
    engine::Quat turns[kLimbCount];  // turnOf(limbs[n].turn) once bit n of `turnsMade` is set
    uint16_t turnsMade = 0;
    // turnOf(limbs[which].turn), made on the first call.
    const engine::Quat& turn(int which);
};

inline const engine::Quat& poseSample::turn(int which) {
    if (!(turnsMade & 1u << which)) {
        turns[which] = turnOf(limbs[size_t(which)].turn);
        turnsMade = uint16_t(turnsMade | 1u << which);
    }
    return turns[which];
}

// evaluatePose(style, kind, seconds, normalized) as a sample, kept for the next figure that asks
// with the very same values (until another one takes its place). Valid until the next call.
poseSample& sampleOf(const poseStyle& style, poseKind kind, float seconds, float normalized);

// engine::Quat(1, 0, 0, 0) * turn, bit for bit, without the product where it changes nothing:
// the product adds only zeros to each part, which keep any part but a negative zero.
inline engine::Quat onNoTurn(const engine::Quat& turn) {
    constexpr uint32_t kNegativeZero = 0x80000000u;
    uint32_t parts[4];
    std::memcpy(parts, &turn, sizeof parts);
    if (parts[0] != kNegativeZero && parts[1] != kNegativeZero && parts[2] != kNegativeZero &&
        parts[3] != kNegativeZero)
        return turn;
    return engine::Quat(1.0f, 0.0f, 0.0f, 0.0f) * turn;
}

// The offsets of every limb for `kind` at `seconds` (loops, Dying) or `normalized` (Throw,
// Hurt). Limbs a pose leaves alone stay at zero.
limbPoses evaluatePose(const poseStyle& style, poseKind kind, float seconds, float normalized);

}  // namespace game::looks
