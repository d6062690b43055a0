#include "game/scene/poseFromAnimator.h"

#include <cmath>

#include "engine/anim/animator.h"

namespace game {

poseFromAnimator::poseFromAnimator(engine::Animator& animator, figurePoser& poser,
                                   std::vector<poseKind> kinds)
    : animator_(animator), poser_(poser), kinds_(std::move(kinds)) {
    animator_.beforeEvents([&poser] { poser.catchUp(); });
}

void poseFromAnimator::update() {
    int state = animator_.stateId();
    if (state < 0 || size_t(state) >= kinds_.size()) return;
    // One-shot poses read the share of the state played (up to 1); loops read seconds.
    poser_.setPose(kinds_[size_t(state)], animator_.stateTime(),
                   std::fmin(animator_.normalizedTime(), 1.0f));
}

}  // namespace game
