#include "game/timing/stgEffectCommonTimer.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

void stgEffectCommonTimer::onEnable() { timerCount = 0.0f; }

void stgEffectCommonTimer::update() {
    timerCount += scene().time().deltaTime();
    if (moveTime <= timerCount) gameObject().setActive(false);
}

void stgEffectCommonTimer::onDisable() { gameObject().setActive(false); }

}  // namespace game
