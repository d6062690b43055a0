/*
 * Hands the expired effect's object to the scene's pool instead of merely deactivating it.
 */
#include "game/timing/stgEffectCommonTimerPool.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/pool/pool.h"

namespace game {

void stgEffectCommonTimerPool::expire() { scene().system<engine::Pool>().despawn(gameObject()); }

}  // namespace game
