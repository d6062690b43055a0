// The game in the browser: the same game, data and frame as the desktop, one frame a page
// animation frame. Progress lives in the browser's IndexedDB (browser_saves.h), read back
// before the game starts and written back after every save.
//
// The start-up runs in steps, one page task each, so the page stays responsive and its
// loading bar moves: no step holds the page for long. The frames start after the last one,
// and the sound opens once the first frame is on the page. Every step that waits for the
// browser gives up after a while: the GPU is then asked outright, and what cannot go on is
// said on the page, which is never left at its loading bar.
#include <emscripten/emscripten.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/common/frame.h"
#include "app/common/launch.h"
#include "app/web/browser_saves.h"
#include "app/web/page_driver.h"
#include "engine/audio/audio.h"
#include "engine/backends/platform.h"
#include "engine/backends/web/web.h"
#include "engine/core/log.h"
#include "engine/persist/data_folder.h"
#include "engine/render/render.h"
#include "game/core/sceneData.h"
#include "game/sounds/sounds.h"

namespace {

struct StartupStep {
    bool (*run)() = nullptr;
    const char* name = "";   // in the page benchmark's measures and the log
    const char* doing = "";  // shown while the step runs
};

// How long a step waits for the GPU to tell it is done before asking it outright, which holds
// the page until it answers: a browser whose GPU process is busy with another tab may go on
// telling "not yet" long after it is done. The offscreen target is told made within a
// millisecond when all is well, and asked outright takes a fifth of a second beside a busy
// tab; building the shaders is real work on a phone.
constexpr double kShadersPatienceMs = 3000.0;
constexpr double kTargetPatienceMs = 1000.0;
// How long the stored progress may take to read; storage that does not answer by then is
// held by something else, and a reload is the way on.
constexpr double kSavesPatienceMs = 10000.0;
// How long a task making coarser copies of meshes goes on making more.
constexpr double kCoarserTaskMs = 8.0;
// How long the page's first paint may take to show once the game is ready to open its canvas.
constexpr double kPaintPatienceMs = 1000.0;

struct WebGame {
    app::launch run{"spearwood"};
    engine::LateAudioDevice* sound = nullptr;  // the process's sound device, opened late
    std::optional<nlohmann::json> json;  // the data's, until it is read
    std::optional<game::sceneDataResult> data;
    std::unique_ptr<app::PageDriver> driver;
    bool savesRead = false;
    std::vector<engine::MeshRef> madeAhead;  // made before the canvas opens, uploaded after
    size_t preparedAhead = 0;                // of madeAhead, those ready for their upload
    size_t nextStep = 0;
    const StartupStep* running = nullptr;  // the step whose first run began at stepBegan
    double stepBegan = 0.0;                // ms, page clock
    bool canvasOpen = false;  // the WebGL context was made: it may be lost from then on
    bool stopped = false;     // the page was told the game cannot start
    bool shown = false;       // the first frame is on the page
};

WebGame* web = nullptr;

// Tells the page how far the start-up is (0 to 1) and what it does now.
void showProgress(double done, const char* doing) {
    EM_ASM({
        if (Module['spearwoodProgress']) Module['spearwoodProgress']($0, UTF8ToString($1));
    }, done, doing);
}

// Whether the GPU went (its process crashed or was stopped): the context is not made anew,
// and every wait on it would last for ever.
bool gpuLost() {
    return web->canvasOpen && engine::webContextLost();
}

// Tells the page that the game cannot start, and why ("webgl", "gpu", "saves" or "data"), and
// ends the start-up. Once the GPU is lost, that is why anything fails.
void showFailure(const char* why) {
    if (gpuLost()) why = "gpu";
    web->stopped = true;
    EM_ASM({ if (Module['spearwoodFailed']) Module['spearwoodFailed'](UTF8ToString($0)); }, why);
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

// Opens the sound when the page has a moment to spare after the first frame, or after a
// while at the latest.
void scheduleSound() {
    EM_ASM({
        var open = function() { _spearwoodOpenSound(); };
        if (window.requestIdleCallback) window.requestIdleCallback(open, {'timeout' : 1000});
        else setTimeout(open, 200);
    });
}

void tickFrame() {
    app::runFrame(*web->run.session, app::frameMode::Play);
    if (web->shown) return;
    web->shown = true;
    EM_ASM({ if (Module['spearwoodShown']) Module['spearwoodShown'](); });
    scheduleSound();
}

// Whether the step now running has waited `patienceMs` since its first run; says so if it has.
bool outOfPatience(double patienceMs) {
    double waited = emscripten_get_now() - web->stepBegan;
    if (waited < patienceMs) return false;
    engine::logWarning("WEB", web->running->name, " stopped waiting after ", int(waited), " ms");
    return true;
}

// Runs the step now running again soon, to ask once more.
void askAgainSoon() {
    EM_ASM({ setTimeout(_spearwoodStartupStep, 4); });
}

// [start-up steps] Each returns false while it waits (it asks to run again) or when the game
// cannot start.

bool readSaves() {
    std::string folder = engine::dataFolder(web->run.options.saveDir, app::kProductFolder);
    app::loadBrowserSaves(folder, [] { web->savesRead = true; });
    return true;
}

bool openCanvas() {
    EM_ASM({ performance.mark('spearwood-webgl'); });
    engine::WindowOptions window;
    window.title = app::kProductName;
    web->canvasOpen = engine::initPlatform(window);
    if (web->canvasOpen) return true;
    showFailure("webgl");
    return false;
}

// The data is parsed in one step and read in the next: together they hold the page too long.
bool parseData() {
    std::string error;
    web->json = game::parseSceneJson(game::embeddedSceneText(), error);
    if (web->json) return true;
    engine::logError("WEB", "the game's data is refused: ", error);
    showFailure("data");
    return false;
}

bool readData() {
    web->data = game::readSceneData(*web->json);
    web->json.reset();
    if (web->data->data) return true;
    engine::logError("WEB", "the game's data is refused: ", web->data->error);
    showFailure("data");
    return false;
}

bool awaitSaves() {
    if (web->savesRead) return true;
    if (outOfPatience(kSavesPatienceMs)) {
        showFailure("saves");
        return false;
    }
    askAgainSoon();
    return false;
}

// Wait, without holding the page, until the GPU has built the shaders, then check them; then
// likewise for the offscreen target. The first frame needs both. Any question the page asks
// the GPU waits for all the GPU has still to do, so each check comes only after its wait, or
// once that took too long; where the browser cannot tell that the shaders are built, their
// check waits for the target as well, and the target's wait ends at its first look.
bool awaitShaders() {
    if (engine::webShadersBuilt() || outOfPatience(kShadersPatienceMs)) return true;
    askAgainSoon();
    return false;
}

bool checkShaders() {
    if (engine::webShadersUsable()) return true;
    showFailure("webgl");
    return false;
}

bool awaitFrame() {
    if (engine::webFrameMade() || outOfPatience(kTargetPatienceMs)) return true;
    askAgainSoon();
    return false;
}

bool prepareFrame() {
    engine::webPrepareFrame();
    return true;
}

// The scene is built in one step, its objects started in the next and its first frame run in
// the one after, for the same reason.
bool buildScene() {
    glm::ivec2 size = engine::framebufferSize();  // the page sized the canvas already
    app::launch& run = web->run;
    run.session = std::make_unique<game::gameSession>(
        std::move(*web->data->data), engine::dataFolder(run.options.saveDir, app::kProductFolder),
        run.options.seed, engine::Screen{size.x, size.y}, &engine::platformDevice(), false);
    web->data.reset();
    return true;
}

bool startObjects() {
    web->run.session->scene().startPending();
    return true;
}

bool startScene() {
    app::launch& run = web->run;
    run.session->tickFrame();
    run.session->store().setAfterWrite(app::storeBrowserSaves);
    app::storeBrowserSaves();  // what the first frame wrote
    web->driver = std::make_unique<app::PageDriver>(*run.session);
    return true;
}

// The shown landscape's meshes, which its first drawn frame would make and upload otherwise:
// each made in a task and readied for the GPU in the next few, so no task holds the page for
// long.
bool makeMeshes() {
    if (web->preparedAhead < web->madeAhead.size()) {
        if (engine::webPrepareMeshAhead(web->madeAhead[web->preparedAhead])) ++web->preparedAhead;
    } else {
        engine::MeshRef mesh = engine::makeNextMeshAhead(web->run.session->scene());
        if (!mesh) return true;
        web->madeAhead.push_back(std::move(mesh));
    }
    scheduleStep();
    return false;
}

// And the coarser copies of the meshes that the first frame draws far off, which it would make
// then: a few a task.
bool makeCoarser() {
    double began = emscripten_get_now();
    while (!engine::webPrepareViewsAhead(web->run.session->scene()))
        if (emscripten_get_now() - began > kCoarserTaskMs) {
            scheduleStep();
            return false;
        }
    return true;
}

// Whether the page's first paint is on the screen; the GPU process that drew it has room for
// the canvas from then on.
bool pagePainted() {
    return EM_ASM_INT({ return performance.getEntriesByType('paint').length > 0 ? 1 : 0; }) != 0;
}

// Until then every question the canvas puts to the GPU process would wait for that paint, so
// the sound bank's pieces, which the first frames would make one a frame, are made meanwhile.
bool makeSounds() {
    if (pagePainted() || !game::sounds().makeNext()) return true;
    scheduleStep();
    return false;
}

// And with nothing left to make, the page waits for that paint without holding this thread: a
// canvas opened before it would hold the page's own paint back until the GPU process answers,
// and that paint would then come between the canvas's first steps. A page in a hidden tab is
// not painted, so the wait is short.
bool awaitPaint() {
    if (pagePainted() || outOfPatience(kPaintPatienceMs)) return true;
    askAgainSoon();
    return false;
}

// And the GPU's copy of them, which is only their bytes by now.
bool uploadMeshes() {
    for (const engine::MeshRef& mesh : web->madeAhead) engine::webUploadMeshAhead(mesh);
    web->madeAhead.clear();
    return true;
}

// The canvas comes last of all that only needs this thread: until the browser's GPU process
// has shown its first frames, every question put to it waits, and this thread with it.
constexpr StartupStep kSteps[] = {
    {readSaves, "readSaves", "Reading your progress"},
    {parseData, "parseData", "Reading the hunting grounds"},
    {readData, "readData", "Reading the hunting grounds"},
    {awaitSaves, "awaitSaves", "Reading your progress"},
    {buildScene, "buildScene", "Gathering the tribe"},
    {startObjects, "startObjects", "Raising the camp"},
    {startScene, "startScene", "Raising the camp"},
    {makeMeshes, "makeMeshes", "Raising the camp"},
    {makeCoarser, "makeCoarser", "Raising the camp"},
    {makeSounds, "makeSounds", "Tuning the drums"},
    {awaitPaint, "awaitPaint", "Tuning the drums"},
    {openCanvas, "openCanvas", "Waking the painter"},
    {uploadMeshes, "uploadMeshes", "Raising the camp"},
    {awaitShaders, "awaitShaders", "Sharpening the spears"},
    {checkShaders, "checkShaders", "Sharpening the spears"},
    {awaitFrame, "awaitFrame", "Lighting the fire"},
    {prepareFrame, "prepareFrame", "Lighting the fire"},
};
constexpr size_t kStepCount = sizeof kSteps / sizeof kSteps[0];

}  // namespace

// One start-up step, or one more try of a step that waits; the last one starts the frames.
extern "C" EMSCRIPTEN_KEEPALIVE void spearwoodStartupStep() {
    if (web->stopped || web->nextStep >= kStepCount) return;
    const StartupStep& step = kSteps[web->nextStep];
    double started = emscripten_get_now();
    if (web->running != &step) {
        web->running = &step;
        web->stepBegan = started;
    }
    showProgress(double(web->nextStep) / double(kStepCount), step.doing);
    bool done = step.run();
    // For the page benchmark: what each step took.
    EM_ASM({
        performance.measure('spearwood-step ' + UTF8ToString($0),
                            {'start' : $1, 'end' : performance.now()});
    }, step.name, started);
    if (!web->stopped && gpuLost()) {
        engine::logError("WEB", "the WebGL context was lost during the start-up");
        showFailure("gpu");
    }
    if (!done || web->stopped) return;
    ++web->nextStep;
    if (web->nextStep < kStepCount) {
        scheduleStep();
        return;
    }
    showProgress(1.0, "Ready");
    // The first frame at once: waiting for the next animation frame would only leave the
    // page idle meanwhile.
    tickFrame();
    emscripten_set_main_loop(tickFrame, 0, false);
}

extern "C" EMSCRIPTEN_KEEPALIVE void spearwoodOpenSound() {
    if (web->sound) web->sound->open();
}

int main(int argc, char** argv) {
    static WebGame game;
    web = &game;
    // The page passes only what its address asks for (a seed); a bad one leaves the default.
    if (!app::readOptions(argc, argv, game.run)) game.run.options = {};
    auto sound = std::make_unique<engine::LateAudioDevice>();
    game.sound = sound.get();
    engine::provideSharedAudioDevice(std::move(sound));
    scheduleStep();
    return 0;
}
