/*
 * Walks the object tree once to shrink the motion it finds, noting each original value in a list,
 * and puts those values back when motion is restored. setReduced() is the way into both
 * directions; reduced_ makes sure that the two alternate.
 */
#include "game/ui/MotionComfort.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/ui.h"
#include "game/core/gameSaveData.h"
#include "game/core/idleHeroGameManager.h"
#include "game/ui/ButtonZfix.h"

namespace game {
namespace {

gameSaveStatus* record() {
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    return m && m->gameStutasData ? &m->gameStutasData->gameData : nullptr;
}

}  // namespace

void MotionComfort::update() {
    if (checked_) return;
    // Set before anything else, so the system's setting and the save record are looked at in the
    // first frame and not again.
    checked_ = true;
    const gameSaveStatus* data = record();
    bool system = scene().device().prefersReducedMotion();
    if (system) engine::logInfo("UI", "the system asks for less motion: pulses and shakes toned down");
    if (system || (data && data->isReduceMotion)) setReduced(true);
}

void MotionComfort::setReduced(bool reduce) {
    if (gameSaveStatus* data = record()) data->isReduceMotion = reduce;
    // Toning down twice would record the shrunken values as the originals and leave 0.25 of 0.25
    // of the motion. The save record is written above this test, so the choice is stored even when
    // nothing changes.
    if (reduce == reduced_) return;
    reduced_ = reduce;
    if (reduce) toneDown(gameObject());
    else restore();
}

void MotionComfort::refreshToggle() {
    if (toggle) toggle->setIsOn(reduced_);
}

void MotionComfort::toneDown(engine::GameObject& root) {
    using Kind = engine::TweenAnimation::Kind;
    if (auto* tween = root.getComponent<engine::TweenAnimation>(); tween && tween->loops < 0) {
        // Pulses loop on scale; shakes are quick relative moves. Sweeps and spins that play
        // the game (the meter's marker, the slot's reels) keep their motion.
        bool pulse = tween->kind == Kind::Scale;
        bool shake = tween->kind == Kind::LocalMove && tween->relative && tween->duration < 0.08f;
        if (pulse || shake) {
            tweens_.push_back({tween, tween->endValue});
            // A pulse shrinks towards 1, its resting size, not towards 0: an end of 1.2 becomes 1
            // + 0.2 * 0.25 = 1.05. A shake is a relative offset and is simply multiplied.
            if (pulse) tween->endValue = engine::Vec3(1.0f) + (tween->endValue - engine::Vec3(1.0f)) * keep;
            else tween->endValue *= keep;
            tween->rebuild();  // one under way took its end when it began
        }
    }
    if (auto* text = root.getComponent<engine::TextAnimation>()) {
        texts_.push_back({text, text->pulseScale, text->wobbleDegrees});
        text->pulseScale *= keep;
        text->wobbleDegrees = 0.0f;
    }
    if (auto* pulse = root.getComponent<ButtonZfix>()) {
        pulses_.push_back({pulse, pulse->scale});
        // ButtonZfix fills in 1.2 for 0 when it starts, so a button not yet started is treated as
        // 1.2 and gets 1.05.
        pulse->scale = 1.0f + ((pulse->scale == 0.0f ? 1.2f : pulse->scale) - 1.0f) * keep;
    }
    for (engine::Transform* child : root.transform().children()) toneDown(child->gameObject());
}

void MotionComfort::restore() {
    for (const tweenWas& was : tweens_) {
        was.tween->endValue = was.endValue;
        was.tween->rebuild();
    }
    for (const textWas& was : texts_) {
        was.text->pulseScale = was.pulseScale;
        was.text->wobbleDegrees = was.wobbleDegrees;
    }
    for (const pulseWas& was : pulses_) was.pulse->scale = was.scale;
    // The lists are emptied so that the next toneDown() records fresh originals.
    tweens_.clear();
    texts_.clear();
    pulses_.clear();
}

}  // namespace game
