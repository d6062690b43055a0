#include "game/ui/MotionComfort.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/ui.h"
#include "game/ui/ButtonZfix.h"

namespace game {

void MotionComfort::start() {
    if (!scene().device().prefersReducedMotion()) return;
    engine::logInfo("UI", "the system asks for less motion: pulses and shakes toned down");
    toneDown(gameObject());
}

void MotionComfort::toneDown(engine::GameObject& root) const {
    using Kind = engine::TweenAnimation::Kind;
    if (auto* tween = root.getComponent<engine::TweenAnimation>(); tween && tween->loops < 0) {
        // Pulses loop on scale; shakes are relative moves. Sweeps and spins that play the game
        // (the meter's marker, the slot's reels) keep their motion.
        bool pulse = tween->kind == Kind::Scale;
        bool shake = tween->kind == Kind::LocalMove && tween->relative && tween->duration < 0.08f;
        if (pulse) tween->endValue = engine::Vec3(1.0f) + (tween->endValue - engine::Vec3(1.0f)) * keep;
        if (shake) tween->endValue *= keep;
        // One already under way took its end when it began.
        if (pulse || shake) tween->rebuild();
    }
    if (auto* text = root.getComponent<engine::TextAnimation>()) {
        text->pulseScale *= keep;
        text->wobbleDegrees = 0.0f;
    }
    if (auto* pulse = root.getComponent<ButtonZfix>())
        pulse->scale = 1.0f + ((pulse->scale == 0.0f ? 1.2f : pulse->scale) - 1.0f) * keep;
    for (engine::Transform* child : root.transform().children()) toneDown(child->gameObject());
}

}  // namespace game
