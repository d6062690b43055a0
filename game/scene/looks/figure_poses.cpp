// [SECTION] curves        keyframes and waves the poses are drawn with
// [SECTION] two legs      hunters and the leader: arms and legs hang from shoulders and hips
// [SECTION] four legs     the animals: front legs in the arm slots, the body as the root
// [SECTION] evaluatePose  and the turn of a limb's Euler angles; samples shared by figures
//
// Angles follow the engine: a positive x turn swings a hanging limb backward (and tips a
// forward axis down), a positive z turn swings it toward +x, a positive y turn turns +z toward
// +x. Figures face +z.
#include "game/scene/looks/figure_poses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace game::looks {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kTau = 6.2831853f;

// [SECTION] curves ----------------------------------------------------------------------------

// Through (time, value) keys, easing in and out between each pair; flat beyond the ends.
float keys(float u, std::initializer_list<Vec2> points) {
    const Vec2* k = points.begin();
    if (u <= k[0].x) return k[0].y;
    for (size_t i = 1; i < points.size(); ++i) {
        if (u > k[i].x) continue;
        float s = (u - k[i - 1].x) / std::max(k[i].x - k[i - 1].x, 1e-6f);
        s = s * s * (3.0f - 2.0f * s);
        return k[i - 1].y + (k[i].y - k[i - 1].y) * s;
    }
    return k[points.size() - 1].y;
}

// One wave of `period` seconds, shifted by `phase` of a turn.
float wave(float t, float period, float phase = 0.0f) {
    return std::sin(kTau * (t / period + phase));
}

float fraction(float x) {
    return x - std::floor(x);
}

limbPose& at(limbPoses& out, limb which) {
    return out[int(which)];
}

// Falls as things do: slow at first, then a small bounce as it lands. 0 to 1.
float fall(float seconds, float duration) {
    float u = std::clamp(seconds / duration, 0.0f, 1.0f);
    float bounce = seconds > duration && seconds < duration * 1.35f
                       ? 0.06f * std::sin(3.14159265f * (seconds - duration) / (duration * 0.35f))
                       : 0.0f;
    return u * u - bounce;
}

// [SECTION] two legs --------------------------------------------------------------------------

void bipedIdle(float t, limbPoses& o) {
    float breath = wave(t, 3.0f);
    at(o, limb::Body).turn.x = 1.5f * breath;
    at(o, limb::Body).shift.y = 0.008f * breath;
    at(o, limb::Head).turn = {-2.0f * breath, 6.0f * wave(t, 7.0f), 0.0f};
    at(o, limb::ArmL).turn.z = -4.0f - 2.0f * breath;
    at(o, limb::ArmR).turn.z = 4.0f + 2.0f * breath;
}

void bipedStride(const poseStyle& s, float t, float period, float swing, float lean, float bob,
                 limbPoses& o) {
    float p = kTau * t / period;
    at(o, limb::LegL).turn.x = -swing * std::sin(p);
    at(o, limb::LegR).turn.x = swing * std::sin(p);
    float armSwing = swing * 0.9f;
    float armBend = -lean * 1.6f;  // a runner's arms reach forward
    at(o, limb::ArmL).turn = {armBend + armSwing * std::sin(p), 0.0f, -6.0f};
    at(o, limb::ArmR).turn = {armBend - armSwing * std::sin(p), 0.0f, 6.0f};
    at(o, limb::Root).shift.y = bob * (0.5f + 0.5f * std::cos(2.0f * p));
    at(o, limb::Body).turn = {lean, 8.0f * std::sin(p), 0.0f};
    at(o, limb::Head).turn.x = -lean * 0.7f;
    (void)s;
}

