#include "game/scene/looks/figurePoser.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"
#include "game/scene/looks/figure_poses.h"

namespace game {
namespace {

constexpr float kBlendSeconds = 0.12f;  // a change of pose eases over this long

bool isOneShot(poseKind kind) {
    switch (kind) {
        case poseKind::Throw:
        case poseKind::Hurt:
        case poseKind::Dying:
        case poseKind::DyingForward:
        case poseKind::DyingKnees:
        case poseKind::Revive:
            return true;
        default:
            return false;
    }
}

// Bit for bit: a value written again only if it differs in any bit, signed zeros included.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void figurePoser::bind(limb which, engine::Transform& transform) {
    bound& b = limbs_[int(which)];
    b.transform = &transform;
    b.restPosition = transform.localPosition();
    b.restRotation = transform.localRotation();
    b.settled = false;
}

void figurePoser::tintWith(engine::MeshRenderer& source, engine::MeshRenderer& follower) {
    assert(followerCount_ < int(std::size(tintFollowers_)) && "too many renderers follow a tint");
    if (followerCount_ >= int(std::size(tintFollowers_))) return;
    tintSource_ = &source;
    tintFollowers_[followerCount_++] = &follower;
}

void figurePoser::setPose(poseKind kind, float seconds, float normalized) {
    driven_ = true;
    if (kind != kind_) begin(kind, seconds);
    seconds_ = seconds;
    normalized_ = normalized;
    apply();
}

void figurePoser::play(poseKind kind) {
    driven_ = false;
    begin(kind, 0.0f);
    seconds_ = 0.0f;
    normalized_ = 0.0f;
    apply();
}

void figurePoser::onEnable() {
    // A figure back from the pool starts from its rest pose at once, not from where it lay.
    kind_ = restKind;
    seconds_ = 0.0f;
    normalized_ = 0.0f;
    blendFrom_ = -1.0f;
    apply();
}

void figurePoser::update() {
    if (!driven_) {
        seconds_ += scene().time().deltaTime();
        float length = poseLength(style, kind_);
        normalized_ = isOneShot(kind_) ? std::min(seconds_ / length, 1.0f) : seconds_ / length;
        apply();
    } else {
        mirrorTint();
    }
}

void figurePoser::begin(poseKind kind, float seconds) {
    for (bound& b : limbs_) {
        b.fromTurn = b.turn;
        b.fromShift = b.shift;
    }
    kind_ = kind;
    blendFrom_ = seconds;
}

void figurePoser::apply() {
    looks::limbPose poses[kLimbCount];
    looks::evaluatePose(style, kind_, seconds_, normalized_, poses);
    float w = 1.0f;
    if (blendFrom_ >= 0.0f) {
        // Time that ran back (a state entered again) ends the blend.
        float s = seconds_ >= blendFrom_ ? (seconds_ - blendFrom_) / kBlendSeconds : 1.0f;
        w = std::clamp(s, 0.0f, 1.0f);
        w = w * w * (3.0f - 2.0f * w);
        if (w >= 1.0f) blendFrom_ = -1.0f;
    }
    for (int i = 0; i < kLimbCount; ++i) {
        bound& b = limbs_[i];
        if (!b.transform) continue;
        const looks::limbPose& pose = poses[i];
        engine::Transform& t = *b.transform;
        // Most poses leave some limbs still; their trigonometry and writes would change nothing.
        if (w >= 1.0f && b.settled && sameBits(pose.turn, b.turnDegrees) &&
            sameBits(pose.shift, b.shift) && sameBits(t.localPosition(), b.heldPosition) &&
            sameBits(t.localRotation(), b.heldRotation))
            continue;
        engine::Quat turn = engine::fromEuler(pose.turn);
        engine::Vec3 shift = pose.shift;
        if (w < 1.0f) {
            turn = glm::slerp(b.fromTurn, turn, w);
            shift = glm::mix(b.fromShift, shift, w);
        }
        b.turn = turn;
        b.shift = shift;
        t.setLocalPosition(b.restPosition + b.restRotation * shift);
        t.setLocalRotation(b.restRotation * turn);
        b.settled = w >= 1.0f;
        b.turnDegrees = pose.turn;
        b.heldPosition = t.localPosition();
        b.heldRotation = t.localRotation();
    }
    mirrorTint();
}

void figurePoser::mirrorTint() {
    if (!tintSource_) return;
    engine::Color c;
    if (tintSource_->properties.getColor("_Color", c)) {
        for (int i = 0; i < followerCount_; ++i)
            tintFollowers_[i]->properties.setColor("_Color", c);
        tinted_ = true;
    } else if (tinted_) {
        for (int i = 0; i < followerCount_; ++i) tintFollowers_[i]->properties.clear();
        tinted_ = false;
    }
}

}  // namespace game
