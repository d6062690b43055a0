#pragma once
// One named task of a behaviour tree. Tasks hold their values as public fields that the game
// reads and writes; a task with work to do overrides step.
#include <string>
#include <utility>

namespace engine {

class BehaviorTree;

class BehaviorTask {
public:
    explicit BehaviorTask(std::string name = {}) : name_(std::move(name)) {}
    BehaviorTask(const BehaviorTask&) = delete;
    BehaviorTask& operator=(const BehaviorTask&) = delete;
    virtual ~BehaviorTask() = default;

    const std::string& name() const { return name_; }
    // One step while the tree runs (its object active, the tree enabled).
    virtual void step(BehaviorTree& /*tree*/) {}

private:
    std::string name_;
};

}  // namespace engine
