/*
 * Vibrates the device once, provided a manager exists and its vibration flag is still on.
 */
#include "game/core/haptics.h"

#include "engine/core/scene.h"
#include "game/core/idleHeroGameManager.h"

namespace game {

void pulsePhone(engine::Scene& scene) {
    const idleHeroGameManager* manager = idleHeroGameManager::Instance;
    if (manager && manager->isPhoneVibrate) scene.device().vibrate();
}

}  // namespace game
