#pragma once
// A sound device that opens later than the game starts. In the browser, opening Web Audio can
// hold the page for tens of milliseconds (the first time, the browser starts its audio
// service) and a page may not sound before the player's first touch anyway, so the web build
// opens it once the game is on screen. Until then every voice's state is kept, and when the
// device opens the looping ones (the music) begin on it; a one-shot that was due before is
// not played late.
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class LateAudioDevice : public AudioBackend {
public:
    using Opener = std::unique_ptr<AudioBackend> (*)();

    // `opener` makes the real device when open() is called (the platform's own by default).
    explicit LateAudioDevice(Opener opener = openAudioDevice);

    const char* name() const override;
    Voice start(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) override;
    void setGain(Voice voice, float gain) override;
    void setLooping(Voice voice, bool loop) override;
    void hold(Voice voice, bool held) override;
    void end(Voice voice) override;

    // Opens the real device (once); the looping voices begin on it where they are held or not.
    void open();
    bool isOpen() const { return device_ != nullptr; }

private:
    struct Entry {
        Voice voice = 0;   // ours
        Voice played = 0;  // the device's, 0 while it plays nowhere
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        float gain = 0.0f;
        bool held = false;
    };
    Entry* find(Voice voice);

    Opener opener_;
    std::unique_ptr<AudioBackend> device_;
    std::vector<Entry> voices_;  // the live ones
    Voice last_ = 0;
};

}  // namespace engine
