#pragma once
// A component that plays a clip: one main voice (play, pause, stop, loop) and any number of
// overlapping one-shots for effects. Disabling or retiring its object stops all of them.
#include <memory>

#include "engine/core/component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    // Plays the clip from its start; a paused source goes on from where it held.
    void play();
    // Holds the clip where it is; play goes on from there.
    void pause();
    // Stops the clip and the one-shots; the next play starts from the beginning.
    void stop();
    // The clip sounds (or would, but for the listener's pause); false when paused or ended.
    bool isPlaying() const;
    // Seconds into the clip (held while paused); 0 when stopped or ended.
    float time() const;
    // Plays `effect` once on top of whatever plays, at `volumeScale` times the volume.
    void playOneShot(std::shared_ptr<const AudioClip> effect, float volumeScale = 1.0f);

    // Starts the clip when playOnAwake is set.
    void onEnable() override;
    // Everything the source plays stops.
    void onDisable() override;
    // In the background the game is silent: every sound holds until it comes back.
    void onApplicationPause(bool paused) override;

    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // 0 to 1
    bool loop = false;
    bool playOnAwake = false;  // play each time the source is enabled (a spawn, too)
};

}  // namespace engine
