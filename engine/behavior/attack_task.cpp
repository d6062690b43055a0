/*
 * Picks a target for an agent and has the agent attack it. A step keeps the agent it finds on its
 * own object, asks whether it may attack, then scans the targets held by BehaviorTrees and hands
 * the winner's position to Attack. The scan compares squared distances, and cosines in place of
 * angles.
 */
#include "engine/behavior/attack_task.h"

#include <algorithm>
#include <cmath>

#include "engine/behavior/attack_agent.h"
#include "engine/behavior/behavior_tree.h"
#include "engine/behavior/behavior_trees.h"
#include "engine/behavior/damageable_target.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

constexpr float kTiny = 1e-6f;  // squared metres: shorter ground vectors have no direction

Vec3 ground(Vec3 v) {
    return {v.x, 0.0f, v.z};
}

// Whether `toTarget` lies within `cosLimit` of `forward`, both on the ground plane.
bool withinAngle(Vec3 forward, Vec3 toTarget, float cosLimit) {
    Vec3 f = ground(forward);
    Vec3 d = ground(toTarget);
    float ff = glm::dot(f, f);
    float dd = glm::dot(d, d);
    if (ff < kTiny || dd < kTiny) return true;
    // Scaling the limit by both lengths saves normalising: forward (0,0,1) and offset (3,0,4) give
    // 4 against 5 * cosLimit, so a limit of 0.5 passes.
    return glm::dot(f, d) >= cosLimit * std::sqrt(ff * dd);
}

}  // namespace

void AttackTask::step(BehaviorTree& tree) {
    GameObject& self = tree.gameObject();
    if (!agent_) agent_ = self.getComponent<AttackAgent>();
    if (!agent_) {
        if (!warned_)
            logWarning("BT", "[", self.name(), "] attack task '", name(),
                       "' has no attack agent on its object; add one");
        warned_ = true;
        return;
    }
    if (!agent_->CanAttack()) return;
    if (GameObject* target = nearestTarget(self, *agent_))
        agent_->Attack(target->transform().position());
}

GameObject* AttackTask::nearestTarget(const GameObject& self, const AttackAgent& agent) const {
    const auto* trees = self.scene().findSystem<BehaviorTrees>();
    if (!trees) return nullptr;
    const Vec3 at = self.transform().position();
    const Vec3 forward = self.transform().forward();
    // Squaring would turn a negative distance into a real reach (-3 into 9), hence the floor at
    // zero.
    const float reach = std::max(agent.AttackDistance(), 0.0f);
    // The cosine rises again past 180 degrees: 270 would give 0 and narrow the view to the front
    // half.
    const float cosLimit = std::cos(glm::radians(std::min(agent.AttackAngle(), 180.0f)));
    GameObject* best = nullptr;
    float bestSquared = reach * reach;
    for (const BehaviorTrees::Target& t : trees->targets()) {
        if (!t.object->activeInHierarchy()) continue;
        Vec3 toTarget = t.object->transform().position() - at;
        float squared = glm::dot(toTarget, toTarget);
        // With no best yet, a target exactly at the reach still counts.
        if (squared > bestSquared || (best && squared == bestSquared)) continue;
        if (!t.target->IsAlive() || !withinAngle(forward, toTarget, cosLimit)) continue;
        best = t.object;
        bestSquared = squared;
    }
    return best;
}

}  // namespace engine
