/*
 * Lends the window's surface to a second context on a worker thread and feeds that thread through
 * a one-place slot. start hands the surface over and blocks until the worker says whether it could
 * bind it; show fills the slot, run empties it, and stop lets it drain before taking the surface
 * back. mutex_ guards waiting_, attached_ and quit_, and changed_ wakes both sides. start and stop
 * rebind the drawing context, so they belong on the thread that draws.
 */
#include "engine/backends/desktop/presenter.h"

#include <GLES3/gl3.h>

#include <string_view>

#include "engine/core/log.h"

namespace engine {

FramePresenter::~FramePresenter() {
    stop();
}

bool FramePresenter::start(EGLDisplay display, EGLContext drawing, EGLSurface window) {
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!extensions ||
        std::string_view(extensions).find("EGL_KHR_surfaceless_context") == std::string_view::npos) {
        logInfo("DESKTOP", "frames are shown from the drawing thread: no surfaceless contexts");
        return false;
    }
    EGLint configId = 0;
    eglQueryContext(display, drawing, EGL_CONFIG_ID, &configId);
    const EGLint wanted[] = {EGL_CONFIG_ID, configId, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    const EGLint version[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    // Sharing with `drawing` lets this context use the renderer's colour buffers and fences by
    // name; framebuffer objects are not shared, hence readFramebuffer_.
    if (!eglChooseConfig(display, wanted, &config, 1, &found) || found != 1 ||
        (showing_ = eglCreateContext(display, config, drawing, version)) == EGL_NO_CONTEXT) {
        logInfo("DESKTOP", "frames are shown from the drawing thread: no second context");
        return false;
    }
    display_ = display;
    drawing_ = drawing;
    window_ = window;
    // A surface can be current on only one thread at a time, so it is let go before the worker
    // tries to bind it.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, drawing);
    attached_.reset();
    quit_ = false;
    thread_ = std::thread(&FramePresenter::run, this);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return attached_.has_value(); });
    if (*attached_) return true;
    lock.unlock();
    thread_.join();
    eglMakeCurrent(display, window, window, drawing);
    eglDestroyContext(display, showing_);
    showing_ = EGL_NO_CONTEXT;
    logInfo("DESKTOP", "frames are shown from the drawing thread: the window takes no second "
                       "context");
    return false;
}

void FramePresenter::show(const HandedFrame& frame, glm::ivec2 windowSize, bool vsync) {
    std::unique_lock lock(mutex_);
    // Waits for the slot, not the screen: with frame A being shown and B in the slot, handing over
    // C blocks until the worker has finished A and taken B.
    changed_.wait(lock, [this] { return !waiting_; });
    waiting_ = Job{frame, windowSize, vsync};
    lock.unlock();
    changed_.notify_all();
}

void FramePresenter::stop() {
    if (!running()) return;
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
    // Only after the join, when run has released the surface.
    eglMakeCurrent(display_, window_, window_, drawing_);
    eglDestroyContext(display_, showing_);
    showing_ = EGL_NO_CONTEXT;
}

bool FramePresenter::attach() {
    eglBindAPI(EGL_OPENGL_ES_API);
    return eglMakeCurrent(display_, window_, window_, showing_) == EGL_TRUE;
}

void FramePresenter::run() {
    bool attached = attach();
    {
        std::lock_guard lock(mutex_);
        attached_ = attached;
    }
    changed_.notify_all();
    if (!attached) return;
    for (;;) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return waiting_ || quit_; });
        if (!waiting_) break;  // quit, and every frame handed over is shown
        Job job = *waiting_;
        waiting_.reset();
        lock.unlock();
        changed_.notify_all();  // the drawing thread may hand the next one over now
        present(job);
    }
    // Deleted while showing_ is still current, since the name means nothing in the drawing
    // context; 0 is ignored if no frame was shown.
    glDeleteFramebuffers(1, &readFramebuffer_);
    readFramebuffer_ = 0;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void FramePresenter::present(const Job& job) {
    int interval = job.vsync ? 1 : 0;
    if (interval != swapInterval_) eglSwapInterval(display_, swapInterval_ = interval);
    showFrame(job.frame, job.windowSize, readFramebuffer_);
    if (!eglSwapBuffers(display_, window_) && !swapFailed_) {
        swapFailed_ = true;  // once: a lost window fails every frame after
        logWarning("DESKTOP", "the frame cannot be shown: EGL error ", eglGetError());
    }
}

}  // namespace engine
