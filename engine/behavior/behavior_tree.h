#pragma once
// A behaviour tree on an object: an ordered list of named tasks. While the component is
// enabled and its object active, the scene's BehaviorTrees system steps it every frame in the
// behaviour-trees phase, running each task's step in order. Enabling an agent's tree is
// setEnabled(true); a template that waits to be enabled makes its tree disabled.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/behavior/behavior_task.h"
#include "engine/core/component.h"

namespace engine {

class BehaviorTree : public Component {
public:
    // Adds a task of type T named `name`; the tree owns it.
    template <class T, class... Args>
    T& addTask(std::string name, Args&&... args) {
        auto task = std::make_unique<T>(std::move(name), std::forward<Args>(args)...);
        T& added = *task;
        tasks_.push_back(std::move(task));
        return added;
    }
    // The first task named `name`, or nullptr.
    BehaviorTask* findTask(std::string_view name) const;
    // The first task named `name` if it is a T, or nullptr.
    template <class T>
    T* findTask(std::string_view name) const {
        return dynamic_cast<T*>(findTask(name));
    }
    const std::vector<std::unique_ptr<BehaviorTask>>& tasks() const { return tasks_; }

    // Joins the scene's behaviour-tree step / leaves it.
    void onEnable() override;
    void onDisable() override;
    // One step: every task in order, stopping if one of them stops the tree.
    void step();

private:
    std::vector<std::unique_ptr<BehaviorTask>> tasks_;
};

}  // namespace engine
