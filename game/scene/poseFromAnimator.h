#pragma once
// Hands a figure's animation state to its poser every frame, so the model moves as its state
// machine says: each state of the definition has the pose kind it shows.
#include <vector>

#include "engine/core/component.h"
#include "game/scene/looks/figurePoser.h"

namespace engine {
class Animator;
}

namespace game {

class poseFromAnimator : public engine::Component {
public:
    // `kinds` holds the pose of each state id of the animator's definition.
    // The animator's event callbacks find the limbs posed as of the latest posing.
    poseFromAnimator(engine::Animator& animator, figurePoser& poser, std::vector<poseKind> kinds);

    void update() override;

private:
    engine::Animator& animator_;
    figurePoser& poser_;
    std::vector<poseKind> kinds_;
};

}  // namespace game
