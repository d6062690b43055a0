/*
 * Adds up frame time from each enabling and calls the subclass's expire() once the total reaches
 * `moveTime`.
 */
#include "game/timing/effectLifetime.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

void effectLifetime::onEnable() { timerCount = 0.0f; }

void effectLifetime::update() {
    timerCount += scene().time().deltaTime();
    if (moveTime <= timerCount) expire();
}

void effectLifetime::onDisable() { gameObject().setActive(false); }

}  // namespace game
