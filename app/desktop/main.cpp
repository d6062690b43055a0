// The game in a window. Without a script it is the game, at the display's pace. With
// --script the driver plays it at the fixed frame delta, drawing every frame, and
// `shot FILE` saves the frame as a PNG.
#include <chrono>
#include <iostream>
#include <optional>
#include <string>

#include "app/common/launch.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/gles.h"
#include "engine/ui/ui.h"

namespace {

// Averages the wall time of whole frames, for the note a scripted run ends with.
struct FrameClock {
    double total = 0.0;  // seconds
    long frames = 0;
    std::chrono::steady_clock::time_point started;

    void begin() { started = std::chrono::steady_clock::now(); }
    void end() {
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ++frames;
    }
};

struct DesktopApp {
    app::launch run{"spearwood"};
    engine::GlesRenderer renderer;
    FrameClock clock;
    double lastTime = 0.0;

    bool scripted() const { return !run.options.script.empty(); }

    // One frame of a scripted run: the fixed delta, drawn at the script's screen size.
    void scriptedFrame() {
        clock.begin();
        engine::pollPlatformEvents(nullptr);  // a script plays: the window's pointer stays out
        run.session->tickFrame();
        draw();
        clock.end();
    }

    // One frame of play: real time, drawn at the window's size.
    void playFrame() {
        engine::Scene& scene = run.session->scene();
        engine::pollPlatformEvents(&scene);
        glm::ivec2 size = engine::framebufferSize();
        double now = engine::platformTime();
        float delta = float(now - lastTime);
        lastTime = now;
        if (size.x > 0 && size.y > 0) scene.screen() = {size.x, size.y};
        run.session->tickFrame(delta);
        draw();
    }

    void draw() {
        engine::Scene& scene = run.session->scene();
        glm::ivec2 window = engine::framebufferSize();
        if (window.x <= 0 || window.y <= 0) return;  // minimised
        renderer.render(scene, {scene.screen().width, scene.screen().height});
        renderer.present(window);
        engine::presentFrame(!scripted());
    }

    std::optional<std::string> shot(const std::string& file) {
        std::string problem = engine::writePng(file, renderer.size(), renderer.readPixels());
        if (problem.empty()) return std::nullopt;
        return "shot: " + problem;
    }

    int runScript() {
        engine::DriverHooks hooks = run.session->driverHooks();
        hooks.shot = [this](const std::string& file) { return shot(file); };
        draw();  // the frame the game started with, for a shot before any frame
        engine::Driver driver(
            run.session->scene(), [this] { scriptedFrame(); }, hooks, std::cout);
        driver.run(run.script());
        if (clock.frames > 0)
            engine::logInfo("RENDER", clock.frames, " frames at ", renderer.size().x, "x",
                            renderer.size().y, ": ", clock.total * 1000.0 / double(clock.frames),
                            " ms a frame");
        return 0;
    }

    int play() {
        lastTime = engine::platformTime();
        while (!engine::windowShouldClose()) playFrame();
        return 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    DesktopApp app;
    if (!app::readOptions(argc, argv, app.run)) return 2;
    engine::WindowOptions window;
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
    int status = 1;
    if (app.renderer.init(engine::defaultFontPath())) {
        glm::ivec2 size = engine::framebufferSize();
        engine::Screen screen = app.scripted()
                                    ? engine::Screen{app.run.options.width, app.run.options.height}
                                    : engine::Screen{size.x, size.y};
        if (app::startGame(app.run, screen, &engine::platformDevice()))
            status = app.scripted() ? app.runScript() : app.play();
        else
            status = 2;
        app.run.session.reset();
        app.renderer.shutdown();
    }
    engine::closePlatform();
    return status;
}
