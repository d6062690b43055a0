#pragma once
// The bot's fingers on a running game: frames, taps, drags and presses go through the scene's
// input exactly as a player's touches do, so the bot meets the game's own routing.
#include <string>

#include "engine/core/math.h"
#include "game/scene/gameSession.h"

namespace balance {

class botHands {
public:
    explicit botHands(game::gameSession& session) : session_(session) {}

    // One frame as the apps run it, drawing aside.
    void frame();
    void wait(float seconds);  // whole frames of game time
    // A touch that begins at `point` and ends in the next frame.
    void tap(engine::Vec2 point);
    // Touch at `from`, moved to `to` over `seconds`, lifted.
    void drag(engine::Vec2 from, engine::Vec2 to, float seconds);
    // A tap on the shown interface element at PATH; false when it cannot be pressed now.
    bool press(const std::string& path);
    // The element at PATH exists and is shown.
    bool shown(const std::string& path) const;
    // Screen point of a board area, or nothing when it is off screen.
    bool areaPoint(int area, engine::Vec2& point) const;

    double time() const;  // game seconds since the start
    game::gameSession& session() { return session_; }

private:
    game::gameSession& session_;
};

}  // namespace balance
