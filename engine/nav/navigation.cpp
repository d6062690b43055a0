#include "engine/nav/navigation.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/nav/nav_agent.h"

namespace engine {

void Navigation::add(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end())
        agents_.push_back(&agent);
}

void Navigation::remove(const NavAgent& agent) { std::erase(agents_, &agent); }

void Navigation::step(float deltaTime) {
    // Moving an agent calls nothing back, so the list cannot change under the loop.
    for (NavAgent* agent : agents_) agent->step(deltaTime);
}

void Navigation::forget(GameObject& object) {
    std::erase_if(agents_, [&](const NavAgent* a) { return &a->gameObject() == &object; });
}

}  // namespace engine
