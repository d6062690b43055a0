// The game with no window: a script of inputs plays it and the state comes out as JSON lines.
#include "app/common/console.h"
#include "app/common/frame.h"
#include "app/common/launch.h"
#include "engine/backends/platform.h"

int main(int argc, char** argv) {
    app::launch run{"spearwood-headless"};
    if (!app::readOptions(argc, argv, run)) return 2;
    app::ScriptConsole console;
    if (!console.open(run)) return 2;
    engine::initPlatform({run.options.width, run.options.height, app::kProductName});
    if (!app::startGame(run, {run.options.width, run.options.height}, &engine::platformDevice()))
        return 2;
    game::gameSession& session = *run.session;
    engine::Driver driver(
        session.scene(), [&] { app::runFrame(session, app::frameMode::Script); },
        session.driverHooks(), app::ScriptConsole::answers());
    driver.run(console.script());
    run.session.reset();
    engine::closePlatform();
    return 0;
}
