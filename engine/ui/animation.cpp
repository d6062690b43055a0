// Motion for interface elements: the text animation's own clock, and tweens that pulse, shake
// and punch an element and leave it where it started.
#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

// ---- TextAnimation curves -------------------------------------------------------------------

// Size and turn (degrees) of the animation `elapsed` seconds in.
struct Pose {
    float scale = 1.0f;
    float degrees = 0.0f;
};

Pose posedAt(const TextAnimation& a, float elapsed) {
    if (elapsed < a.popSeconds) {
        float e = evaluateEase(Ease::OutBack, elapsed / a.popSeconds);
        return {a.popScale + (1.0f - a.popScale) * e, 0.0f};
    }
    if (a.pulseSeconds <= 0.0f) return {};
    // A pulse starts and ends at the rest size, so the pop flows into it.
    float turn = 2.0f * kPi * (elapsed - a.popSeconds) / a.pulseSeconds;
    return {1.0f + a.pulseScale * 0.5f * (1.0f - std::cos(turn)), a.wobbleDegrees * std::sin(turn)};
}

// ---- tween presets --------------------------------------------------------------------------

// A swing over progress `u` that is exactly 0 at both ends.
float bump(float u, float halfWaves) {
    return u <= 0.0f || u >= 1.0f ? 0.0f : std::sin(kPi * halfWaves * u);
}

// A tween of the progress from 0 to 1 that reads `read` of the target when it starts and
// hands that start value and the progress to `apply`.
TweenHandle around(Transform& target, float seconds, Vec3 (*read)(const Transform&),
                   std::function<void(Transform&, Vec3, float)> apply) {
    auto start = std::make_shared<Vec3>(0.0f);
    Tweens& tweens = target.gameObject().scene().system<Tweens>();
    return tweens
        .value(
            [&target, start, read] {
                *start = read(target);
                return 0.0f;
            },
            [&target, start, apply = std::move(apply)](float u) { apply(target, *start, u); },
            1.0f, seconds, &target)
        .setEase(Ease::Linear);
}

Vec3 scaleOf(const Transform& t) {
    return t.localScale();
}

Vec3 positionOf(const Transform& t) {
    return t.localPosition();
}

}  // namespace

// ---- TextAnimation ------------------------------------------------------------------------

void TextAnimation::onEnable() {
    if (playOnEnable) restart();
}

void TextAnimation::onDisable() {
    playing_ = false;
    rest();
}

void TextAnimation::restart() {
    if (!posed_) {
        restScale_ = transform().localScale();
        restRotation_ = transform().localRotation();
    }
    elapsed_ = 0.0f;
    playing_ = true;
    pose();
}

void TextAnimation::pause() {
    playing_ = false;
}

void TextAnimation::play() {
    if (posed_) playing_ = true;
    else restart();
}

void TextAnimation::update() {
    if (!playing_) return;
    elapsed_ += scene().time().deltaTime();
    // Keep the clock within one pulse after the pop, so a long show keeps its precision.
    float cycleEnd = popSeconds + pulseSeconds;
    if (pulseSeconds > 0.0f && elapsed_ >= cycleEnd)
        elapsed_ = popSeconds + std::fmod(elapsed_ - popSeconds, pulseSeconds);
    pose();
}

void TextAnimation::pose() {
    Pose p = posedAt(*this, elapsed_);
    transform().setLocalScale(restScale_ * p.scale);
    transform().setLocalRotation(restRotation_ *
                                 glm::angleAxis(glm::radians(p.degrees), Vec3(0.0f, 0.0f, 1.0f)));
    posed_ = true;
}

void TextAnimation::rest() {
    if (!posed_) return;
    transform().setLocalScale(restScale_);
    transform().setLocalRotation(restRotation_);
    posed_ = false;
}

// ---- tween presets ------------------------------------------------------------------------

TweenHandle pulseScale(Transform& target, float peakScale, float seconds) {
    return around(target, seconds, scaleOf, [peakScale](Transform& t, Vec3 start, float u) {
        t.setLocalScale(start * (1.0f + (peakScale - 1.0f) * bump(u, 1.0f)));
    });
}

TweenHandle shakePosition(Transform& target, float strength, float seconds) {
    return around(target, seconds, positionOf, [strength](Transform& t, Vec3 start, float u) {
        // Two unrelated rates, so the element wanders rather than sliding on a line.
        float fade = strength * (1.0f - u);
        Vec3 offset{bump(u, 14.0f) * fade, bump(u, 10.0f) * fade, 0.0f};
        t.setLocalPosition(start + offset);
    });
}

TweenHandle punchScale(Transform& target, float punch, float seconds) {
    return around(target, seconds, scaleOf, [punch](Transform& t, Vec3 start, float u) {
        t.setLocalScale(start * (1.0f + punch * (1.0f - u) * bump(u, 5.0f)));
    });
}

}  // namespace engine
