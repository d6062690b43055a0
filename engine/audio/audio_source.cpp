/*
 * Passes a source's requests to the scene's Audio system, which keeps the voices; the source
 * itself holds only settings. Starting a sound goes through system<Audio>(), while everything else
 * uses findSystem and does nothing, or reports a stopped source, when it gives null.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

void AudioSource::play() {
    // A source that cannot sound would keep a voice nothing stops.
    if (!isActiveAndEnabled()) {
        logDebug("AUDIO", "play on an inactive source of ", gameObject().name(), " ignored");
        return;
    }
    scene().system<Audio>().play(*this);
}

void AudioSource::pause() {
    if (Audio* audio = scene().findSystem<Audio>()) audio->pause(*this);
}

void AudioSource::stop() {
    if (Audio* audio = scene().findSystem<Audio>()) audio->stop(*this);
}

bool AudioSource::isPlaying() const {
    const Audio* audio = scene().findSystem<Audio>();
    const Audio::Voice* voice = audio ? audio->mainVoice(*this) : nullptr;
    // A paused voice stays in the list, so finding one is not enough. The listener's pause leaves
    // this flag alone and does not show here.
    return voice && !voice->held;
}

float AudioSource::time() const {
    const Audio* audio = scene().findSystem<Audio>();
    const Audio::Voice* voice = audio ? audio->mainVoice(*this) : nullptr;
    return voice ? float(voice->position) : 0.0f;
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> effect, float volumeScale) {
    if (!isActiveAndEnabled()) {
        logDebug("AUDIO", "one-shot on an inactive source of ", gameObject().name(), " ignored");
        return;
    }
    scene().system<Audio>().playOneShot(*this, std::move(effect), volumeScale);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onApplicationPause(bool paused) {
    if (Audio* audio = scene().findSystem<Audio>()) audio->holdForApplication(paused);
}

void AudioSource::onDisable() {
    // One-shots go too: each voice points back at this source and reads its volume at every sound
    // step.
    if (Audio* audio = scene().findSystem<Audio>()) audio->stop(*this);
}

}  // namespace engine
