// The headless platform: no window and no drawing. Scripts, tests and tools play the game
// through the same frame as the windowed builds; the device services only record.
#include <chrono>

#include "engine/backends/platform.h"
#include "engine/core/device.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

struct Headless {
    Device device;
    glm::ivec2 size{0};
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

Headless headless;

}  // namespace

bool initPlatform(const WindowOptions& options) {
    headless.size = {options.width, options.height};
    headless.started = std::chrono::steady_clock::now();
    return true;
}

void closePlatform() {}

bool windowShouldClose() { return false; }

void pollPlatformEvents(Scene*) {}

glm::ivec2 framebufferSize() { return headless.size; }

void drawFrame(Scene&, glm::ivec2) {}

DrawCounts lastDrawCounts() { return {}; }

void presentFrame(bool) {}

std::string saveScreenshot(const std::string&) { return "this build has no renderer"; }

double platformTime() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - headless.started)
        .count();
}

Device& platformDevice() { return headless.device; }

}  // namespace engine
