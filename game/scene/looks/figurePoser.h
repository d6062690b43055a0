#pragma once
// Moves a figure's limbs from a pose kind and the time in it. Poses are made of a few curves per
// limb, so each frame costs a few transform writes a limb and allocates nothing. A figure far
// from the main camera is posed on every second or third frame only, each on its own beat, and
// so is an idle one; a new pose starts at once whatever the distance. The limbs that carry
// colliders (and those above them) are posed on every frame all the same, so where a spear
// strikes never depends on the distance. A far figure may show only every other of those
// posings on its other limbs; whatever reads those calls catchUp first and finds them just as
// if every posing had been shown. The figure's
// animation state machine sets the pose from outside every frame (setPose); a figure that
// nothing drives runs its rest pose on its own clock. A change of pose blends over a moment.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {
namespace looks {
struct poseSample;
}

// Loops: Idle, Run, Walk, Strike (an animal at the wall), Cheer, Stunned, RunBack (a backpedal)
// and Charge (the spear drawn back, trembling with the effort); they read the seconds.
// One-shots: Throw (wind-up, release at 40 %, follow-through), Hurt (a flinch) and Revive
// (up from the ground) read the normalized time from 0 to 1; Dying, DyingForward and
// DyingKnees read the seconds, fall (on the back, on the face, to the knees and over) and stay.
enum class poseKind : uint8_t {
    Idle,
    Run,
    Walk,
    Strike,
    Throw,
    Cheer,
    Hurt,
    Stunned,
    Dying,
    RunBack,
    Charge,
    DyingForward,
    DyingKnees,
    Revive
};
inline constexpr int kPoseKinds = 14;

// The limbs a poser moves. A four-legged figure's front legs are its arms; Weapon is what the
// hand holds.
enum class limb : uint8_t {
    Root,
    Body,
    Head,
    ArmL,
    ArmR,
    LegL,
    LegR,
    Tail,
    Trunk,
    EarL,
    EarR,
    Weapon
};
inline constexpr int kLimbCount = 12;

// How a hunter's throw looks: the spear overarm, the bow drawn, the crossbow aimed, the sword
// swung down.
enum class throwStyle : uint8_t { Overarm, Draw, Aim, Swing };

// A figure's build and manner of moving.
struct poseStyle {
    bool fourLegged = false;
    float stride = 0.5f;       // seconds of one running stride
    float swing = 40.0f;       // degrees a leg swings in a run
    float bob = 0.06f;         // metres the root rises in a run
    float rootHeight = 0.9f;   // metres from the ground to the root at rest
    float lyingHeight = 0.2f;  // metres from the ground to the root lying dead
    float strikeLift = 1.0f;   // how high a four-legged figure rears in a strike
    throwStyle weapon = throwStyle::Overarm;
};

// Seconds a one-shot pose takes at playback speed 1; the length of one loop of a loop.
float poseLength(const poseStyle& style, poseKind kind);

class figurePoser : public engine::Component {
public:
    // Takes `transform` as the limb, with its present local pose as the rest pose.
    void bind(limb which, engine::Transform& transform);
    // `follower` takes on the "_Color" that the game puts on `source`, so the whole figure
    // tints when the game tints its body (up to 15 followers).
    void tintWith(engine::MeshRenderer& source, engine::MeshRenderer& follower);
    // The pose from outside, every frame: kind, seconds in it, normalized time in it.
    void setPose(poseKind kind, float seconds, float normalized);
    // Runs `kind` from its start on the poser's own clock (a figure nothing drives).
    void play(poseKind kind);
    // Poses the limbs as the latest posing would have left them, if it was not shown.
    void catchUp();
    poseKind kind() const { return kind_; }
    float seconds() const { return seconds_; }
    // The limb's transform, or nullptr when the figure has none.
    engine::Transform* limbTransform(limb which) const { return limbs_[int(which)].transform; }

    poseStyle style;
    poseKind restKind = poseKind::Idle;  // played each time the figure is enabled
    // Far from the main camera, shows every other posing of the limbs without colliders:
    // figures that come by the dozen, whose other limbs only their animators' events read
    // (through catchUp).
    bool showsHalfThePosings = false;

    void onEnable() override;
    void update() override;

private:
    struct bound {
        engine::Transform* transform = nullptr;
        engine::Vec3 restPosition{0.0f};
        engine::Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool restUnturned = true;                   // restRotation is no turn at all, bit for bit
        engine::Quat turn{1.0f, 0.0f, 0.0f, 0.0f};  // applied last, on top of the rest pose
        engine::Vec3 shift{0.0f};
        engine::Quat fromTurn{1.0f, 0.0f, 0.0f, 0.0f};  // where a blend starts
        engine::Vec3 fromShift{0.0f};
        // A limb whose pose holds still is not written again: `turn` and `shift` came
        // unblended from these degrees, and the held values are what they gave the transform.
        bool settled = false;
        engine::Vec3 turnDegrees{0.0f};
        engine::Vec3 heldPosition{0.0f};
        engine::Quat heldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    void begin(poseKind kind, float seconds);
    static constexpr uint16_t kAllLimbs = (1u << kLimbCount) - 1;
    // Poses the limbs whose bits are set in `which` (bit n: limb n) at the present time.
    void apply(uint16_t which);
    // The weight of the blend into the present pose at the present time (1: none); a blend
    // that is over ends here.
    float blendWeight();
    void pose(uint16_t which, float seconds, float normalized, float w);
    // Writes limb `which`'s pose; blended by `w` (under 1) from where its blend began.
    static void place(bound& b, looks::poseSample& sample, int which);
    static void placeBlended(bound& b, looks::poseSample& sample, int which, float w);
    // The limbs with a collider on them or below them, found at the first posing (the
    // colliders come after the figure is dressed).
    uint16_t struckLimbs();
    void mirrorTint();
    // Whether this frame is one the figure is posed on.
    bool dueNow();
    // 1, 2 or 3 frames by the distance from the main camera; 0 without one.
    int intervalAtDistance() const;

    bound limbs_[kLimbCount];
    uint16_t boundLimbs_ = 0;  // bit n: limb n has a transform
    engine::MeshRenderer* tintSource_ = nullptr;
    engine::MeshRenderer* tintFollowers_[15] = {};
    int followerCount_ = 0;
    bool tinted_ = false;
    poseKind kind_ = poseKind::Idle;
    float seconds_ = 0.0f;
    float normalized_ = 0.0f;
    float blendFrom_ = -1.0f;  // seconds of the pose when its blend began; -1: no blend
    bool driven_ = false;      // set from outside: the own clock stands still
    uint16_t struck_ = 0;
    bool struckKnown_ = false;
    static inline uint8_t nextBeat_ = 0;
    uint8_t beat_ = nextBeat_++;  // spreads the far figures' posings over the frames
    uint8_t interval_ = 1;        // frames from one posing to the next
    bool far_ = false;            // beyond the distance of full-rate posing
    bool heldBack_ = false;       // the last posing was not shown
    bool behind_ = false;         // the limbs lack the latest posing: its time and weight
    float behindSeconds_ = 0.0f, behindNormalized_ = 0.0f, behindWeight_ = 1.0f;
    long intervalFrame_ = -1000;  // the frame the interval was worked out on
};

}  // namespace game
