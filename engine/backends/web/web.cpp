// The browser platform: a WebGL 2 context on the page's canvas, the page's own mouse, touch,
// keyboard, visibility and unload events for input and application events. The page
// (web/index.html) keeps the canvas's drawing buffer at its size on screen, in device pixels
// up to a cap.
//
// The page delivers its events between animation frames. Pointer events only queue in the
// scene's input, which applies them at the next frame, as on the desktop. Pause and quit are
// told at once: a hidden page gets no more frames, and an unloading one none at all.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <utility>

#include "engine/backends/gles/gles.h"
#include "engine/backends/platform.h"
#include "engine/backends/web/web.h"
#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// The page's canvas; web/index.html gives it this id.
constexpr const char* canvasTarget = "#canvas";

class WebDevice : public Device {
public:
    void openUrl(const std::string& address) override {
        Device::openUrl(address);
        // The address goes in as data, and only a web address opens: a scripted one would run.
        EM_ASM(
            {
                var address = UTF8ToString($0);
                var url;
                try {
                    url = new URL(address, location.href);
                } catch (e) {
                }
                if (!url || (url.protocol != 'https:' && url.protocol != 'http:')) {
                    console.warn('[WEB] not a web address, not opened: ' + address);
                    return;
                }
                window.open(url.href, '_blank', 'noopener');
            },
            address.c_str());
    }
    void vibrate() override {
        Device::vibrate();
        EM_ASM({
            if (navigator.vibrate) navigator.vibrate(40);
        });
    }
    bool prefersReducedMotion() const override {
        return EM_ASM_INT({
            var query = '(prefers-reduced-motion: reduce)';
            return window.matchMedia && window.matchMedia(query).matches ? 1 : 0;
        });
    }
    void setNeverSleep(bool on) override {
        Device::setNeverSleep(on);
        holdWakeLock();
    }
    // Asks the page for a screen wake lock while the game wants one; the browser drops it when
    // the page is hidden, so a page that shows again asks anew.
    void holdWakeLock() {
        EM_ASM(
            {
                if (!navigator['wakeLock']) return;
                var lock = Module.screenWakeLock;
                if (!$0) {
                    if (lock) lock['release']();
                    Module.screenWakeLock = null;
                    return;
                }
                if (document.visibilityState != 'visible' || (lock && !lock['released'])) return;
                navigator['wakeLock']['request']('screen')
                    .then(function(l) { Module.screenWakeLock = l; })
                    .catch(function(e) { console.warn('[WEB] the screen may dim: ' + e); });
            },
            neverSleep());
    }
};

struct Web {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    GlesRenderer renderer;
    WebDevice device;
    Scene* scene = nullptr;  // the scene of the last pollPlatformEvents; gets the page's events
    bool paused = false;     // what the scene was last told
    bool hidden = false;     // the page is not shown
    bool turned = false;     // a phone held sideways: the page covers the game with a card
    bool loopPaused = false;  // the frame loop was stopped for a hidden page
    bool quitNoted = false;
    bool toldUnusable = false;  // the page was told that this WebGL cannot draw the game
    double startTime = 0.0;  // ms, page clock
};

Web web;

// Canvas pixels of a point in CSS pixels from the canvas's top-left, (0, 0) at the bottom-left.
Vec2 toPixels(long x, long y) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(canvasTarget, &cssWidth, &cssHeight);
    glm::ivec2 size = framebufferSize();
    float sx = cssWidth > 0 ? float(size.x / cssWidth) : 1.0f;
    float sy = cssHeight > 0 ? float(size.y / cssHeight) : 1.0f;
    return {float(x) * sx, float(size.y) - float(y) * sy};
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void*) {
    if (!web.scene) return EM_FALSE;
    Input& input = web.scene->input();
    input.mouseMove(toPixels(event->targetX, event->targetY));
    if (event->button == 0 && type == EMSCRIPTEN_EVENT_MOUSEDOWN) input.mouseButton(true);
    if (event->button == 0 && type == EMSCRIPTEN_EVENT_MOUSEUP) input.mouseButton(false);
    return EM_TRUE;
}

// Taken touches are not turned into mouse events by the browser, so a tap counts once; nor
// do they scroll or zoom the page.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void*) {
    if (!web.scene) return EM_TRUE;
    Input& input = web.scene->input();
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        if (!t.isChanged) continue;
        int finger = int(t.identifier);
        Vec2 point = toPixels(t.targetX, t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
            input.touchDown(finger, point);
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
            input.touchMove(finger, point);
        else if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
            input.touchCancel(finger, point);  // a system gesture took it: no click
        else
            input.touchUp(finger, point);
    }
    return EM_TRUE;
}

// The game's keys are taken, so the space bar does not scroll the page; others pass on.
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    if (!web.scene) return EM_FALSE;
    static const std::pair<const char*, Key> kKeys[] = {{"ArrowLeft", Key::Left},
                                                        {"ArrowRight", Key::Right},
                                                        {"ArrowUp", Key::Up},
                                                        {"ArrowDown", Key::Down},
                                                        {"KeyA", Key::A},
                                                        {"KeyD", Key::D},
                                                        {"Space", Key::Space},
                                                        {"Escape", Key::Escape},
                                                        {"Enter", Key::Enter},
                                                        {"NumpadEnter", Key::Enter}};
    for (const auto& [code, key] : kKeys) {
        if (std::strcmp(event->code, code) != 0) continue;
        if (!event->repeat) web.scene->input().key(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
        return EM_TRUE;
    }
    return EM_FALSE;
}

