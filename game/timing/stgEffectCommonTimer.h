#pragma once
// Ends a short-lived effect by deactivating its object once its lifetime has passed.
#include "game/timing/effectLifetime.h"

namespace game {

class stgEffectCommonTimer : public effectLifetime {
protected:
    void expire() override;
};

}  // namespace game