void throwOverarm(float u, limbPoses& o) {
    at(o, limb::ArmR).turn.x = keys(u, {{0, 0}, {0.3f, 150}, {0.4f, 215}, {0.55f, 300}, {1, 360}});
    at(o, limb::Weapon).turn.x = keys(u, {{0, 0}, {0.3f, -80}, {0.4f, -120}, {0.6f, -40}, {1, 0}});
    at(o, limb::ArmL).turn.x = keys(u, {{0, 0}, {0.3f, -75}, {0.45f, -30}, {0.6f, 10}, {1, 0}});
    at(o, limb::Body).turn = {keys(u, {{0, 0}, {0.3f, -10}, {0.45f, 16}, {0.6f, 18}, {1, 0}}),
                              keys(u, {{0, 0}, {0.3f, 28}, {0.45f, -12}, {0.6f, -15}, {1, 0}}),
                              0.0f};
    at(o, limb::Head).turn.x = keys(u, {{0, 0}, {0.3f, -8}, {0.5f, 6}, {1, 0}});
    at(o, limb::LegL).turn.x = keys(u, {{0, 0}, {0.3f, -18}, {0.5f, -24}, {1, 0}});
    at(o, limb::LegR).turn.x = keys(u, {{0, 0}, {0.3f, 10}, {0.5f, 16}, {1, 0}});
    at(o, limb::Root).shift.y =
        keys(u, {{0, 0}, {0.3f, -0.05f}, {0.45f, 0}, {0.6f, -0.06f}, {1, 0}});
}

// The bow in the left hand: side-on, bow arm out to the target, string drawn to the chin.
void throwDraw(float u, limbPoses& o) {
    float w = keys(u, {{0, 0}, {0.15f, 1}, {0.75f, 1}, {1, 0}});
    at(o, limb::Body).turn.y = 55.0f * w;
    at(o, limb::Head).turn.y = -50.0f * w;
    at(o, limb::ArmL).turn = {-90.0f * w, -55.0f * w, 0.0f};
    at(o, limb::Weapon).turn.x = 90.0f * w;  // the bow stays upright as the arm comes up
    at(o, limb::ArmR).turn = {keys(u, {{0, 0}, {0.15f, -45}, {0.38f, -8}, {0.5f, 12}, {1, 0}}),
                              0.0f,
                              keys(u, {{0, 0}, {0.15f, -80}, {0.38f, -100}, {0.5f, -125}, {1, 0}})};
    at(o, limb::LegL).turn.z = -8.0f * w;
    at(o, limb::LegR).turn.z = 8.0f * w;
}

// The crossbow in the right hand, the left under it; a kick at the release.
void throwAim(float u, limbPoses& o) {
    float w = keys(u, {{0, 0}, {0.2f, 1}, {0.75f, 1}, {1, 0}});
    float kick = keys(u, {{0.4f, 0}, {0.45f, 1}, {0.62f, 0}});
    at(o, limb::ArmR).turn.x = -85.0f * w - 18.0f * kick;
    at(o, limb::Weapon).turn.x = 85.0f * w;
    at(o, limb::ArmL).turn = {-78.0f * w - 14.0f * kick, 22.0f * w, 0.0f};
    at(o, limb::Body).turn.x = -6.0f * kick;
    at(o, limb::Head).turn.x = 6.0f * w;
    at(o, limb::LegL).turn.x = -12.0f * w;
    at(o, limb::LegR).turn.x = 8.0f * w;
}

// The sword raised over the head and brought down, the shield held out.
void throwSwing(float u, limbPoses& o) {
    at(o, limb::ArmR).turn.x = keys(u, {{0, 0}, {0.3f, 170}, {0.45f, 300}, {0.6f, 320}, {1, 360}});
    at(o, limb::Weapon).turn.x = keys(u, {{0, 0}, {0.3f, -40}, {0.45f, 0}, {1, 0}});
    at(o, limb::ArmL).turn.x = keys(u, {{0, 0}, {0.3f, -50}, {0.6f, -30}, {1, 0}});
    at(o, limb::Body).turn = {keys(u, {{0, 0}, {0.3f, -12}, {0.45f, 20}, {0.6f, 18}, {1, 0}}),
                              keys(u, {{0, 0}, {0.3f, 15}, {0.45f, -10}, {1, 0}}), 0.0f};
    at(o, limb::LegL).turn.x = keys(u, {{0, 0}, {0.3f, -16}, {0.5f, -24}, {1, 0}});
    at(o, limb::LegR).turn.x = keys(u, {{0, 0}, {0.3f, 8}, {0.5f, 14}, {1, 0}});
    at(o, limb::Root).shift.y = keys(u, {{0, 0}, {0.45f, -0.07f}, {1, 0}});
}

