#pragma once
// The leader's part of the scene: the chief with its state machine, its spears and throw
// flash, the track's two end markers, the ground the aim meets, the arc with its bullseye,
// the aim marker and the thumb controls under the battle display.
#include "game/core/sceneData.h"

namespace engine {
class Scene;
}

namespace game {

class heroController;
class UIController;

heroController& buildLeader(engine::Scene& scene, const sceneData& data, UIController& ui);

}  // namespace game
