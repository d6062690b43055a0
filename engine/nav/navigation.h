#pragma once
// The scene system that moves the enabled navigation agents, in the navigation phase.
#include <cstddef>
#include <vector>

#include "engine/core/system.h"

namespace engine {

class NavAgent;

class Navigation : public System {
public:
    explicit Navigation(Scene& scene) : System(scene) {}

    // Agents join when enabled and leave when disabled.
    void add(NavAgent& agent);
    void remove(const NavAgent& agent);
    size_t agentCount() const { return agents_.size(); }

    Phase phase() const override { return Phase::Navigation; }
    void step(float deltaTime) override;
    void forget(GameObject& object) override;
    void clear() override { agents_.clear(); }

private:
    std::vector<NavAgent*> agents_;  // enabled agents, in the order they were enabled
};

}  // namespace engine
