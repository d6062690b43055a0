#include "game/timing/stgEffectCommonTimerPool.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/pool/pool.h"

namespace game {

void stgEffectCommonTimerPool::onEnable() { timerCount = 0.0f; }

void stgEffectCommonTimerPool::update() {
    timerCount += scene().time().deltaTime();
    if (moveTime <= timerCount) scene().system<engine::Pool>().despawn(gameObject());
}

void stgEffectCommonTimerPool::onDisable() { gameObject().setActive(false); }

}  // namespace game
