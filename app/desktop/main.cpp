// The game in a window. Without a script it is the game, at the display's pace. With
// --script the driver plays it at the fixed frame delta, drawing every frame, and
// `shot FILE` saves the frame as a PNG.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/common/frame.h"
#include "app/common/launch.h"
#include "engine/backends/platform.h"
#include "engine/core/log.h"
#include "engine/services/event_delivery.h"

namespace {

// The wall time of whole frames and what each drew, for the note a scripted run ends with.
struct FrameClock {
    std::vector<double> times;  // milliseconds, one a frame
    std::vector<engine::DrawCounts> counts;

    void time(game::gameSession& session) {
        auto started = std::chrono::steady_clock::now();
        app::runFrame(session, app::frameMode::Script);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count());
        counts.push_back(engine::lastDrawCounts());
    }

    // "N frames at WxH: median M ms, 95th percentile P ms; D draws and T triangles a frame
    // (medians), at most X draws".
    void report(int width, int height) {
        if (times.empty()) return;
        auto at = [](std::vector<double> v, double share) {
            std::sort(v.begin(), v.end());
            return v[std::min(v.size() - 1, size_t(share * double(v.size())))];
        };
        std::vector<double> draws, triangles;
        for (const engine::DrawCounts& c : counts) {
            draws.push_back(double(c.draws));
            triangles.push_back(double(c.triangles));
        }
        engine::logInfo("RENDER", times.size(), " frames at ", width, "x", height, ": median ",
                        at(times, 0.5), " ms, 95th percentile ", at(times, 0.95), " ms; ",
                        at(draws, 0.5), " draws and ", at(triangles, 0.5),
                        " triangles a frame (medians), at most ", at(draws, 1.0), " draws");
    }
};

struct DesktopApp {
    app::launch run{"spearwood"};
    FrameClock clock;

    bool scripted() const { return !run.options.script.empty(); }

    int runScript() {
        game::gameSession& session = *run.session;
        engine::DriverHooks hooks = session.driverHooks();
        hooks.shot = [](const std::string& file) -> std::optional<std::string> {
            std::string problem = engine::saveScreenshot(file);
            if (problem.empty()) return std::nullopt;
            return "shot: " + problem;
        };
        // The frame the game started with, for a shot before any frame.
        engine::drawFrame(session.scene(), {run.options.width, run.options.height});
        engine::Driver driver(session.scene(), [&] { clock.time(session); }, hooks, std::cout);
        driver.run(run.script());
        clock.report(run.options.width, run.options.height);
        return 0;
    }

    int play() {
        while (!engine::windowShouldClose()) app::runFrame(*run.session, app::frameMode::Play);
        return 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    DesktopApp app;
    if (!app::readOptions(argc, argv, app.run)) return 2;
    engine::WindowOptions window;
    window.title = app::kProductName;
    if (app.run.options.sizeGiven && !app.scripted()) {
        window.width = app.run.options.width;
        window.height = app.run.options.height;
    }
    if (!engine::initPlatform(window)) {
        std::cerr << "spearwood: no window can be opened here. Without a display, run it on a "
                     "virtual one:\n"
                     "  xvfb-run -a -s '-screen 0 720x1280x24' build/desktop/spearwood\n";
        return 1;
    }
    glm::ivec2 size = engine::framebufferSize();
    engine::Screen screen = app.scripted()
                                ? engine::Screen{app.run.options.width, app.run.options.height}
                                : engine::Screen{size.x, size.y};
    // The SDK stand-ins call back from a thread of their own, as the phones' SDKs do; a
    // scripted run keeps them on later frames, so it plays the same every time.
    if (!app.scripted()) engine::setDefaultDeliveryMode(engine::DeliveryMode::WorkerThread);
    int status = 2;
    if (app::startGame(app.run, screen, &engine::platformDevice()))
        status = app.scripted() ? app.runScript() : app.play();
    app.run.session.reset();
    engine::closePlatform();
    return status;
}