void bipedThrow(const poseStyle& s, float u, limbPoses& o) {
    switch (s.weapon) {
        case throwStyle::Overarm:
            throwOverarm(u, o);
            break;
        case throwStyle::Draw:
            throwDraw(u, o);
            break;
        case throwStyle::Aim:
            throwAim(u, o);
            break;
        case throwStyle::Swing:
            throwSwing(u, o);
            break;
    }
}

// Arms up in a V, hopping; the weapon turned to point up with the arm.
void bipedCheer(float t, float period, limbPoses& o) {
    float p = fraction(t / period);
    float hop = std::sin(3.14159265f * p);
    float pump = 15.0f * std::sin(kTau * p);
    at(o, limb::Root).shift.y = 0.24f * hop;
    at(o, limb::LegL).turn.x = -28.0f * hop;
    at(o, limb::LegR).turn.x = -12.0f * hop;
    at(o, limb::ArmL).turn.z = -150.0f + pump;
    at(o, limb::ArmR).turn.z = 150.0f - pump;
    at(o, limb::Weapon).turn.x = 180.0f;
    at(o, limb::Body).turn.x = -6.0f * hop;
    at(o, limb::Head).turn.x = -16.0f;
}

void bipedHurt(float u, limbPoses& o) {
    float e = keys(u, {{0, 0}, {0.15f, 1}, {1, 0}});
    at(o, limb::Body).turn.x = -14.0f * e;
    at(o, limb::Head).turn = {-22.0f * e, 0.0f, 8.0f * e};
    at(o, limb::Root).shift.z = -0.12f * e;
    at(o, limb::ArmL).turn = {-20.0f * e, 0.0f, -25.0f * e};
    at(o, limb::ArmR).turn = {-20.0f * e, 0.0f, 25.0f * e};
}

void bipedStunned(float t, float period, limbPoses& o) {
    float p = kTau * t / period;
    at(o, limb::Body).turn = {6.0f + 4.0f * std::cos(p), 0.0f, 10.0f * std::sin(p)};
    at(o, limb::Head).turn = {10.0f + 6.0f * std::cos(2.0f * p), 12.0f * std::sin(p),
                              -14.0f * std::sin(p + 0.6f)};
    at(o, limb::ArmL).turn = {-10.0f, 0.0f, -10.0f + 8.0f * std::sin(p + 1.0f)};
    at(o, limb::ArmR).turn = {-10.0f, 0.0f, 10.0f + 8.0f * std::sin(p + 2.0f)};
    at(o, limb::Root).shift = {0.05f * std::sin(p), -0.04f, 0.0f};
    at(o, limb::LegL).turn.z = -6.0f + 4.0f * std::sin(p);
    at(o, limb::LegR).turn.z = 6.0f + 4.0f * std::sin(p);
}

// Falls on its back and stays there, arms flung out.
void bipedDying(const poseStyle& s, float t, float duration, limbPoses& o) {
    float f = fall(t, duration);
    at(o, limb::Root).turn.x = -88.0f * f;
    at(o, limb::Root).shift = {0.0f, -(s.rootHeight - s.lyingHeight) * f, -0.35f * f};
    at(o, limb::ArmL).turn = {-30.0f * f, 0.0f, -70.0f * f};
    at(o, limb::ArmR).turn = {-20.0f * f, 0.0f, 75.0f * f};
    at(o, limb::LegL).turn = {-20.0f * f, 0.0f, -12.0f * f};
    at(o, limb::LegR).turn = {0.0f, 0.0f, 10.0f * f};
    at(o, limb::Head).turn = {-15.0f * f, 25.0f * f, 0.0f};
}

// Face down: knees give, the body pitches forward onto the ground.
void bipedDyingForward(const poseStyle& s, float t, float duration, limbPoses& o) {
    float f = fall(t, duration);
    at(o, limb::Root).turn.x = 85.0f * f;
    at(o, limb::Root).shift = {0.0f, -(s.rootHeight - s.lyingHeight) * f, 0.4f * f};
    at(o, limb::ArmL).turn = {-150.0f * f, 0.0f, -20.0f * f};
    at(o, limb::ArmR).turn = {-140.0f * f, 0.0f, 25.0f * f};
    at(o, limb::LegL).turn.x = -10.0f * f;
    at(o, limb::Head).turn = {-30.0f * f, -20.0f * f, 0.0f};
}

