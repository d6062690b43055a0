/*
 * Switches the expired effect's object off, leaving it in the scene.
 */
#include "game/timing/stgEffectCommonTimer.h"

#include "engine/core/game_object.h"

namespace game {

void stgEffectCommonTimer::expire() { gameObject().setActive(false); }

}  // namespace game
