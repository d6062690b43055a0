// The browser build: the same scene and frame as the desktop, driven by the page's animation
// frames. Its canvas fills the phone's screen in portrait.
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>
#include <emscripten/emscripten.h>

#include "engine/core/core.h"

namespace {

struct WebApp {
    GLFWwindow* window = nullptr;
    engine::Scene scene;
    double lastTime = 0.0;
};

WebApp* app = nullptr;

// One animation frame: advance the scene by the real time since the last frame, then draw.
void tickFrame() {
    double now = glfwGetTime();
    float delta = float(now - app->lastTime);
    app->lastTime = now;
    int width = 0, height = 0;
    glfwGetFramebufferSize(app->window, &width, &height);
    app->scene.screen() = {width, height};
    app->scene.tick(delta);
    glViewport(0, 0, width, height);
    glClearColor(0.55f, 0.78f, 0.93f, 1.0f);  // the sky, until the renderer draws the scene
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

int main() {
    if (!glfwInit()) {
        engine::logError("WEB", "GLFW could not start; WebGL 2 may be missing in this browser");
        return 1;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    static WebApp web;
    app = &web;
    web.window = glfwCreateWindow(540, 960, "Spearwood", nullptr, nullptr);
    if (!web.window) {
        engine::logError("WEB", "no WebGL 2 context; the game needs WebGL 2");
        return 1;
    }
    glfwMakeContextCurrent(web.window);
    web.scene.build();
    web.lastTime = glfwGetTime();
    emscripten_set_main_loop(tickFrame, 0, false);
    return 0;
}
