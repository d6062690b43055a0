#pragma once
// Shows drawn frames on the window from a thread and a GL context of its own. A software GL
// renderer rasterises a frame and copies it onto the screen on the thread that asks for the
// swap; here that thread is this one, so the game's thread draws the next frame meanwhile.
#include <EGL/egl.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/backends/gles/gles.h"

namespace engine {

class FramePresenter {
public:
    FramePresenter() = default;
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;
    ~FramePresenter();

    // Takes the window's surface `window` from the calling thread's context `drawing`, which
    // draws on without one, and starts the thread; false (with a log line, the surface left
    // where it was) where this EGL cannot.
    bool start(EGLDisplay display, EGLContext drawing, EGLSurface window);
    bool running() const { return thread_.joinable(); }
    // Hands a drawn frame over to be shown on a window of `windowSize` pixels; waits while the
    // one handed before still waits its turn.
    void show(const HandedFrame& frame, glm::ivec2 windowSize, bool vsync);
    // Waits for every frame handed over to be on the screen, ends the thread and gives the
    // surface back to the calling thread's context.
    void stop();

private:
    struct Job {
        HandedFrame frame;
        glm::ivec2 windowSize{0};
        bool vsync = false;
    };

    void run();
    bool attach();
    void present(const Job& job);

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext drawing_ = EGL_NO_CONTEXT;
    EGLContext showing_ = EGL_NO_CONTEXT;
    EGLSurface window_ = EGL_NO_SURFACE;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Job> waiting_;  // handed over, not yet taken
    std::optional<bool> attached_;  // the thread's answer to start
    bool quit_ = false;
    int swapInterval_ = -1;  // not set yet
    bool swapFailed_ = false;
    uint32_t readFramebuffer_ = 0;
};

}  // namespace engine
