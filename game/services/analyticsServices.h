#pragma once
// Stand-ins for the two usage-statistics services: each event is one log line until the
// engine's service stand-ins arrive.
#include <string>
#include <utility>
#include <vector>

namespace game::analyticsServices {

using eventParameters = std::vector<std::pair<std::string, int>>;

// The name-only service.
void reportEvent(const std::string& name);
// The parameter service.
void logEvent(const std::string& name, const eventParameters& parameters = {});

}  // namespace game::analyticsServices
