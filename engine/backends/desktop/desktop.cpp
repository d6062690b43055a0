// The desktop platform: a GLFW window with an OpenGL ES 3.0 context through EGL, so the
// desktop runs the same GL as the browser's WebGL 2.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/backends/desktop/presenter.h"
#include "engine/backends/gles/gles.h"
#include "engine/backends/platform.h"
#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_EGL
#include <GLFW/glfw3native.h>
// Last: Xlib's macros (None, Status, Bool) must not reach the headers above.
#include <X11/Xlib.h>

namespace engine {
namespace {

// Whether `program` is an executable on PATH.
bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = std::min(dirs.find(':', start), dirs.size());
        std::filesystem::path candidate =
            std::filesystem::path(dirs.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Runs a program with its arguments, no shell, without waiting for it. The middle process
// exits at once, so the program is never left a zombie of ours.
void spawnDetached(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child < 0) {
        logWarning("DESKTOP", "cannot start ", args[0]);
        return;
    }
    if (child == 0) {
        if (fork() == 0) {
            execvp(argv[0], argv.data());
            _exit(127);
        }
        _exit(0);
    }
    waitpid(child, nullptr, 0);
}

class DesktopDevice : public Device {
public:
    void openUrl(const std::string& address) override {
        Device::openUrl(address);
        if (!onPath("xdg-open")) {
            logWarning("DESKTOP", "cannot open ", address,
                       ": xdg-open is missing (Debian package xdg-utils)");
            return;
        }
        spawnDetached({"xdg-open", address});
    }
};

struct Desktop {
    GLFWwindow* window = nullptr;
    GlesRenderer renderer;
    FramePresenter presenter;  // when it runs, frames are shown from its thread
    DesktopDevice device;
    Scene* scene = nullptr;  // receives events while pollPlatformEvents runs
    bool iconified = false;
    bool focused = true;
    bool paused = false;  // what the scene was last told
    bool closeNoted = false;
    double lastScreenSaverReset = 0.0;
    int swapInterval = -1;  // not set yet
};

Desktop desktop;

void tellPause() {
    bool paused = desktop.iconified || !desktop.focused;
    if (paused == desktop.paused) return;
    desktop.paused = paused;
    if (desktop.scene) desktop.scene->applicationPause(paused);
}

// Window points (top-left origin) to framebuffer pixels (bottom-left origin).
Vec2 toPixels(double x, double y) {
    int w = 0, h = 0, fw = 0, fh = 0;
    glfwGetWindowSize(desktop.window, &w, &h);
    glfwGetFramebufferSize(desktop.window, &fw, &fh);
    float sx = w > 0 ? float(fw) / float(w) : 1.0f;
    float sy = h > 0 ? float(fh) / float(h) : 1.0f;
    return {float(x) * sx, float(fh) - float(y) * sy};
}

void onCursor(GLFWwindow*, double x, double y) {
    if (desktop.scene) desktop.scene->input().mouseMove(toPixels(x, y));
}

void onMouseButton(GLFWwindow* window, int button, int action, int) {
    if (!desktop.scene || button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    desktop.scene->input().mouseMove(toPixels(x, y));
    desktop.scene->input().mouseButton(action == GLFW_PRESS);
}

void onKey(GLFWwindow*, int key, int, int action, int) {
    if (!desktop.scene || action == GLFW_REPEAT) return;
    std::optional<Key> which;
    switch (key) {
        case GLFW_KEY_LEFT: which = Key::Left; break;
        case GLFW_KEY_RIGHT: which = Key::Right; break;
        case GLFW_KEY_UP: which = Key::Up; break;
        case GLFW_KEY_DOWN: which = Key::Down; break;
        case GLFW_KEY_A: which = Key::A; break;
        case GLFW_KEY_D: which = Key::D; break;
        case GLFW_KEY_SPACE: which = Key::Space; break;
        case GLFW_KEY_ESCAPE: which = Key::Escape; break;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER: which = Key::Enter; break;
        default: return;
    }
    desktop.scene->input().key(*which, action == GLFW_PRESS);
}

void onIconify(GLFWwindow*, int iconified) {
    desktop.iconified = iconified == GLFW_TRUE;
    tellPause();
}

void onFocus(GLFWwindow*, int focused) {
    desktop.focused = focused == GLFW_TRUE;
    tellPause();
}

void onError(int code, const char* message) {
    logWarning("DESKTOP", "GLFW error ", code, ": ", message);
}

// The X screen saver would blank a game nobody touches; the desktop may still have its own.
void keepAwake() {
    if (!desktop.device.neverSleep()) return;
    double now = glfwGetTime();
    if (now - desktop.lastScreenSaverReset < 30.0) return;
    desktop.lastScreenSaverReset = now;
    // A connection of our own: GLFW's may be Wayland's, and then this one simply fails.
    static Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    XResetScreenSaver(display);
    XFlush(display);
}

}  // namespace

bool initPlatform(const WindowOptions& options) {
    glfwSetErrorCallback(onError);
    if (!glfwInit()) {
        logError("DESKTOP", "no display to open a window on (DISPLAY is ",
                 std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "unset", ")");
        return false;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);  // the frame is drawn offscreen, then copied in
    desktop.window =
        glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (!desktop.window) {
        logError("DESKTOP",
                 "cannot open a window with OpenGL ES 3.0 (Mesa's libgl1-mesa-dri and libegl1 "
                 "provide it)");
        glfwTerminate();
        return false;
    }
    glfwMakeContextCurrent(desktop.window);
    glfwSetCursorPosCallback(desktop.window, onCursor);
    glfwSetMouseButtonCallback(desktop.window, onMouseButton);
    glfwSetKeyCallback(desktop.window, onKey);
    glfwSetWindowIconifyCallback(desktop.window, onIconify);
    glfwSetWindowFocusCallback(desktop.window, onFocus);
    desktop.focused = true;  // a window manager may report focus late; start as playing
    desktop.renderer.init();
    if (!desktop.renderer.ready()) {
        closePlatform();
        return false;
    }
    // Three targets: one drawn, one waiting to be shown, one being shown.
    if (desktop.presenter.start(glfwGetEGLDisplay(), glfwGetEGLContext(desktop.window),
                                glfwGetEGLSurface(desktop.window)))
        desktop.renderer.rotateTargets(3);
    return true;
}

void closePlatform() {
    desktop.presenter.stop();
    desktop.renderer.shutdown();  // while the context is still there
    if (desktop.window) glfwDestroyWindow(desktop.window);
    desktop.window = nullptr;
    glfwTerminate();
}

bool windowShouldClose() {
    return desktop.window && glfwWindowShouldClose(desktop.window);
}

void pollPlatformEvents(Scene* scene) {
    desktop.scene = scene;
    // Minimised, nothing is drawn: wait for the window instead of spinning.
    if (desktop.iconified) glfwWaitEventsTimeout(0.1);
    else glfwPollEvents();
    if (scene && glfwWindowShouldClose(desktop.window) && !desktop.closeNoted) {
        desktop.closeNoted = true;
        scene->applicationQuit();
    }
    keepAwake();
    desktop.scene = nullptr;
}

glm::ivec2 framebufferSize() {
    int w = 0, h = 0;
    glfwGetFramebufferSize(desktop.window, &w, &h);
    return {w, h};
}

void drawFrame(Scene& scene, glm::ivec2 size) {
    glm::ivec2 window = framebufferSize();
    if (window.x <= 0 || window.y <= 0 || size.x <= 0 || size.y <= 0) return;  // minimised
    desktop.renderer.render(scene, size);
    if (!desktop.presenter.running()) desktop.renderer.present(window);
}

std::string saveScreenshot(const std::string& file) {
    return writePng(file, desktop.renderer.size(), desktop.renderer.readPixels());
}

DrawCounts lastDrawCounts() {
    return desktop.renderer.drawCounts();
}

void presentFrame(bool vsync) {
    if (desktop.presenter.running()) {
        if (std::optional<HandedFrame> frame = desktop.renderer.handOver())
            desktop.presenter.show(*frame, framebufferSize(), vsync);
        return;
    }
    int interval = vsync ? 1 : 0;
    if (interval != desktop.swapInterval) glfwSwapInterval(desktop.swapInterval = interval);
    glfwSwapBuffers(desktop.window);
}

double platformTime() {
    return glfwGetTime();
}

Device& platformDevice() {
    return desktop.device;
}

}  // namespace engine
