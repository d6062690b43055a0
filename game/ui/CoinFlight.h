#pragma once
// Coins won fly from where they were won into the coin counter, and the counter counts up as
// they land. Sits on the canvas's "coinFlyGrp", whose children "coin0".. are the coins; the
// counter is the label it is given.
#include <vector>

#include "engine/core/math.h"
#include "engine/schedule/behaviour.h"
#include "engine/tween/tween.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace game {

class CoinFlight : public engine::Behaviour {
public:
    float flySeconds = 0.55f;    // from the burst to the counter
    float burstSeconds = 0.18f;  // the coins spring apart first
    float stagger = 0.05f;       // between two coins' starts
    float countSeconds = 0.6f;   // the counter's climb, from the first coin's landing

    // The counter the coins land in; the coins fly to its object's "coinIcon" sibling when it
    // has one, else to the counter itself.
    engine::Label* counter = nullptr;

    // Shows `coins` on the counter at once; while a count-up runs, it counts on to them.
    void showCoins(int coins);
    // Coins burst from `from` (an element of the canvas) and fly to the counter, which holds
    // `before` until the first lands and then counts up to `after`.
    void fly(const engine::GameObject& from, int before, int after);
    // Keeps the counter at `coins` whatever it is told, until the next fly.
    void holdAt(int coins);
    // A count-up is on its way.
    bool isCounting() const { return counting_; }
    int shownCoins() const { return shown_; }

    void update() override;

private:
    engine::Vec3 localPointOf(const engine::GameObject& element) const;
    void write(int coins);

    std::vector<engine::TweenHandle> flights_;
    int shown_ = 0;
    int from_ = 0;
    int target_ = 0;
    float elapsed_ = 0.0f;  // seconds since the flight began
    float countStart_ = 0.0f;  // seconds after the flight's start that the count begins
    bool counting_ = false;
};

}  // namespace game
