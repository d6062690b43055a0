#pragma once
// The pose library behind figurePoser: each pose kind as curves per limb. Internal to the looks.
#include <array>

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

// The offsets of every limb for `kind` at `seconds` (loops, Dying) or `normalized` (Throw,
// Hurt). Limbs a pose leaves alone stay at zero.
limbPoses evaluatePose(const poseStyle& style, poseKind kind, float seconds, float normalized);

}  // namespace game::looks
