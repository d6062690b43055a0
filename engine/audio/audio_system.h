#pragma once
// The scene's sound: every voice the sources play, the global listener and the sound step of
// a frame. Voices count their own time (real seconds, in the frame's sound step), so a clip
// ends, loops and holds alike on every backend, the silent one of headless runs included.
// While the application is in the background (minimised, a hidden page) everything holds.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/system.h"

namespace engine {

class AudioClip;
class AudioSource;

class Audio : public System {
public:
    // Plays on the process's sound device.
    explicit Audio(Scene& scene);
    ~Audio() override;

    // The sound step: every voice that is not held moves on `seconds`; ended ones go.
    void advance(float seconds);

    // The global listener: paused, every voice holds and later goes on where it was.
    void pauseListener(bool paused);
    bool listenerPaused() const { return listenerPaused_; }
    // Master volume, 0 to 1, over every voice.
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

    // Voices playing or held now (one-shots included).
    size_t voiceCount() const { return voices_.size(); }
    // Plays on `backend` from now on (tests); the voices playing now end.
    void useBackend(AudioBackend& backend);
    // Whether its device can be heard (the headless build's cannot).
    bool audible() const { return backend_->audible(); }

    // Never stepped by the scene: the frame's sound step (stepAudio) advances it.
    Phase phase() const override { return Phase::Passive; }
    // Sources on a retired object stop.
    void forget(GameObject& object) override;
    void clear() override;

private:
    friend class AudioSource;

    struct Voice {
        AudioSource* source = nullptr;
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;     // seconds into the clip
        float volumeScale = 1.0f;  // a one-shot's own scale
        float gain = 0.0f;         // last gain given to the backend
        bool loop = false;
        bool oneShot = false;
        bool held = false;        // paused by its source
        bool deviceHeld = false;  // what the backend was last told
        AudioBackend::Voice handle = 0;
    };

    // What AudioSource asks for.
    // The application went to the background (true) or came back: everything holds meanwhile.
    void holdForApplication(bool paused);
    void play(AudioSource& source);
    void pause(AudioSource& source);
    void stop(AudioSource& source);
    void playOneShot(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale);
    const Voice* mainVoice(const AudioSource& source) const;

    Voice* findMain(const AudioSource& source);
    void startVoice(Voice& voice);
    void endVoice(Voice& voice);
    float gainOf(const Voice& voice) const;
    // Tells the backend the voice's gain, looping and hold when they changed.
    void syncVoice(Voice& voice);
    void syncHold(Voice& voice);

    AudioBackend* backend_ = nullptr;
    std::vector<Voice> voices_;
    float masterVolume_ = 1.0f;
    bool listenerPaused_ = false;
    bool applicationPaused_ = false;
};

// The sound step of a frame: the scene's voices move on by the frame's real time. Nothing
// when the scene has never played a sound.
void stepAudio(Scene& scene);

}  // namespace engine
