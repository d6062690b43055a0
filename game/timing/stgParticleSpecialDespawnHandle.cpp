/*
 * Ties a particle system to its object's enabling: one that is still playing is stopped first so
 * that play() starts it afresh, and objects without one are skipped.
 */
#include "game/timing/stgParticleSpecialDespawnHandle.h"

#include "engine/core/game_object.h"
#include "engine/render/render.h"

namespace game {

void stgParticleSpecialDespawnHandle::onEnable() {
    if (auto* particles = gameObject().getComponent<engine::ParticleSystem>()) {
        if (particles->isPlaying()) particles->stop();
        particles->play();
    }
}

void stgParticleSpecialDespawnHandle::onDisable() {
    if (auto* particles = gameObject().getComponent<engine::ParticleSystem>())
        if (particles->isPlaying()) particles->stop();
}

}  // namespace game
