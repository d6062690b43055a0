#include "game/services/analyticsServices.h"

#include "engine/core/log.h"

namespace game::analyticsServices {

void reportEvent(const std::string& name) {
    engine::logInfo("ANALYTICS", "event ", name);
}

void logEvent(const std::string& name, const eventParameters& parameters) {
    std::string listed;
    for (const auto& [key, value] : parameters)
        listed += engine::cat(listed.empty() ? " {" : ", ", key, ": ", value);
    if (!listed.empty()) listed += "}";
    engine::logInfo("ANALYTICS", "event ", name, listed, " (with parameters)");
}

}  // namespace game::analyticsServices
