#include "game/scene/looks/figurePoser.h"

#include <algorithm>
#include <cassert>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"
#include "game/scene/looks/figure_poses.h"

namespace game {
namespace {

constexpr float kBlendSeconds = 0.12f;  // a change of pose eases over this long

bool isOneShot(poseKind kind) {
    return kind == poseKind::Throw || kind == poseKind::Hurt || kind == poseKind::Dying;
}

}  // namespace

void figurePoser::bind(limb which, engine::Transform& transform) {
    bound& b = limbs_[int(which)];
    b.transform = &transform;
    b.restPosition = transform.localPosition();
    b.restRotation = transform.localRotation();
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
        engine::Quat turn = engine::fromEuler(poses[i].turn);
        b.turn = w < 1.0f ? glm::slerp(b.fromTurn, turn, w) : turn;
        b.shift = w < 1.0f ? glm::mix(b.fromShift, poses[i].shift, w) : poses[i].shift;
        b.transform->setLocalPosition(b.restPosition + b.restRotation * b.shift);
        b.transform->setLocalRotation(b.restRotation * b.turn);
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
