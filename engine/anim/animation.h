#pragma once
// The scene system that steps every enabled animator of an active object, in the animation
// phase, on scaled game time. Animators join when enabled and leave when disabled; an object
// that is retired (destroyed, or returned to its pool) has its animators reset, so a pooled
// instance comes back in its default state with its default parameters.
#include <cstddef>
#include <vector>

#include "engine/core/system.h"

namespace engine {

class Animator;

class Animation : public System {
public:
    explicit Animation(Scene& scene) : System(scene) {}

    // Animators join when enabled and leave when disabled (also from inside a step).
    void add(Animator& animator);
    void remove(const Animator& animator);
    size_t animatorCount() const;

    Phase phase() const override { return Phase::Animation; }
    // Steps the animators that were enabled when the step began, in the order they joined.
    void step(float deltaTime) override;
    void forget(GameObject& object) override;
    void clear() override { animators_.clear(); }

private:
    std::vector<Animator*> animators_;  // a slot left during a step is null until it ends
    bool stepping_ = false;
    bool holes_ = false;  // null slots to close after the step
};

}  // namespace engine
