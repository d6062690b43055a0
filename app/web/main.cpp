// The game in the browser: the same game, data and frame as the desktop, one frame a page
// animation frame. Progress lives in the browser's IndexedDB, mounted at the save folder; it
// is read back before the game starts and written back after every save.
#include <emscripten/emscripten.h>


#include "app/common/launch.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/platform.h"
#include "engine/render/gles.h"
#include "engine/ui/ui.h"

namespace {

struct WebApp {
    app::launch run{"spearwood"};
    engine::GlesRenderer renderer;
    double lastTime = 0.0;
};

WebApp* web = nullptr;

void tickFrame() {
    engine::Scene& scene = web->run.session->scene();
    engine::pollPlatformEvents(&scene);
    glm::ivec2 size = engine::framebufferSize();
    double now = engine::platformTime();
    float delta = float(now - web->lastTime);
    web->lastTime = now;
    if (size.x <= 0 || size.y <= 0) return;
    scene.screen() = {size.x, size.y};
    web->run.session->tickFrame(delta);
    web->renderer.render(scene, size);
    web->renderer.present(size);
    engine::presentFrame(true);
}

// Copies the save folder to IndexedDB; a write that comes while one runs is done after it.
void syncSaves() {
    EM_ASM({ Module.spearwoodSyncSaves(); });
}

// Mounts IndexedDB at `folder` and reads it in; calls spearwoodStorageReady when done.
void mountSaves(const std::string& folder) {
    EM_ASM(
        {
            var folder = UTF8ToString($0);
            FS.mkdirTree(folder);
            FS.mount(IDBFS, {}, folder);
            var busy = false;
            var again = false;
            Module.spearwoodSyncSaves = function() {
                if (busy) {
                    again = true;
                    return;
                }
                busy = true;
                FS.syncfs(
                    false, function(err) {
                        busy = false;
                        if (err)
                            console.warn('[SAVE] cannot store progress in the browser: ' + err);
                        if (again) {
                            again = false;
                            Module.spearwoodSyncSaves();
                        }
                    });
            };
            FS.syncfs(
                true, function(err) {
                    if (err) console.warn('[SAVE] cannot read progress from the browser: ' + err);
                    _spearwoodStorageReady();
                });
        },
        folder.c_str());
}

}  // namespace

// The saves are read in: start the game and its frames.
extern "C" EMSCRIPTEN_KEEPALIVE void spearwoodStorageReady() {
    glm::ivec2 size = engine::framebufferSize();
    if (!app::startGame(web->run, {size.x, size.y}, &engine::platformDevice())) return;
    web->run.session->store().setAfterWrite(syncSaves);
    syncSaves();  // what the first frame wrote
    web->lastTime = engine::platformTime();
    emscripten_set_main_loop(tickFrame, 0, false);
}

int main() {
    static WebApp app;
    web = &app;
    if (!engine::initPlatform({})) return 1;
    if (!app.renderer.init(engine::defaultFontPath())) return 1;
    mountSaves(engine::dataFolder(app.run.options.saveDir).string());
    return 0;
}
