#include "engine/core/time.h"

namespace engine {

int Time::beginFrame(float realDelta) {
    if (realDelta < 0.0f) realDelta = 0.0f;
    // A stalled frame (debugger, background tab) must not run the game ahead in one jump.
    if (realDelta > 0.25f) realDelta = 0.25f;
    unscaledDeltaTime_ = realDelta;
    deltaTime_ = realDelta * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
    accumulator_ += deltaTime_;
    int steps = 0;
    // The small tolerance keeps 1/60 s frames from drifting a step late through rounding.
    while (accumulator_ + 1e-6f >= fixedDeltaTime) {
        accumulator_ -= fixedDeltaTime;
        ++steps;
    }
    return steps;
}

float Time::realDeltaAt(double platformSeconds) {
    double last = lastPlatformSeconds_;
    lastPlatformSeconds_ = platformSeconds;
    return last < 0.0 ? 0.0f : float(platformSeconds - last);
}

}  // namespace engine
