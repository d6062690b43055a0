#pragma once
// The scene system that runs enabled behaviour trees in the behaviour-trees phase, and keeps
// the damageable targets that attack tasks choose from.
#include <cstddef>
#include <vector>

#include "engine/core/system.h"

namespace engine {

class BehaviorTree;
class DamageableTarget;
class GameObject;

class BehaviorTrees : public System {
public:
    // A damageable target in play, with the object whose position it stands at.
    struct Target {
        GameObject* object = nullptr;
        DamageableTarget* target = nullptr;
    };

    explicit BehaviorTrees(Scene& scene) : System(scene) {}

    // Trees join when enabled and leave when disabled (also from inside a step).
    void add(BehaviorTree& tree);
    void remove(const BehaviorTree& tree);
    size_t runningCount() const;

    // A target joins (once) while it can be attacked, typically from onEnable, and leaves
    // from onDisable; a retired object's targets leave by themselves.
    void addTarget(GameObject& object, DamageableTarget& target);
    void removeTarget(const DamageableTarget& target);
    const std::vector<Target>& targets() const { return targets_; }

    Phase phase() const override { return Phase::BehaviourTrees; }
    // Steps the trees that were running when the step began, in the order they joined.
    void step(float deltaTime) override;
    void forget(GameObject& object) override;
    void clear() override;

private:
    std::vector<BehaviorTree*> trees_;  // a slot left during a step is null until it ends
    std::vector<Target> targets_;       // in the order they joined
    bool stepping_ = false;
    bool holes_ = false;  // null slots to close after the step
};

}  // namespace engine
