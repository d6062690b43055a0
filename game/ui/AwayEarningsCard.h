#pragma once
// Coins earned while away: on the game's start and whenever it comes back from a pause, the
// time since the last save's stamp pays at the board's rate, up to a cap. The coins are paid
// at once, so nothing is lost if the game goes away again; the "While you were away" card
// shows them on the main menu and its COLLECT sends them flying into the counter.
// Sits on the canvas; the card is its "awayCard".
#include "engine/schedule/behaviour.h"
#include "game/core/awayEarnings.h"

namespace engine {
class GameObject;
}

namespace game {

class AwayEarningsCard : public engine::Behaviour {
public:
    awayEarningsRules rules;  // scene data
    int lastCoins = 0;        // paid by the last absence
    int coinsBefore = 0;      // the coins the counter counts up from at COLLECT

    // Pays the time since the last save and moves the stamp on; shows the card on the menu.
    void payAway();
    // Closes the card; the coins fly into the counter.
    void collect();

    void update() override;
    void onApplicationPause(bool paused) override;

private:
    engine::GameObject* card() const;
    void showCard(double secondsAway);
    bool checked_ = false;  // the start's absence has been paid
};

}  // namespace game
