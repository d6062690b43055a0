#include <cmath>

#include "engine/tween/tween.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // the usual overshoot, about 10%

// Four parabolas, each bounce lower than the one before.
float outBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    auto arc = [&](float centre, float top) {
        return n * (t - centre / d) * (t - centre / d) + top;
    };
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) return arc(1.5f, 0.75f);
    if (t < 2.5f / d) return arc(2.25f, 0.9375f);
    return arc(2.625f, 0.984375f);
}
}  // namespace

float evaluateEase(Ease ease, float t) {
    // Pinned ends: a tween must land exactly on its end value, whatever the rounding.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float r = 1.0f - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return (1.0f - std::cos(kPi * t)) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - r * r;
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * r * r;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - r * r * r;
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * r * r * r;
        case Ease::InExpo:
            // 2^(10(t-1)), pulled down so it starts at exactly 0 and ends at exactly 1.
            return t <= 0.0f ? 0.0f : (std::exp2(10.0f * (t - 1.0f)) - 1.0f / 1024.0f) * (1024.0f / 1023.0f);
        case Ease::InBack:
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1.0f - ((kBack + 1.0f) * r * r * r - kBack * r * r);
        case Ease::OutBounce:
            return outBounce(t);
    }
    return t;
}

}  // namespace engine
