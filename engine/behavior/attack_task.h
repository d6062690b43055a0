#pragma once
// The task of an agent's attack tree. Each step of an enabled tree it does exactly this:
//   1. finds the AttackAgent on the tree's own object (once; it logs one line and does
//      nothing while there is none);
//   2. asks CanAttack; when the agent cannot attack now, the step ends;
//   3. among the targets registered with the scene's BehaviorTrees system, keeps those whose
//      object is active, that report IsAlive, that stand within AttackDistance metres of the
//      agent (straight-line distance) and within AttackAngle degrees of the agent's forward
//      axis (measured on the ground plane; a target straight above or below counts as ahead);
//   4. calls Attack with the position of the nearest of them (the first registered on a
//      tie); with none, nothing happens.
#include "engine/behavior/behavior_task.h"
#include "engine/core/math.h"

namespace engine {

class AttackAgent;
class GameObject;

class AttackTask : public BehaviorTask {
public:
    using BehaviorTask::BehaviorTask;

    void step(BehaviorTree& tree) override;

private:
    GameObject* nearestTarget(const GameObject& self, const AttackAgent& agent) const;

    AttackAgent* agent_ = nullptr;
    bool warned_ = false;  // the missing agent was logged
};

}  // namespace engine
