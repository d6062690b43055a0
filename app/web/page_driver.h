#pragma once
// The scripted driver, reachable from the page: Module.spearwoodDriver(line) runs one driver
// line (state, query PATH, set OBJ.FIELD VALUE, call OP, tap X Y, wait S, ...) on the running
// game and returns its JSON answers. The browser tests check state and set coins through it;
// a player gains nothing from it that the game does not already show or allow.
#include <memory>
#include <string>

#include "engine/driver/driver.h"
#include "game/scene/gameSession.h"

namespace app {

class PageDriver {
public:
    // Offers the driver of `session` to the page.
    explicit PageDriver(game::gameSession& session);

    // Runs one line; the JSON lines it printed.
    const std::string& run(const std::string& line);

private:
    std::string answer_;  // the lines of the line run last
    engine::Driver driver_;
};

}  // namespace app
