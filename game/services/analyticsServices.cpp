#include "game/services/analyticsServices.h"

#include "engine/core/scene.h"

namespace game::analyticsServices {

void reportEvent(engine::Scene& scene, const std::string& name) {
    scene.system<engine::Analytics>().reportEvent(name);
}

void logEvent(engine::Scene& scene, const std::string& name, const eventParameters& parameters) {
    scene.system<engine::Analytics>().logEvent(name, parameters);
}

}  // namespace game::analyticsServices
