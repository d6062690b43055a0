#pragma once

namespace engine {

// Scaled game time of one scene. The platform feeds real frame deltas; headless runs feed a
// fixed delta so runs repeat exactly.
class Time {
public:
    static constexpr float fixedDeltaTime = 0.02f;  // seconds of game time per fixed step

    float time() const { return float(time_); }         // scaled seconds since the run began
    double preciseTime() const { return time_; }       // the same, for long-running clocks
    float deltaTime() const { return deltaTime_; }      // scaled seconds of this frame
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    long frameCount() const { return frameCount_; }

    // Starts a frame of `realDelta` seconds; returns how many fixed steps it holds.
    int beginFrame(float realDelta);
    // Real seconds since the last reading of the platform's clock (`platformSeconds`), 0 at
    // the first: the delta a windowed frame feeds to beginFrame.
    float realDeltaAt(double platformSeconds);

private:
    double time_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float accumulator_ = 0.0f;  // scaled seconds not yet spent on fixed steps
    long frameCount_ = 0;
    double lastPlatformSeconds_ = -1.0;  // none read yet
};

}  // namespace engine
