#pragma once
// What attack tasks ask of a thing that can be attacked. A target takes part while it is
// registered with the scene's BehaviorTrees system (addTarget / removeTarget).
namespace engine {

class DamageableTarget {
public:
    virtual ~DamageableTarget() = default;

    // Takes `amount` of damage.
    virtual void Damage(float amount) = 0;
    // Still worth attacking.
    virtual bool IsAlive() const = 0;
};

}  // namespace engine
