/*
 * Keeps the list of voices, steps their clocks and mirrors them onto a backend. Playing adds a
 * voice and starts it on the device; each sound step then passes on changed looping, gain and
 * hold, moves the clock and drops voices that reached their clip's length. The clock alone decides
 * when a voice ends, so one the device could not take (handle 0) still runs its full time unheard.
 * Whatever removes a voice calls endVoice first, which frees it on the device.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

namespace {

std::unique_ptr<AudioBackend>& sharedDeviceSlot() {
    static std::unique_ptr<AudioBackend> device;
    return device;
}

}  // namespace

AudioBackend& sharedAudioDevice() {
    std::unique_ptr<AudioBackend>& device = sharedDeviceSlot();
    // Opens a device only when none was provided or opened before; later calls return the same
    // one.
    if (!device) device = openAudioDevice();
    return *device;
}

void provideSharedAudioDevice(std::unique_ptr<AudioBackend> device) {
    std::unique_ptr<AudioBackend>& slot = sharedDeviceSlot();
    // Scenes keep the device they were made with: it must never change under them.
    if (slot) {
        logError("AUDIO", "the sound device is open already; ", device->name(), " is not used");
        return;
    }
    slot = std::move(device);
}

// Room for more voices than a busy battle plays at once, so a new peak in play takes no
// allocation; beyond it the list still grows.
constexpr size_t kVoiceRoom = 64;

Audio::Audio(Scene& scene) : System(scene), backend_(&sharedAudioDevice()) {
    voices_.reserve(kVoiceRoom);
}

Audio::~Audio() {
    // The shared device outlives the scene, so voices left on it would play on.
    clear();
}

void Audio::useBackend(AudioBackend& backend) {
    // Ends the voices on the old backend before the switch, as their handles mean nothing to the
    // new one.
    clear();
    backend_ = &backend;
}

// ---------------------------------------------------------------------------------------
// The sound step

void Audio::advance(float seconds) {
    if (listenerPaused_ || applicationPaused_ || seconds <= 0.0f) {
        // Time stands still, but a changed volume or loop still reaches the device.
        for (Voice& voice : voices_) syncVoice(voice);
        return;
    }
    for (Voice& voice : voices_) {
        syncVoice(voice);
        if (!voice.held) voice.position += seconds;
        double length = voice.clip->duration();
        // Keeps the remainder, so the loop stays in time: a 2 s clip at 1.9 s stepped by 0.3 s
        // lands at 0.2 s.
        if (voice.loop && length > 0.0) voice.position = std::fmod(voice.position, length);
    }
    // Ended voices are dropped after the walk, so the walk never sees the list change.
    std::erase_if(voices_, [this](Voice& voice) {
        if (voice.loop || voice.position < voice.clip->duration()) return false;
        endVoice(voice);
        return true;
    });
}

void stepAudio(Scene& scene) {
    if (Audio* audio = scene.findSystem<Audio>()) audio->advance(scene.time().unscaledDeltaTime());
}

// ---------------------------------------------------------------------------------------
// Listener

void Audio::pauseListener(bool paused) {
    listenerPaused_ = paused;
    // The voices' own held flags stay as they are, so a source paused by itself remains paused
    // when the listener resumes.
    for (Voice& voice : voices_) syncHold(voice);
}

void Audio::holdForApplication(bool paused) {
    if (paused == applicationPaused_) return;  // every source passes the news on
    applicationPaused_ = paused;
    for (Voice& voice : voices_) syncHold(voice);
}

void Audio::setMasterVolume(float volume) {
    // Clamp would let a NaN through, so a value that is not finite becomes full volume.
    masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    for (Voice& voice : voices_) syncVoice(voice);
}

// ---------------------------------------------------------------------------------------
// Voices of the sources

void Audio::play(AudioSource& source) {
    if (!source.clip || source.clip->sampleCount() == 0) {
        logDebug("AUDIO", "source on ", source.gameObject().name(), " has no clip to play");
        return;
    }
    if (Voice* voice = findMain(source)) {
        // Only a held voice with the same clip goes on; a playing one, or one whose clip was
        // swapped, ends and starts again.
        if (voice->held && voice->clip == source.clip) {
            voice->held = false;
            syncVoice(*voice);
            return;
        }
        endVoice(*voice);
        // Matches by address to remove just the main voice; the source's one-shots play on.
        std::erase_if(voices_, [&](const Voice& v) { return &v == voice; });
    }
    Voice voice;
    voice.source = &source;
    voice.clip = source.clip;
    voice.loop = source.loop;
    startVoice(voice);
    voices_.push_back(std::move(voice));
}

void Audio::pause(AudioSource& source) {
    if (Voice* voice = findMain(source)) {
        // One-shots are not held by this and run to their end.
        voice->held = true;
        syncHold(*voice);
    }
}

void Audio::stop(AudioSource& source) {
    std::erase_if(voices_, [&](Voice& voice) {
        if (voice.source != &source) return false;
        endVoice(voice);
        return true;
    });
}

void Audio::playOneShot(AudioSource& source, std::shared_ptr<const AudioClip> clip,
                        float volumeScale) {
    if (!clip || clip->sampleCount() == 0) return;
    Voice voice;
    voice.source = &source;
    voice.clip = std::move(clip);
    voice.oneShot = true;
    // May exceed 1 to lift a quiet source: volume 0.5 at scale 1.5 gives 0.75. gainOf caps the
    // product.
    voice.volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
    startVoice(voice);
    voices_.push_back(std::move(voice));
}

const Audio::Voice* Audio::mainVoice(const AudioSource& source) const {
    for (const Voice& voice : voices_)
        if (voice.source == &source && !voice.oneShot) return &voice;
    return nullptr;
}

Audio::Voice* Audio::findMain(const AudioSource& source) {
    return const_cast<Voice*>(mainVoice(source));
}

void Audio::forget(GameObject& object) {
    std::erase_if(voices_, [&](Voice& voice) {
        // Reads through the voice's source, so this must run while the source still exists.
        if (&voice.source->gameObject() != &object) return false;
        endVoice(voice);
        return true;
    });
}

void Audio::clear() {
    for (Voice& voice : voices_) endVoice(voice);
    voices_.clear();
}

// ---------------------------------------------------------------------------------------
// Backend

float Audio::gainOf(const Voice& voice) const {
    float volume = voice.source->volume;
    volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    // The cap comes before the master volume: 0.8 at scale 2 caps to 1, and a master of 0.5 then
    // gives 0.5.
    return std::min(volume * voice.volumeScale, 1.0f) * masterVolume_;
}

void Audio::startVoice(Voice& voice) {
    voice.gain = gainOf(voice);
    voice.handle = backend_->start(voice.clip, voice.loop, voice.gain);
    // A new voice starts out sounding, so syncHold holds it at once if the listener or the
    // application is paused.
    voice.deviceHeld = false;
    syncHold(voice);
}

void Audio::endVoice(Voice& voice) {
    if (voice.handle) backend_->end(voice.handle);
    voice.handle = 0;
}

void Audio::syncVoice(Voice& voice) {
    // A source's loop may be switched while it plays: the clip then ends after this pass.
    bool loop = !voice.oneShot && voice.source->loop;
    bool loopChanged = loop != voice.loop;
    // Stored before the handle check because the clock needs it for unheard voices too.
    voice.loop = loop;
    if (!voice.handle) return;
    if (loopChanged) backend_->setLooping(voice.handle, loop);
    float gain = gainOf(voice);
    if (gain != voice.gain) {
        voice.gain = gain;
        backend_->setGain(voice.handle, gain);
    }
    syncHold(voice);
}

void Audio::syncHold(Voice& voice) {
    // Three independent reasons to hold; the device voice goes on only when none is left.
    bool held = voice.held || listenerPaused_ || applicationPaused_;
    if (!voice.handle || held == voice.deviceHeld) return;
    voice.deviceHeld = held;
    backend_->hold(voice.handle, held);
}

}  // namespace engine