// To the knees first, then over on the side.
void bipedDyingKnees(const poseStyle& s, float t, float duration, limbPoses& o) {
    float kneel = fall(t, duration * 0.5f);
    float over = fall(t - duration * 0.6f, duration * 0.6f) * (t > duration * 0.6f ? 1.0f : 0.0f);
    at(o, limb::LegL).turn.x = -80.0f * kneel;
    at(o, limb::LegR).turn.x = -80.0f * kneel;
    at(o, limb::Root).shift.y = -(s.rootHeight * 0.45f) * kneel - (s.rootHeight * 0.3f) * over;
    at(o, limb::Root).turn.z = 80.0f * over;
    at(o, limb::Body).turn.x = 25.0f * kneel;
    at(o, limb::Head).turn.x = 25.0f * kneel;
    at(o, limb::ArmL).turn = {-25.0f * kneel, 0.0f, -10.0f};
    at(o, limb::ArmR).turn = {-25.0f * kneel, 0.0f, 10.0f + 50.0f * over};
}

// Up from lying on the back, the arms pushing, then a stretch of the spear arm.
void bipedRevive(const poseStyle& s, float u, limbPoses& o) {
    float down = keys(u, {{0, 1}, {0.55f, 0}});
    float raise = keys(u, {{0.5f, 0}, {0.75f, 1}, {1, 0}});
    at(o, limb::Root).turn.x = -88.0f * down;
    at(o, limb::Root).shift = {0.0f, -(s.rootHeight - s.lyingHeight) * down, -0.35f * down};
    at(o, limb::ArmL).turn = {-30.0f * down, 0.0f, -70.0f * down - 60.0f * raise};
    at(o, limb::ArmR).turn = {-20.0f * down - 150.0f * raise, 0.0f, 75.0f * down};
    at(o, limb::Head).turn.x = -15.0f * down - 15.0f * raise;
}

// The throwing arm held back at the top of the wind-up, with a tremble that grows as the
// charge holds; the legs braced.
void bipedCharge(float t, limbPoses& o) {
    float shake = std::min(t, 2.0f) * 1.5f * std::sin(kTau * t * 9.0f);
    throwOverarm(0.3f, o);
    at(o, limb::ArmR).turn.x += shake;
    at(o, limb::Body).turn.z = 0.4f * shake;
    at(o, limb::Root).shift.y = -0.07f;
}

// [SECTION] four legs -------------------------------------------------------------------------

void quadIdle(float t, limbPoses& o) {
    float breath = wave(t, 2.4f);
    at(o, limb::Root).shift.y = 0.01f * breath;
    at(o, limb::Root).turn.x = 0.8f * breath;
    at(o, limb::Head).turn = {4.0f * wave(t, 5.0f), 10.0f * wave(t, 7.3f), 0.0f};
    at(o, limb::Tail).turn.y = 15.0f * wave(t, 1.8f);
    at(o, limb::EarL).turn.y = -8.0f * wave(t, 2.0f);
    at(o, limb::EarR).turn.y = 8.0f * wave(t, 2.0f, 0.3f);
    at(o, limb::Trunk).turn = {8.0f * wave(t, 3.0f), 0.0f, 5.0f * wave(t, 4.2f)};
}

void quadWalk(float t, float period, limbPoses& o) {
    float p = kTau * t / period;
    // Diagonal pairs step together.
    at(o, limb::ArmL).turn.x = -18.0f * std::sin(p);
    at(o, limb::LegR).turn.x = -18.0f * std::sin(p);
    at(o, limb::ArmR).turn.x = 18.0f * std::sin(p);
    at(o, limb::LegL).turn.x = 18.0f * std::sin(p);
    at(o, limb::Root).shift.y = 0.02f * std::cos(2.0f * p);
    at(o, limb::Root).turn.z = 2.0f * std::sin(p);
    at(o, limb::Head).turn.x = 4.0f * std::cos(2.0f * p);
    at(o, limb::Tail).turn.y = 12.0f * std::sin(p);
    at(o, limb::Trunk).turn.x = 10.0f * std::sin(p);
    at(o, limb::EarL).turn.y = -5.0f * std::sin(p);
    at(o, limb::EarR).turn.y = 5.0f * std::sin(p);
}

