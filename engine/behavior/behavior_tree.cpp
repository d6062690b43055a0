#include "engine/behavior/behavior_tree.h"

#include "engine/behavior/behavior_trees.h"
#include "engine/core/scene.h"

namespace engine {

BehaviorTask* BehaviorTree::findTask(std::string_view name) const {
    for (const auto& task : tasks_)
        if (task->name() == name) return task.get();
    return nullptr;
}

void BehaviorTree::onEnable() {
    scene().system<BehaviorTrees>().add(*this);
}

void BehaviorTree::onDisable() {
    scene().system<BehaviorTrees>().remove(*this);
}

void BehaviorTree::step() {
    // Index loop: a task's calls into the game may add tasks; an attack may despawn the
    // tree's own object, and then its later tasks wait.
    for (size_t i = 0; i < tasks_.size() && isActiveAndEnabled(); ++i) tasks_[i]->step(*this);
}

}  // namespace engine
