#pragma once
// The OpenGL ES 3.0 backend (WebGL 2 in the browser): draws what collectCamera and
// buildUiDrawList gathered. Only windowed builds link it; every call needs the context current.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/platform.h"
#include "engine/core/math.h"
#include "engine/render/render.h"

struct __GLsync;  // the GL's fence, GLsync, without the GL's header

namespace engine {

class Scene;

// A drawn frame handed to another context of the same share group to show: its colour
// renderbuffer and size, and a fence the GPU signals once the frame is drawn (showFrame waits
// for it and deletes it).
struct HandedFrame {
    uint32_t color = 0;
    glm::ivec2 size{0};
    __GLsync* drawn = nullptr;
};

class GlesRenderer {
public:
    GlesRenderer();
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;
    ~GlesRenderer();

    // Starts compiling the shaders and reads the font's baked atlas. A broken atlas only
    // leaves text out.
    void init();
    // Whether the shaders are built (or failed), without waiting where the driver can tell;
    // true where it cannot.
    bool shadersBuilt();
    // Whether the shaders built, waiting for them the first time; false (with a log line) when
    // one did not, and then nothing is drawn.
    bool ready();
    // Asks for the offscreen target for frames of `size` pixels (made anew when the size
    // changed), without waiting for the GPU to make it.
    void reserve(glm::ivec2 size);
    // Whether the GPU has made what reserve asked for, asked without waiting.
    bool targetMade() const;
    // Makes (or resizes) the offscreen target for frames of `size` pixels, waiting for the GPU
    // the first time; false (with a log line) when it is incomplete. render does it too; a
    // start-up may do it ahead.
    bool prepare(glm::ivec2 size);
    // Draws the scene's cameras, each into its viewport, and its canvases between those under
    // and those over the interface, into an offscreen target of `size` pixels (made or
    // resized here), ready to be read back or shown.
    void render(Scene& scene, glm::ivec2 size);
    // Works out on the CPU the next piece of what the first upload of `mesh` needs (needs no GL
    // context yet), so a start-up can do it while the GPU is not there to take the mesh, a short
    // task a piece; true once it is all worked out.
    bool prepareAhead(const MeshRef& mesh);
    // Works out on the CPU, a piece a call, the coarser copies of the meshes that a frame of
    // `scene` at `size` pixels draws far off (needs no GL context yet), so that the first frame
    // finds them made; true once they all are.
    bool prepareViewsAhead(Scene& scene, glm::ivec2 size);
    // Gives the GPU its copy of `mesh` now, as the first frame to draw it would, so a start-up
    // can spread that work over tasks of its own.
    void uploadAhead(const MeshRef& mesh);
    // Copies the last frame onto the window's framebuffer of `windowSize` pixels, scaled.
    void present(glm::ivec2 windowSize);
    // Draws frames in turn into `count` offscreen targets (one until asked), so a frame handed
    // over stays as it is while the next ones are drawn.
    void rotateTargets(int count);
    // The frame the last render drew, for showFrame in another context; nothing when no frame
    // was drawn since the last hand-over.
    std::optional<HandedFrame> handOver();
    // Pixels of the last frame, RGBA, top row first.
    std::vector<uint8_t> readPixels() const;
    glm::ivec2 size() const;
    // What the last render drew.
    DrawCounts drawCounts() const;
    // Frees every GL object (before the context goes).
    void shutdown();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Copies a handed frame onto the current context's window framebuffer of `windowSize` pixels,
// scaled to fit, once the GPU has drawn it. `readFramebuffer` is the caller's framebuffer object
// to read it through, made here the first time.
void showFrame(const HandedFrame& frame, glm::ivec2 windowSize, uint32_t& readFramebuffer);

// Writes RGBA pixels (top row first) as a PNG; empty on success, else the problem.
std::string writePng(const std::string& path, glm::ivec2 size, const std::vector<uint8_t>& rgba);

}  // namespace engine