// A bounding gallop: the front pair reaches while the hind pair pushes, the body rocks.
void quadRun(const poseStyle& s, float t, limbPoses& o) {
    float p = kTau * t / s.stride;
    at(o, limb::ArmL).turn.x = -s.swing * std::sin(p);
    at(o, limb::ArmR).turn.x = -s.swing * std::sin(p - 0.5f);
    at(o, limb::LegL).turn.x = s.swing * std::sin(p);
    at(o, limb::LegR).turn.x = s.swing * std::sin(p - 0.5f);
    at(o, limb::Root).turn.x = 5.0f * std::cos(p);
    at(o, limb::Root).shift.y = s.bob * (0.5f + 0.5f * std::cos(2.0f * p));
    at(o, limb::Head).turn.x = -4.0f * std::cos(p);
    at(o, limb::Tail).turn = {10.0f + 8.0f * std::sin(2.0f * p), 6.0f * std::sin(p), 0.0f};
    at(o, limb::EarL).turn.y = -20.0f + 10.0f * std::sin(2.0f * p);
    at(o, limb::EarR).turn.y = 20.0f - 10.0f * std::sin(2.0f * p);
    at(o, limb::Trunk).turn.x = -25.0f + 15.0f * std::sin(p);
}

// Rears up and slams down on whatever is in front: a butt, a bite or a swipe.
void quadStrike(const poseStyle& s, float t, float period, limbPoses& o) {
    float u = fraction(t / period);
    float rear = keys(u, {{0, 0}, {0.35f, 1}, {0.5f, -0.4f}, {0.65f, -0.3f}, {1, 0}});
    float up = std::max(rear, 0.0f), down = std::min(rear, 0.0f);
    float lift = s.strikeLift;
    at(o, limb::Root).turn.x = -16.0f * lift * rear;
    at(o, limb::Root).shift = {
        0.0f, 0.1f * lift * up,
        keys(u, {{0, 0}, {0.35f, -0.12f}, {0.5f, 0.3f}, {0.7f, 0.2f}, {1, 0}})};
    at(o, limb::ArmL).turn.x = -55.0f * lift * up - 15.0f * down;
    at(o, limb::ArmR).turn.x = -45.0f * lift * up - 20.0f * down;
    at(o, limb::LegL).turn.x = 12.0f * up;
    at(o, limb::LegR).turn.x = 12.0f * up;
    at(o, limb::Head).turn = {keys(u, {{0, 0}, {0.35f, -15}, {0.5f, 30}, {0.65f, 25}, {1, 0}}),
                              0.0f, 6.0f * std::sin(kTau * u)};
    at(o, limb::Trunk).turn.x = keys(u, {{0, 0}, {0.35f, -80}, {0.5f, 10}, {1, 0}});
    at(o, limb::Tail).turn.x = 20.0f + 15.0f * std::sin(2.0f * kTau * u);
    at(o, limb::EarL).turn.y = -30.0f * up;
    at(o, limb::EarR).turn.y = 30.0f * up;
}

void quadHurt(float u, limbPoses& o) {
    float e = keys(u, {{0, 0}, {0.12f, 1}, {1, 0}});
    at(o, limb::Root).shift.z = -0.18f * e;
    at(o, limb::Root).turn = {-6.0f * e, 0.0f, 5.0f * e * std::sin(u * 30.0f)};
    at(o, limb::Head).turn = {-25.0f * e, 12.0f * e, 0.0f};
    at(o, limb::Tail).turn.x = 35.0f * e;
    at(o, limb::EarL).turn.y = -25.0f * e;
    at(o, limb::EarR).turn.y = 25.0f * e;
    at(o, limb::Trunk).turn.x = -40.0f * e;
}

void quadStunned(float t, float period, limbPoses& o) {
    float p = kTau * t / period;
    at(o, limb::Root).turn.z = 7.0f * std::sin(p);
    at(o, limb::Root).shift = {0.05f * std::sin(p), -0.06f, 0.0f};
    at(o, limb::Head).turn = {12.0f, 15.0f * std::sin(0.5f * p), -12.0f * std::sin(p + 0.7f)};
    at(o, limb::ArmL).turn.z = -6.0f + 3.0f * std::sin(p);
    at(o, limb::ArmR).turn.z = 6.0f + 3.0f * std::sin(p);
    at(o, limb::LegL).turn.z = -5.0f;
    at(o, limb::LegR).turn.z = 5.0f;
    at(o, limb::Tail).turn.x = -10.0f;
    at(o, limb::Trunk).turn.x = 5.0f * std::sin(p);
}

