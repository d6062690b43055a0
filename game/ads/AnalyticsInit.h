#pragma once
// Starts the parameter usage service: its SDK checks its native dependencies, and once they
// are there the service starts. The check completes on the SDK's thread; what runs there
// touches no game state.
#include "engine/core/component.h"

namespace game {

class AnalyticsInit : public engine::Component {
public:
    void start() override;
};

}  // namespace game