void notePause(bool paused) {
    if (paused == web.paused || !web.scene) return;
    web.paused = paused;
    web.scene->applicationPause(paused);
}

// A hidden page pauses (the game saves) and gets no frames; a shown one resumes both.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    bool hidden = event->hidden == EM_TRUE;
    web.hidden = hidden;
    notePause(hidden || web.turned);
    // Only a running game has a frame loop: the start-up runs without one.
    if (hidden && web.scene && !web.loopPaused) {
        web.loopPaused = true;
        emscripten_pause_main_loop();
    } else if (!hidden && web.loopPaused) {
        web.loopPaused = false;
        emscripten_resume_main_loop();
    }
    if (!hidden) web.device.holdWakeLock();
    return EM_FALSE;
}

void noteQuit() {
    if (!web.scene || web.quitNoted) return;
    web.quitNoted = true;
    web.scene->applicationQuit();
}

const char* onBeforeUnload(int, const void*, void*) {
    noteQuit();
    return nullptr;  // no "leave this page?" question
}

void listen() {
    emscripten_set_mousedown_callback(canvasTarget, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(canvasTarget, nullptr, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(canvasTarget, nullptr, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(canvasTarget, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(canvasTarget, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(canvasTarget, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(canvasTarget, nullptr, EM_TRUE, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_beforeunload_callback(nullptr, onBeforeUnload);
    // Phones close pages without beforeunload; pagehide comes in every case.
    EM_ASM({ window.addEventListener('pagehide', function() { _spearwoodPageHidden(); }); });
}

}  // namespace

bool webShadersBuilt() {
    return web.renderer.shadersBuilt();
}

bool webShadersUsable() {
    return web.renderer.ready();
}

bool webFrameMade() {
    return web.renderer.targetMade();
}

void webPrepareFrame() {
    web.renderer.prepare(framebufferSize());
}

bool webPrepareMeshAhead(const MeshRef& mesh) {
    return web.renderer.prepareAhead(mesh);
}

bool webPrepareViewsAhead(Scene& scene) {
    return web.renderer.prepareViewsAhead(scene, framebufferSize());
}

void webUploadMeshAhead(const MeshRef& mesh) {
    web.renderer.uploadAhead(mesh);
}

bool webContextLost() {
    return web.context > 0 && emscripten_is_webgl_context_lost(web.context);
}

bool initPlatform(const WindowOptions&) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // The frame is drawn offscreen with its own depth and multisampling, then copied in.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.enableExtensionsByDefault = EM_FALSE;  // the renderer needs none
    web.context = emscripten_webgl_create_context(canvasTarget, &attributes);
    if (web.context <= 0) {
        logError("WEB", "no WebGL 2 context: the game needs a browser with WebGL 2");
        return false;
    }
    emscripten_webgl_make_context_current(web.context);
    // Builds the shaders on the GPU process's own threads and tells when they are done.
    emscripten_webgl_enable_extension(web.context, "KHR_parallel_shader_compile");
    listen();
    web.startTime = emscripten_get_now();
    web.renderer.init();  // the shaders build while the start-up goes on; drawFrame checks them
    web.renderer.reserve(framebufferSize());  // and so does the offscreen target
    return true;
}

void closePlatform() {
    emscripten_html5_remove_all_event_listeners();
    web.scene = nullptr;
    web.renderer.shutdown();
    if (web.context > 0) emscripten_webgl_destroy_context(web.context);
    web.context = 0;
}

bool windowShouldClose() {
    return false;  // a page is left, not closed by the game; beforeunload tells the quit
}

void pollPlatformEvents(Scene* scene) {
    web.scene = scene;  // the page keeps the canvas at its size on screen
}

glm::ivec2 framebufferSize() {
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(canvasTarget, &width, &height);
    return {width, height};
}

void drawFrame(Scene& scene, glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) return;
    if (!web.renderer.ready()) {
        if (!web.toldUnusable)
            EM_ASM({ if (Module['spearwoodFailed']) Module['spearwoodFailed']('webgl'); });
        web.toldUnusable = true;
        return;
    }
    web.renderer.render(scene, size);
    web.renderer.present(framebufferSize());
}

std::string saveScreenshot(const std::string& file) {
    return writePng(file, web.renderer.size(), web.renderer.readPixels());
}

DrawCounts lastDrawCounts() {
    return web.renderer.drawCounts();
}

void presentFrame(bool) {
    // The browser shows the canvas when the animation frame returns, at the display's pace.
}

double platformTime() {
    return (emscripten_get_now() - web.startTime) / 1000.0;
}

Device& platformDevice() {
    return web.device;
}

}  // namespace engine

// The page covers the game while a phone is held sideways; the game pauses under the card
// (a battle waits on its pause card) and goes on when the phone is upright again.
extern "C" EMSCRIPTEN_KEEPALIVE void spearwoodTurned(int turned) {
    engine::web.turned = turned != 0;
    engine::notePause(engine::web.hidden || engine::web.turned);
}

extern "C" EMSCRIPTEN_KEEPALIVE void spearwoodPageHidden() {
    engine::notePause(true);
    engine::noteQuit();
}