// Rolls onto its left side, legs stiff, and stays there.
void quadDying(const poseStyle& s, float t, float duration, limbPoses& o) {
    float f = fall(t, duration);
    float drop = s.rootHeight - s.lyingHeight;
    at(o, limb::Root).turn.z = 88.0f * f;
    at(o, limb::Root).shift = {-0.3f * drop * f, -drop * f, 0.0f};
    at(o, limb::ArmL).turn.x = -25.0f * f;
    at(o, limb::ArmR).turn.x = -35.0f * f;
    at(o, limb::LegL).turn.x = 20.0f * f;
    at(o, limb::LegR).turn.x = 30.0f * f;
    at(o, limb::Head).turn = {10.0f * f, 0.0f, 10.0f * f};
    at(o, limb::Tail).turn.x = -5.0f * f;
    at(o, limb::Trunk).turn.x = -30.0f * f;
}

}  // namespace
}  // namespace game::looks

namespace game {

float poseLength(const poseStyle& style, poseKind kind) {
    switch (kind) {
        case poseKind::Idle:
            return 3.0f;
        case poseKind::Run:
            return style.stride;
        case poseKind::Walk:
            return style.stride * 1.8f;
        case poseKind::Strike:
            return 0.9f;
        case poseKind::Throw:
            return 0.9f;
        case poseKind::Cheer:
            return 0.7f;
        case poseKind::Hurt:
            return 0.4f;
        case poseKind::Stunned:
            return style.fourLegged ? 1.6f : 1.4f;
        case poseKind::Dying:
        case poseKind::DyingForward:
        case poseKind::DyingKnees:
            return 0.7f;
        case poseKind::RunBack:
            return style.stride * 1.2f;
        case poseKind::Charge:
            return 0.5f;
        case poseKind::Revive:
            return 1.0f;
    }
    return 1.0f;
}

}  // namespace game

