/*
 * Forwards each usage event unchanged to the scene's Analytics system, by name alone or with
 * parameters; neither call triggers the other.
 */
#include "game/services/analyticsServices.h"

#include "engine/core/scene.h"

namespace game::analyticsServices {

void reportEvent(engine::Scene& scene, std::string_view name) {
    scene.system<engine::Analytics>().reportEvent(name);
}

void logEvent(engine::Scene& scene, std::string_view name, eventParameters parameters) {
    scene.system<engine::Analytics>().logEvent(name, parameters);
}

}  // namespace game::analyticsServices
