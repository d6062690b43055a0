#pragma once
// Restarts its object's particle system on every enabling and stops it on deactivation; the
// effect is removed by whoever spawned it.
#include "engine/schedule/behaviour.h"

namespace game {

class stgParticleSpecialDespawnHandle : public engine::Behaviour {
public:
    void onEnable() override;
    void onDisable() override;

    float moveTime = 1.0f;  // seconds; kept with the template, nothing reads it
};

}  // namespace game
