#pragma once
// What a platform does for the game: a window with an OpenGL ES 3.0 context (or none, for
// headless runs), its events turned into the scene's input and application events, drawing
// the scene and showing it, a clock and the device services. Each backend implements this in
// one file (backends/desktop, backends/web, backends/headless); every loop calls the one frame
// function of app/common, which uses nothing else of the platform.
#include <string>

#include "engine/core/math.h"

namespace engine {

class Device;
class Scene;

// What drawing one frame asked of the GPU: draw calls and the triangles they drew.
struct DrawCounts {
    int draws = 0;
    long triangles = 0;
};

struct WindowOptions {
    int width = 540;  // window size in screen units; portrait by default
    int height = 960;
    std::string title;  // the product's name, given by the app
};

// Opens the window, makes its context current and readies drawing; false (with a log line)
// when it cannot.
bool initPlatform(const WindowOptions& options);
// Frees drawing, closes the window and releases the platform.
void closePlatform();
// True once the player has closed the window.
bool windowShouldClose();
// Delivers the events since the last call to `scene`: pointer (framebuffer pixels, (0, 0)
// bottom-left), pause on minimise or focus loss, resume, quit on close. With no scene the
// events are drained and only the close is noted (a script is playing). While the window is
// minimised it waits up to 0.1 s for an event.
void pollPlatformEvents(Scene* scene);
// Size of the window's drawable in pixels; (0, 0) while there is nothing to draw on.
glm::ivec2 framebufferSize();
// Draws the scene's frame at `size` pixels and puts it on the window, scaled to fit.
void drawFrame(Scene& scene, glm::ivec2 size);
// What the last drawFrame drew; nothing in a build without a renderer.
DrawCounts lastDrawCounts();
// Shows what was drawn; `vsync` waits for the display.
void presentFrame(bool vsync);
// Writes the last drawn frame as a PNG; empty on success, else the problem.
std::string saveScreenshot(const std::string& file);
// Real seconds since initPlatform.
double platformTime();
// The platform's device services (addresses, vibration, never-sleep).
Device& platformDevice();

}  // namespace engine