namespace game::looks {

// [SECTION] evaluatePose ----------------------------------------------------------------------

namespace {

// fromEuler's own steps: a zero angle is exactly no turn, and with one axis turned the
// products by the others' ones fold away while those by their zeros stay (they sign the
// zero parts as fromEuler does).
[[gnu::always_inline]] inline Vec2 halfTurn(float radians) {
    if (radians == 0.0f) return {1.0f, 0.0f};
    const float half = radians * 0.5f;
    return {std::cos(half), std::sin(half)};
}

[[gnu::always_inline]] inline engine::Quat composed(Vec2 y, Vec2 x, Vec2 z) {
    const float w1 = y.x * x.x, x1 = y.x * x.y, y1 = y.y * x.x, z1 = -(y.y * x.y);
    return engine::Quat(w1 * z.x - z1 * z.y, x1 * z.x + y1 * z.y, y1 * z.x - x1 * z.y,
                        w1 * z.y + z1 * z.x);
}

}  // namespace

engine::Quat turnOf(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    const Vec2 none{1.0f, 0.0f};
    if (r.y == 0.0f && r.z == 0.0f) return composed(none, halfTurn(r.x), none);
    if (r.x == 0.0f && r.z == 0.0f) return composed(halfTurn(r.y), none, none);
    if (r.x == 0.0f && r.y == 0.0f) return composed(none, none, halfTurn(r.z));
    return engine::fromEuler(degrees);
}

namespace {

// `out` comes all zero: what a pose leaves alone.
void evaluateInto(limbPoses& out, const poseStyle& style, poseKind kind, float seconds,
                  float normalized) {
    float t = std::max(seconds, 0.0f);
    float u = std::clamp(normalized, 0.0f, 1.0f);
    float length = poseLength(style, kind);
    if (style.fourLegged) {
        switch (kind) {
            // Only a leader charges, backpedals or is revived; an animal shown so stands.
            case poseKind::Idle:
            case poseKind::Cheer:
            case poseKind::Charge:
            case poseKind::Revive:
                quadIdle(t, out);
                break;
            case poseKind::Run:
            case poseKind::RunBack:
                quadRun(style, t, out);
                break;
            case poseKind::Walk:
                quadWalk(t, length, out);
                break;
            case poseKind::Strike:
                quadStrike(style, t, length, out);
                break;
            case poseKind::Throw:
                quadStrike(style, u * length, length, out);
                break;
            case poseKind::Hurt:
                quadHurt(u, out);
                break;
            case poseKind::Stunned:
                quadStunned(t, length, out);
                break;
            case poseKind::Dying:
            case poseKind::DyingForward:
            case poseKind::DyingKnees:
                quadDying(style, t, length, out);
                break;
        }
        return;
    }
    switch (kind) {
        case poseKind::Idle:
            bipedIdle(t, out);
            break;
        case poseKind::Run:
            bipedStride(style, t, style.stride, style.swing, 12.0f, style.bob, out);
            break;
        case poseKind::Walk:
            bipedStride(style, t, length, style.swing * 0.6f, 4.0f, style.bob * 0.35f, out);
            break;
        case poseKind::Strike:
            bipedThrow(style, fraction(t / length), out);
            break;
        case poseKind::Throw:
            bipedThrow(style, u, out);
            break;
        case poseKind::Cheer:
            bipedCheer(t, length, out);
            break;
        case poseKind::Hurt:
            bipedHurt(u, out);
            break;
        case poseKind::Stunned:
            bipedStunned(t, length, out);
            break;
        case poseKind::Dying:
            bipedDying(style, t, length, out);
            break;
        case poseKind::RunBack:
            // A backpedal: the stride run backward, leaning back.
            bipedStride(style, -t, length, style.swing * 0.7f, -6.0f, style.bob * 0.6f, out);
            break;
        case poseKind::Charge:
            bipedCharge(t, out);
            break;
        case poseKind::DyingForward:
            bipedDyingForward(style, t, length, out);
            break;
        case poseKind::DyingKnees:
            bipedDyingKnees(style, t, length, out);
            break;
        case poseKind::Revive:
            bipedRevive(style, u, out);
            break;
    }
}

}  // namespace

limbPoses evaluatePose(const poseStyle& style, poseKind kind, float seconds, float normalized) {
    limbPoses out;
    evaluateInto(out, style, kind, seconds, normalized);
    return out;
}

namespace {

// Everything evaluatePose reads, without padding, so that equal bits mean the same pose.
struct sampleKey {
    float seconds = 0.0f, normalized = 0.0f;
    float stride = 0.0f, swing = 0.0f, bob = 0.0f, rootHeight = 0.0f, lyingHeight = 0.0f,
          strikeLift = 0.0f;
    uint8_t kind = 0, fourLegged = 0, weapon = 0, unused = 0;
};

struct keptSample {
    sampleKey key;
    bool used = false;
    poseSample sample;
};

// Figures in step ask one after another, so a small table finds them; a pose that met another
// in its slot is simply evaluated again.
constexpr size_t kKeptSamples = 128;
std::array<keptSample, kKeptSamples> kept;

uint32_t bitsOf(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

size_t slotOf(const sampleKey& k) {
    uint32_t h = bitsOf(k.seconds) * 0x9E3779B1u;
    h ^= bitsOf(k.normalized) * 0x85EBCA77u;
    h ^= bitsOf(k.stride) * 0xC2B2AE3Du;
    h ^= uint32_t(k.kind | k.fourLegged << 4 | k.weapon << 5) * 0x27D4EB2Fu;
    return (h ^ h >> 15) % kKeptSamples;
}

}  // namespace

poseSample& sampleOf(const poseStyle& style, poseKind kind, float seconds, float normalized) {
    sampleKey key;
    key.seconds = seconds;
    key.normalized = normalized;
    key.stride = style.stride;
    key.swing = style.swing;
    key.bob = style.bob;
    key.rootHeight = style.rootHeight;
    key.lyingHeight = style.lyingHeight;
    key.strikeLift = style.strikeLift;
    key.kind = uint8_t(kind);
    key.fourLegged = style.fourLegged ? 1 : 0;
    key.weapon = uint8_t(style.weapon);
    keptSample& k = kept[slotOf(key)];
    if (k.used && std::memcmp(&k.key, &key, sizeof key) == 0) return k.sample;
    k.key = key;
    k.used = true;
    k.sample.limbs = {};
    evaluateInto(k.sample.limbs, style, kind, seconds, normalized);
    k.sample.turnsMade = 0;
    return k.sample;
}

}  // namespace game::looks
