#include "game/timing/stgParticleSpecialDespawnHandle.h"

#include "engine/core/game_object.h"
#include "engine/render/render.h"

namespace game {

void stgParticleSpecialDespawnHandle::start() { timerCount = 0.0f; }

void stgParticleSpecialDespawnHandle::onEnable() {
    timerCount = 0.0f;
    if (auto* particles = gameObject().getComponent<engine::ParticleSystem>()) {
        if (particles->isPlaying()) particles->stop();
        particles->play();
    }
}

void stgParticleSpecialDespawnHandle::onDisable() {
    timerCount = 0.0f;
    if (auto* particles = gameObject().getComponent<engine::ParticleSystem>())
        if (particles->isPlaying()) particles->stop();
}

}  // namespace game
