// The game with no window: a script of inputs plays it and the state comes out as JSON lines.
#include <iostream>

#include "app/common/launch.h"

int main(int argc, char** argv) {
    app::launch run{"spearwood-headless"};
    if (!app::readOptions(argc, argv, run) || !app::startGame(run, {run.options.width, run.options.height}))
        return 2;
    game::gameSession& session = *run.session;
    engine::Driver driver(session.scene(), [&] { session.tickFrame(); }, session.driverHooks(), std::cout);
    driver.run(run.script());
    return 0;
}
