#pragma once
// What a windowed platform does for the game: one window with an OpenGL ES 3.0 context, its
// events turned into the scene's input and application events, a clock and the device
// services. Each backend is one file (platform_desktop.cpp); the game's loop calls one
// tickFrame() that polls, ticks, draws and presents.
#include <string>

#include "engine/core/math.h"

namespace engine {

class Device;
class Scene;

struct WindowOptions {
    int width = 540;  // window size in screen units; portrait by default
    int height = 960;
    std::string title = "Spearwood";
};

// Opens the window and makes its context current; false (with a log line) when it cannot.
bool initPlatform(const WindowOptions& options);
// Closes the window and releases the platform.
void closePlatform();
// True once the player has closed the window.
bool windowShouldClose();
// Delivers the events since the last call to `scene`: pointer (framebuffer pixels, (0, 0)
// bottom-left), pause on minimise or focus loss, resume, quit on close. With no scene the
// events are drained and only the close is noted (a script is playing). While the window is
// minimised it waits up to 0.1 s for an event.
void pollPlatformEvents(Scene* scene);
// Size of the window's drawable in pixels.
glm::ivec2 framebufferSize();
// Shows what was drawn into the window's framebuffer; `vsync` waits for the display.
void presentFrame(bool vsync);
// Real seconds since initPlatform.
double platformTime();
// The platform's device services (addresses, vibration, never-sleep).
Device& platformDevice();

}  // namespace engine
