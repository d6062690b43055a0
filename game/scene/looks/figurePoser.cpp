#include "game/scene/looks/figurePoser.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/scene/looks/figure_poses.h"

namespace game {
namespace {

constexpr float kBlendSeconds = 0.12f;  // a change of pose eases over this long
// Beyond these distances from the main camera (metres) a figure stands a few dozen pixels
// tall on a phone, and every second or third posing is not missed.
constexpr float kHalfRateDistance = 30.0f;
constexpr float kThirdRateDistance = 60.0f;
constexpr long kIntervalFrames = 16;  // how often the distance is looked at again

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

// Normalized linear blend on the shorter way round: for the short blends between poses it looks
// as a slerp does at a fraction of its cost.
engine::Quat nlerp(const engine::Quat& from, engine::Quat to, float w) {
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(from * (1.0f - w) + to * w);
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
    b.restUnturned = sameBits(b.restRotation, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    b.settled = false;
    boundLimbs_ = uint16_t(boundLimbs_ | 1u << int(which));
}

void figurePoser::tintWith(engine::MeshRenderer& source, engine::MeshRenderer& follower) {
    assert(followerCount_ < int(std::size(tintFollowers_)) && "too many renderers follow a tint");
    if (followerCount_ >= int(std::size(tintFollowers_))) return;
    tintSource_ = &source;
    tintFollowers_[followerCount_++] = &follower;
}

void figurePoser::setPose(poseKind kind, float seconds, float normalized) {
    driven_ = true;
    const bool changed = kind != kind_;
    if (changed) {
        catchUp();  // the blend starts where the last posing left the limbs
        begin(kind, seconds);
    }
    seconds_ = seconds;
    normalized_ = normalized;
    if (changed || dueNow()) {
        if (!changed && showsHalfThePosings && far_ && (heldBack_ = !heldBack_)) {
            behindWeight_ = blendWeight();
            behindSeconds_ = seconds;
            behindNormalized_ = normalized;
            behind_ = true;
            if (uint16_t struck = struckLimbs()) pose(struck, seconds, normalized, behindWeight_);
            return;
        }
        apply(kAllLimbs);
        return;
    }
    // Spears strike the limbs that carry colliders: those keep every frame's pose, so a far
    // figure is hit just where a near one would be.
    if (uint16_t struck = struckLimbs()) apply(struck);
}

uint16_t figurePoser::struckLimbs() {
    if (struckKnown_) return struck_;
    struckKnown_ = true;
    for (int i = 0; i < kLimbCount; ++i) {
        const engine::Transform* t = limbs_[i].transform;
        if (t && t->gameObject().getComponentInChildren<engine::Collider>())
            struck_ = uint16_t(struck_ | 1u << i);
    }
    return struck_;
}

bool figurePoser::dueNow() {
    long frame = scene().time().frameCount();
    if (frame < intervalFrame_ || frame - intervalFrame_ >= kIntervalFrames) {
        const int atDistance = intervalAtDistance();
        far_ = atDistance > 1;
        // Idle breathes over seconds: half the posings show the same at any distance.
        const int least = atDistance > 0 && kind_ == poseKind::Idle ? 2 : 1;
        interval_ = uint8_t(std::max(atDistance, least));
        intervalFrame_ = frame;
    }
    return (frame + beat_) % interval_ == 0;
}

int figurePoser::intervalAtDistance() const {
    const engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) return 0;
    engine::Vec3 offset = transform().position() - camera->transform().position();
    float squared = glm::dot(offset, offset);
    if (squared > kThirdRateDistance * kThirdRateDistance) return 3;
    if (squared > kHalfRateDistance * kHalfRateDistance) return 2;
    return 1;
}

void figurePoser::play(poseKind kind) {
    driven_ = false;
    begin(kind, 0.0f);
    seconds_ = 0.0f;
    normalized_ = 0.0f;
    apply(kAllLimbs);
}

void figurePoser::onEnable() {
    // A figure back from the pool starts from its rest pose at once, not from where it lay.
    kind_ = restKind;
    seconds_ = 0.0f;
    normalized_ = 0.0f;
    blendFrom_ = -1.0f;
    apply(kAllLimbs);
}

void figurePoser::update() {
    if (!driven_) {
        seconds_ += scene().time().deltaTime();
        float length = poseLength(style, kind_);
        normalized_ = isOneShot(kind_) ? std::min(seconds_ / length, 1.0f) : seconds_ / length;
        apply(kAllLimbs);
    }
    // Untinted, as a figure mostly is: nothing to look up by name.
    if (tintSource_ && (tinted_ || !tintSource_->properties.empty())) mirrorTint();
}

void figurePoser::begin(poseKind kind, float seconds) {
    for (bound& b : limbs_) {
        b.fromTurn = b.turn;
        b.fromShift = b.shift;
    }
    kind_ = kind;
    blendFrom_ = seconds;
    intervalFrame_ = -1000;  // a new pose may be posed at another rate
}

void figurePoser::catchUp() {
    if (!behind_) return;
    // The struck limbs were posed on every frame all the same.
    pose(uint16_t(kAllLimbs & ~struckLimbs()), behindSeconds_, behindNormalized_, behindWeight_);
    behind_ = false;
}

float figurePoser::blendWeight() {
    if (blendFrom_ < 0.0f) return 1.0f;
    // Time that ran back (a state entered again) ends the blend.
    float s = seconds_ >= blendFrom_ ? (seconds_ - blendFrom_) / kBlendSeconds : 1.0f;
    float w = std::clamp(s, 0.0f, 1.0f);
    w = w * w * (3.0f - 2.0f * w);
    if (w >= 1.0f) blendFrom_ = -1.0f;
    return w;
}

void figurePoser::apply(uint16_t which) {
    pose(which, seconds_, normalized_, blendWeight());
    if (which == kAllLimbs) behind_ = false;
}

// Most poses leave some limbs still, or turn them without moving them: the trigonometry and
// writes of what holds would change nothing.
[[gnu::always_inline]] inline void figurePoser::place(bound& b, looks::poseSample& sample,
                                                      int which) {
    const looks::limbPose& pose = sample.limbs[size_t(which)];
    engine::Transform& t = *b.transform;
    if (!b.settled || !sameBits(pose.turn, b.turnDegrees) ||
        !sameBits(t.localRotation(), b.heldRotation)) {
        b.turn = sample.turn(which);
        t.setLocalRotation(b.restUnturned ? looks::onNoTurn(b.turn) : b.restRotation * b.turn);
        b.turnDegrees = pose.turn;
        b.heldRotation = t.localRotation();
    }
    if (!b.settled || !sameBits(pose.shift, b.shift) ||
        !sameBits(t.localPosition(), b.heldPosition)) {
        b.shift = pose.shift;
        t.setLocalPosition(b.restPosition + b.restRotation * pose.shift);
        b.heldPosition = t.localPosition();
    }
    b.settled = true;
}

void figurePoser::pose(uint16_t which, float seconds, float normalized, float w) {
    looks::poseSample& sample = looks::sampleOf(style, kind_, seconds, normalized);
    const bool blending = w < 1.0f;
    for (unsigned left = which & boundLimbs_; left != 0; left &= left - 1) {
        const int i = std::countr_zero(left);
        if (blending) placeBlended(limbs_[i], sample, i, w);
        else place(limbs_[i], sample, i);
    }
}

void figurePoser::placeBlended(bound& b, looks::poseSample& sample, int which, float w) {
    const looks::limbPose& pose = sample.limbs[size_t(which)];
    engine::Transform& t = *b.transform;
    b.turn = nlerp(b.fromTurn, sample.turn(which), w);
    t.setLocalRotation(b.restUnturned ? looks::onNoTurn(b.turn) : b.restRotation * b.turn);
    b.turnDegrees = pose.turn;
    b.heldRotation = t.localRotation();
    const engine::Vec3 shift = glm::mix(b.fromShift, pose.shift, w);
    if (!b.settled || !sameBits(shift, b.shift) || !sameBits(t.localPosition(), b.heldPosition)) {
        b.shift = shift;
        t.setLocalPosition(b.restPosition + b.restRotation * shift);
        b.heldPosition = t.localPosition();
    }
    b.settled = false;
}

void figurePoser::mirrorTint() {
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
