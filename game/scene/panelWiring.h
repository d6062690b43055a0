#pragma once
// The settings and rating panels' controls: the three switches, the link buttons, the stars.
namespace engine {
class Scene;
}

namespace game {

class UIController;

void wirePanels(engine::Scene& scene, UIController& ui);

}  // namespace game
