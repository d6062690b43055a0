#pragma once
// The OpenGL ES 3.0 backend (WebGL 2 in the browser): draws what collectFrame and
// buildUiDrawList gathered. Only windowed builds link it; every call needs the context current.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Scene;

class GlesRenderer {
public:
    GlesRenderer();
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;
    ~GlesRenderer();

    // Compiles the shaders and reads the font's baked atlas; false (with a log line) when the
    // context cannot run them. A broken atlas only leaves text out.
    bool init();
    // Draws the scene's frame and its canvases into an offscreen target of `size` pixels
    // (made or resized here), ready to be read back or shown.
    void render(Scene& scene, glm::ivec2 size);
    // Copies the last frame onto the window's framebuffer of `windowSize` pixels, scaled.
    void present(glm::ivec2 windowSize);
    // Pixels of the last frame, RGBA, top row first.
    std::vector<uint8_t> readPixels() const;
    glm::ivec2 size() const;
    // Frees every GL object (before the context goes).
    void shutdown();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Writes RGBA pixels (top row first) as a PNG; empty on success, else the problem.
std::string writePng(const std::string& path, glm::ivec2 size, const std::vector<uint8_t>& rgba);

}  // namespace engine
