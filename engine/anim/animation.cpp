#include "engine/anim/animation.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace engine {

void Animation::add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
        animators_.push_back(&animator);
}

void Animation::remove(const Animator& animator) {
    auto at = std::find(animators_.begin(), animators_.end(), &animator);
    if (at == animators_.end()) return;
    if (!stepping_) {
        animators_.erase(at);
        return;
    }
    // An event callback despawned something: keep the indices of the running loop valid.
    *at = nullptr;
    holes_ = true;
}

size_t Animation::animatorCount() const {
    return size_t(std::count_if(animators_.begin(), animators_.end(),
                                [](const Animator* a) { return a != nullptr; }));
}

void Animation::step(float deltaTime) {
    stepping_ = true;
    // Animators that join during the step (spawned by a callback) wait for the next one.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i)
        if (Animator* animator = animators_[i]) animator->step(deltaTime);
    stepping_ = false;
    if (holes_) {
        std::erase(animators_, nullptr);
        holes_ = false;
    }
}

void Animation::forget(GameObject& object) {
    for (const auto& component : object.components()) {
        if (auto* animator = asA<Animator>(*component)) {
            remove(*animator);
            animator->reset();
        }
    }
}

}  // namespace engine
