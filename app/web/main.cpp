// The game in the browser: the same game, data and frame as the desktop, one frame a page
// animation frame. Progress lives in the browser's IndexedDB (browser_saves.h), read back
// before the game starts and written back after every save.
//
// The start-up runs in steps, one page task each, so the page stays responsive and its
// loading bar moves: no step holds the page for long. The frames start after the last one.
#include <emscripten/emscripten.h>

#include <memory>
#include <optional>

#include "app/common/frame.h"
#include "app/common/launch.h"
#include "app/web/browser_saves.h"
#include "app/web/page_driver.h"
#include "engine/backends/platform.h"
#include "engine/backends/web/web.h"
#include "engine/core/log.h"
#include "engine/persist/data_folder.h"
#include "game/core/sceneData.h"

namespace {

struct WebGame {
    app::launch run{"spearwood"};
    std::optional<game::sceneDataResult> data;
    std::unique_ptr<app::PageDriver> driver;
    bool savesRead = false;
    bool awaitingSaves = false;  // the start-up stopped until they are read
    size_t nextStep = 0;
    bool shown = false;  // the first frame is on the page
};

WebGame* web = nullptr;

// Tells the page how far the start-up is (0 to 1) and what it does now.
void showProgress(double done, const char* doing) {
    EM_ASM({ if (Module.spearwoodProgress) Module.spearwoodProgress($0, UTF8ToString($1)); },
           done, doing);
}

// Tells the page that the game cannot start, and why ("webgl" or "data").
void showFailure(const char* why) {
    EM_ASM({ if (Module.spearwoodFailed) Module.spearwoodFailed(UTF8ToString($0)); }, why);
}

// Runs the next start-up step in a task of its own, after whatever the page has waiting.
void scheduleStep() {
    EM_ASM({
        var channel = Module.spearwoodSteps;
        if (!channel) {
            channel = Module.spearwoodSteps = new MessageChannel();
            channel.port1.onmessage = function() { _spearwoodStartupStep(); };
        }
        channel.port2.postMessage(0);
    });
}

void tickFrame() {
    app::runFrame(*web->run.session, app::frameMode::Play);
    if (web->shown) return;
    web->shown = true;
    EM_ASM({ if (Module.spearwoodShown) Module.spearwoodShown(); });
}

// [start-up steps] Each returns false when it waits for a callback that schedules the next.

bool readSaves() {
    std::string folder = engine::dataFolder(web->run.options.saveDir, app::kProductFolder);
    app::loadBrowserSaves(folder, [] {
        web->savesRead = true;
        if (web->awaitingSaves) scheduleStep();
    });
    return true;
}

bool openCanvas() {
    EM_ASM({ performance.mark('spearwood-webgl'); });
    engine::WindowOptions window;
    window.title = app::kProductName;
    if (engine::initPlatform(window)) return true;
    showFailure("webgl");
    return false;
}

bool readData() {
    web->data = game::embeddedSceneData();
    if (web->data->data) return true;
    engine::logError("WEB", "the game's data is refused: ", web->data->error);
    showFailure("data");
    return false;
}

bool awaitSaves() {
    web->awaitingSaves = !web->savesRead;
    return web->savesRead;
}

// Waits, without holding the page, until the shaders are built; the first frame needs them.
bool awaitShaders() {
    if (engine::webShadersBuilt()) return true;
    EM_ASM({ setTimeout(_spearwoodStartupStep, 4); });
    return false;
}

// Each of these two may wait for the GPU process (where the browser cannot tell when the
// shaders are done), so each has a task of its own.
bool checkShaders() {
    if (engine::webShadersUsable()) return true;
    showFailure("webgl");
    return false;
}

bool prepareFrame() {
    engine::webPrepareFrame();
    return true;
}

bool startGame() {
    glm::ivec2 size = engine::framebufferSize();  // the page sized the canvas already
    app::launch& run = web->run;
    run.session = std::make_unique<game::gameSession>(
        std::move(*web->data->data), engine::dataFolder(run.options.saveDir, app::kProductFolder),
        run.options.seed, engine::Screen{size.x, size.y}, &engine::platformDevice());
    web->data.reset();
    run.session->store().setAfterWrite(app::storeBrowserSaves);
    app::storeBrowserSaves();  // what the first frame wrote
    web->driver = std::make_unique<app::PageDriver>(*run.session);
    return true;
}

struct StartupStep {
    bool (*run)() = nullptr;
    const char* doing = "";  // shown while the step runs
};

// The canvas comes early: the browser readies its graphics and builds the shaders in its GPU
// process while the steps after it run here.
constexpr StartupStep kSteps[] = {
    {readSaves, "Reading your progress"},
    {openCanvas, "Waking the painter"},
    {readData, "Reading the hunting grounds"},
    {awaitSaves, "Reading your progress"},
    {startGame, "Gathering the tribe"},
    {awaitShaders, "Sharpening the spears"},
    {checkShaders, "Sharpening the spears"},
    {prepareFrame, "Lighting the fire"},
};
constexpr size_t kStepCount = sizeof kSteps / sizeof kSteps[0];

}  // namespace

// One start-up step; the last one starts the frames.
extern "C" EMSCRIPTEN_KEEPALIVE void spearwoodStartupStep() {
    if (web->nextStep >= kStepCount) return;
    const StartupStep& step = kSteps[web->nextStep];
    showProgress(double(web->nextStep) / double(kStepCount), step.doing);
    double started = emscripten_get_now();
    bool done = step.run();
    // For the page benchmark: what each step took.
    EM_ASM({ performance.measure('spearwood-step ' + $0, {start : $1, end : performance.now()}); },
           int(web->nextStep), started);
    if (!done) return;
    ++web->nextStep;
    if (web->nextStep < kStepCount) {
        scheduleStep();
        return;
    }
    showProgress(1.0, "Ready");
    emscripten_set_main_loop(tickFrame, 0, false);
}

int main(int argc, char** argv) {
    static WebGame game;
    web = &game;
    // The page passes only what its address asks for (a seed); a bad one leaves the default.
    if (!app::readOptions(argc, argv, game.run)) game.run.options = {};
    scheduleStep();
    return 0;
}
