#pragma once
// Ends a pooled short-lived effect by returning it to the pool once its lifetime has passed.
#include "game/timing/effectLifetime.h"

namespace game {

class stgEffectCommonTimerPool : public effectLifetime {
protected:
    void expire() override;
};

}  // namespace game
