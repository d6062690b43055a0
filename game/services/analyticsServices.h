#pragma once
// The game's side of the two usage-statistics services: the calls the senders make, in the
// order they make them (the name-only service first, the parameter service second).
#include <string_view>

#include "engine/services/analytics.h"

namespace engine {
class Scene;
}

namespace game::analyticsServices {

using eventParameters = engine::EventParameters;

// The name-only service.
void reportEvent(engine::Scene& scene, std::string_view name);
// The parameter service.
void logEvent(engine::Scene& scene, std::string_view name, eventParameters parameters = {});

}  // namespace game::analyticsServices
