#pragma once
// A formation task: a leader and the agents that follow it. Here it holds the two values
// (the game reads them to reach the agents and enable their own trees); the agents' places
// are set by the game, so its step moves nobody.
#include <vector>

#include "engine/behavior/behavior_task.h"

namespace engine {

class GameObject;

class LeaderFollow : public BehaviorTask {
public:
    using BehaviorTask::BehaviorTask;

    GameObject* leader = nullptr;
    std::vector<GameObject*> agents;
};

}  // namespace engine
