// The browser platform: Emscripten's GLFW for a WebGL 2 context on the page's canvas, the
// page's own mouse, touch, visibility and unload events for input and application events.
//
// The page delivers its events between animation frames. Pointer events only queue in the
// scene's input, which applies them at the next frame, as on the desktop. Pause and quit are
// told at once: a hidden page gets no more frames, and an unloading one none at all.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "engine/backends/gles/gles.h"
#include "engine/backends/platform.h"
#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

#include <GLFW/glfw3.h>

namespace engine {
namespace {

// The page's canvas, which Emscripten's GLFW draws on (Module.canvas); web/index.html gives it
// this id.
constexpr const char* canvasTarget = "#canvas";

class WebDevice : public Device {
public:
    void openUrl(const std::string& address) override {
        Device::openUrl(address);
        // The address goes in as data; it is never part of the code that runs.
        EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, address.c_str());
    }
    void vibrate() override {
        Device::vibrate();
        EM_ASM({
            if (navigator.vibrate) navigator.vibrate(40);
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
                if (!navigator.wakeLock) return;
                var lock = Module.screenWakeLock;
                if (!$0) {
                    if (lock) lock.release();
                    Module.screenWakeLock = null;
                    return;
                }
                if (document.visibilityState != 'visible' || (lock && !lock.released)) return;
                navigator.wakeLock.request('screen')
                    .then(function(l) { Module.screenWakeLock = l; })
                    .catch(function(e) { console.warn('[WEB] the screen may dim: ' + e); });
            },
            neverSleep());
    }
};

struct Web {
    GLFWwindow* window = nullptr;
    GlesRenderer renderer;
    WebDevice device;
    Scene* scene = nullptr;  // the scene of the last pollPlatformEvents; gets the page's events
    bool paused = false;     // what the scene was last told
    bool quitNoted = false;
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

// Taken touches are not turned into mouse events by the browser, so a tap counts once.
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

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    bool paused = event->hidden == EM_TRUE;
    if (paused != web.paused && web.scene) {
        web.paused = paused;
        web.scene->applicationPause(paused);
    }
    if (!paused) web.device.holdWakeLock();
    return EM_FALSE;
}

const char* onBeforeUnload(int, const void*, void*) {
    if (web.scene && !web.quitNoted) {
        web.quitNoted = true;
        web.scene->applicationQuit();
    }
    return nullptr;  // no "leave this page?" question
}

// Keeps the canvas's drawing buffer at its on-screen size in device pixels.
void fitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(canvasTarget, &cssWidth, &cssHeight);
    double ratio = emscripten_get_device_pixel_ratio();
    int width = int(std::lround(cssWidth * ratio)), height = int(std::lround(cssHeight * ratio));
    if (width <= 0 || height <= 0 || glm::ivec2(width, height) == framebufferSize()) return;
    emscripten_set_canvas_element_size(canvasTarget, width, height);
}

void onError(int code, const char* message) {
    logWarning("WEB", "GLFW error ", code, ": ", message);
}

}  // namespace

bool initPlatform(const WindowOptions& options) {
    glfwSetErrorCallback(onError);
    if (!glfwInit()) {
        logError("WEB", "GLFW could not start on this page");
        return false;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);  // the frame is drawn offscreen, then copied in
    web.window =
        glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (!web.window) {
        logError("WEB", "no WebGL 2 context: the game needs a browser with WebGL 2");
        glfwTerminate();
        return false;
    }
    glfwMakeContextCurrent(web.window);
    fitCanvas();
    emscripten_set_mousedown_callback(canvasTarget, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(canvasTarget, nullptr, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(canvasTarget, nullptr, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(canvasTarget, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(canvasTarget, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(canvasTarget, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(canvasTarget, nullptr, EM_TRUE, onTouch);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_beforeunload_callback(nullptr, onBeforeUnload);
    web.startTime = emscripten_get_now();
    if (!web.renderer.init(options.fontPath)) {
        closePlatform();
        return false;
    }
    return true;
}

void closePlatform() {
    emscripten_html5_remove_all_event_listeners();
    web.scene = nullptr;
    web.renderer.shutdown();
    if (web.window) glfwDestroyWindow(web.window);
    web.window = nullptr;
    glfwTerminate();
}

bool windowShouldClose() {
    return false;  // a page is left, not closed by the game; beforeunload tells the quit
}

void pollPlatformEvents(Scene* scene) {
    web.scene = scene;
    fitCanvas();
}

glm::ivec2 framebufferSize() {
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(canvasTarget, &width, &height);
    return {width, height};
}

void drawFrame(Scene& scene, glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) return;
    web.renderer.render(scene, size);
    web.renderer.present(framebufferSize());
}

std::string saveScreenshot(const std::string& file) {
    return writePng(file, web.renderer.size(), web.renderer.readPixels());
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
