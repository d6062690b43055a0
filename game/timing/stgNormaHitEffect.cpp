/*
 * Runs a pooled hit effect: enabling resets the clock and starts either the rise or the particles,
 * and update gives the object back once `moveTime` is exceeded. `isHitTxt` wins when both flags
 * are set.
 */
#include "game/timing/stgNormaHitEffect.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/pool/pool.h"
#include "engine/render/render.h"
#include "engine/tween/tween.h"

namespace game {
namespace {

constexpr float kRise = 0.3f;  // metres a damage number rises over its life

}  // namespace

void stgNormaHitEffect::start() { timerCount = 0.0f; }

void stgNormaHitEffect::onEnable() {
    timerCount = 0.0f;
    if (isHitTxt) {
        scene()
            .system<engine::Tweens>()
            .blendableMoveBy(transform(), {0.0f, kRise, 0.0f}, moveTime)
            .setEase(engine::Ease::Linear);
    } else if (isParticle) {
        if (auto* particles = gameObject().getComponent<engine::ParticleSystem>()) {
            if (particles->isPlaying()) particles->stop();
            particles->play();
        }
    }
}

void stgNormaHitEffect::update() {
    timerCount += scene().time().deltaTime();
    if (timerCount <= moveTime) return;
    // The tween lasts as long as the effect, so it may still be running here; left alive, it could
    // move the object after its return to the pool.
    if (isHitTxt) scene().system<engine::Tweens>().kill(transform());
    scene().system<engine::Pool>().despawn(gameObject());
}

void stgNormaHitEffect::onFinishedDGAction() { scene().system<engine::Pool>().despawn(gameObject()); }

}  // namespace game
