#pragma once
// The battle's pause: the pause button (or Esc, or the game leaving the screen mid-battle)
// stops the battle's clock and opens a card to resume, open the settings or go back to the
// menu. Sits on the canvas; the card is its "pauseMenu".
#include "engine/schedule/behaviour.h"

namespace engine {
class GameObject;
}

namespace game {

class PauseMenu : public engine::Behaviour {
public:
    // A battle is being fought: the battle display is up and no result is on its way.
    static bool inBattle();
    bool isPaused() const;
    // Stops the battle and shows the card; only in a battle.
    void pauseBattle();
    // Hides the card and lets the battle go on.
    void resumeBattle();
    // The settings panel over the card.
    void openSettings();
    // Leaves the battle for the main menu.
    void backToMenu();

    void onApplicationPause(bool paused) override;

private:
    engine::GameObject* card() const;
    float scaleBefore_ = 1.0f;  // the time scale the pause stopped
};

}  // namespace game
