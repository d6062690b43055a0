#pragma once
// What an attack task asks of the component that attacks: found on the tree's own object.
#include "engine/core/math.h"

namespace engine {

class AttackAgent {
public:
    virtual ~AttackAgent() = default;

    // How far the agent reaches, in metres.
    virtual float AttackDistance() const = 0;
    // Whether the agent may start an attack now.
    virtual bool CanAttack() const = 0;
    // How far off its forward axis a target may stand, in degrees.
    virtual float AttackAngle() const = 0;
    // Starts an attack on the target standing at `targetPosition` (world).
    virtual void Attack(Vec3 targetPosition) = 0;
};

}  // namespace engine
