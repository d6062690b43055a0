/*
 * Keeps running trees and attackable targets in the order they joined, and steps the trees. A
 * tree's step can make trees join or leave, so a departure during the loop only nulls its slot,
 * and the slots are closed up when the loop ends; outside a step the entry goes at once.
 */
#include "engine/behavior/behavior_trees.h"

#include <algorithm>

#include "engine/behavior/behavior_tree.h"
#include "engine/core/game_object.h"

namespace engine {

void BehaviorTrees::add(BehaviorTree& tree) {
    // A tree listed twice would be stepped twice a frame.
    if (std::find(trees_.begin(), trees_.end(), &tree) == trees_.end()) trees_.push_back(&tree);
}

void BehaviorTrees::remove(const BehaviorTree& tree) {
    auto at = std::find(trees_.begin(), trees_.end(), &tree);
    if (at == trees_.end()) return;
    if (!stepping_) {
        trees_.erase(at);
        return;
    }
    // An attack despawned an agent: keep the indices of the running loop valid.
    *at = nullptr;
    holes_ = true;
}

size_t BehaviorTrees::runningCount() const {
    return size_t(std::count_if(trees_.begin(), trees_.end(),
                                [](const BehaviorTree* t) { return t != nullptr; }));
}

void BehaviorTrees::addTarget(GameObject& object, DamageableTarget& target) {
    for (const Target& t : targets_)
        if (t.target == &target) return;
    targets_.push_back({&object, &target});
}

void BehaviorTrees::removeTarget(const DamageableTarget& target) {
    std::erase_if(targets_, [&](const Target& t) { return t.target == &target; });
}

void BehaviorTrees::step(float /*deltaTime*/) {
    stepping_ = true;
    // Trees that start during the step (an attack spawned an agent) wait for the next one.
    const size_t count = trees_.size();
    // Goes by index because a join may reallocate the vector. With 3 trees at the start, one that
    // joins lands at index 3 and is not reached.
    for (size_t i = 0; i < count; ++i)
        if (BehaviorTree* tree = trees_[i]) tree->step();
    stepping_ = false;
    if (holes_) {
        std::erase(trees_, nullptr);
        holes_ = false;
    }
}

void BehaviorTrees::forget(GameObject& object) {
    for (BehaviorTree*& tree : trees_) {
        if (!tree || &tree->gameObject() != &object) continue;
        tree = nullptr;
        holes_ = true;
    }
    // Inside a step the holes stay for step to close, since erasing here would shift later trees
    // under the loop's index.
    if (holes_ && !stepping_) {
        std::erase(trees_, nullptr);
        holes_ = false;
    }
    std::erase_if(targets_, [&](const Target& t) { return t.object == &object; });
}

void BehaviorTrees::clear() {
    trees_.clear();
    targets_.clear();
    holes_ = false;
}

}  // namespace engine
