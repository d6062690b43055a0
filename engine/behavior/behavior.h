#pragma once
// The whole behaviour-tree API: the tree holder with its named tasks, the scene system that
// runs enabled trees, the leader-follow and attack tasks, and the two interfaces the tasks
// call on the game's components.
#include "engine/behavior/attack_agent.h"
#include "engine/behavior/attack_task.h"
#include "engine/behavior/behavior_task.h"
#include "engine/behavior/behavior_tree.h"
#include "engine/behavior/behavior_trees.h"
#include "engine/behavior/damageable_target.h"
#include "engine/behavior/leader_follow.h"
