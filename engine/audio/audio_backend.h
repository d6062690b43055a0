#pragma once
// What a sound device does for the Audio system: play clips on voices it can hold, loop, fade
// and stop them. The system keeps every voice's clock itself, so what the game sees (a
// source playing, where it is in its clip) is the same on every backend, the silent one too.
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

class AudioBackend {
public:
    using Voice = uint32_t;  // 0: a voice the device could not take (it is silent)

    virtual ~AudioBackend() = default;
    // The backend's name for log lines.
    virtual const char* name() const = 0;
    // Whether anyone can hear it: a silent one needs no samples, only their length.
    virtual bool audible() const { return true; }
    // Starts `clip` from its beginning at `gain` (0 to 1); the backend keeps the clip alive.
    virtual Voice start(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) = 0;
    virtual void setGain(Voice voice, float gain) = 0;
    virtual void setLooping(Voice voice, bool loop) = 0;
    // Holds a voice where it is (true) or lets it go on (false).
    virtual void hold(Voice voice, bool held) = 0;
    // Stops a voice for good; its handle is not used again.
    virtual void end(Voice voice) = 0;
};

// Plays nothing: headless runs, tests, and machines without a sound device.
class SilentBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    bool audible() const override { return false; }
    Voice start(const std::shared_ptr<const AudioClip>&, bool, float) override {
        if (++last_ == 0) ++last_;  // 0 means "not taken"
        return last_;
    }
    void setGain(Voice, float) override {}
    void setLooping(Voice, bool) override {}
    void hold(Voice, bool) override {}
    void end(Voice) override {}

private:
    Voice last_ = 0;
};

// Opens this build's sound device (OpenAL on the desktop and the web); the silent backend,
// with one log line, when there is none. Headless builds are always silent.
std::unique_ptr<AudioBackend> openAudioDevice();
// The process's device, opened at the first call and kept until the process ends.
AudioBackend& sharedAudioDevice();
// Makes `device` the process's device, before anything asked for one (the web build gives one
// that opens the browser's sound once the game is on screen).
void provideSharedAudioDevice(std::unique_ptr<AudioBackend> device);

}  // namespace engine
