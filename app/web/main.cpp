// The game in the browser: the same game, data and frame as the desktop, one frame a page
// animation frame. Progress lives in the browser's IndexedDB, mounted at the save folder; it
// is read back before the game starts and written back after every save.
#include <emscripten/emscripten.h>

#include "app/common/frame.h"
#include "app/common/launch.h"
#include "engine/backends/platform.h"
#include "engine/persist/data_folder.h"
#include "engine/ui/ui.h"

namespace {

app::launch* web = nullptr;

void tickFrame() { app::runFrame(*web->session, app::frameMode::Play); }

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
    if (!app::startGame(*web, {size.x, size.y}, &engine::platformDevice())) return;
    web->session->store().setAfterWrite(syncSaves);
    syncSaves();  // what the first frame wrote
    emscripten_set_main_loop(tickFrame, 0, false);
}

int main() {
    static app::launch run{"spearwood"};
    web = &run;
    engine::WindowOptions window;
    window.title = app::kProductName;
    window.fontPath = engine::defaultFontPath();
    if (!engine::initPlatform(window)) return 1;
    mountSaves(engine::dataFolder(run.options.saveDir, app::kProductFolder).string());
    return 0;
}
