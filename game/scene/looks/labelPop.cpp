/*
 * Scales and fades a world label by the seconds since it was enabled, working each frame from the
 * size and alphas captured at awake so that the changes do not compound.
 */
#include "game/scene/looks/labelPop.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"

namespace game {
namespace {

constexpr float kPopSeconds = 0.16f;
constexpr float kPopGrowth = 0.6f;  // share larger at the start of the pop

}  // namespace

void labelPop::awake() {
    label_ = gameObject().getComponent<engine::WorldLabel>();
    if (!label_) return;
    size_ = label_->size;
    alpha_ = label_->color.a;
    outlineAlpha_ = label_->outlineColor.a;
}

void labelPop::onEnable() {
    elapsed_ = 0.0f;
    apply();
}

void labelPop::update() {
    elapsed_ += scene().time().deltaTime();
    apply();
}

void labelPop::apply() {
    if (!label_) return;
    // Halfway through the pop, at 0.08 s, this is 0.5, and its square makes the size 1.15 times
    // the label's own.
    float pop = std::max(0.0f, 1.0f - elapsed_ / kPopSeconds);
    label_->size = size_ * (1.0f + kPopGrowth * pop * pop);
    float fadeFrom = lifetime * 0.66f;
    float fade =
        std::clamp(1.0f - (elapsed_ - fadeFrom) / std::max(lifetime - fadeFrom, 1e-3f), 0.0f, 1.0f);
    label_->color.a = alpha_ * fade;
    label_->outlineColor.a = outlineAlpha_ * fade;
}

}  // namespace game
