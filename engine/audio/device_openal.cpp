// The sound device through OpenAL: OpenAL Soft on the desktop, Emscripten's Web Audio one in
// the browser. A fixed set of channels plays the voices; clips become buffers the first time
// they play and stay for the life of the process (the game makes them once).
#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {
namespace {

constexpr size_t kChannels = 32;  // voices heard at once; more are kept in time but silent

class OpenAlBackend : public AudioBackend {
public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
    ~OpenAlBackend() override;

    const char* name() const override { return "OpenAL"; }
    Voice start(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) override;
    void setGain(Voice voice, float gain) override;
    void setLooping(Voice voice, bool loop) override;
    void hold(Voice voice, bool held) override;
    void end(Voice voice) override;

private:
    struct Channel {
        ALuint source = 0;
        bool busy = false;
    };
    struct Buffer {
        std::shared_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip);
    // A free channel's index, making one while there are fewer than kChannels; -1 when full.
    int freeChannel();
    Channel* channel(Voice voice);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::vector<Channel> channels_;
    std::vector<Buffer> buffers_;
    bool warnedFull_ = false;
};

OpenAlBackend::~OpenAlBackend() {
    for (Channel& c : channels_) alDeleteSources(1, &c.source);
    for (Buffer& b : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

ALuint OpenAlBackend::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    for (const Buffer& b : buffers_)
        if (b.clip == clip) return b.buffer;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const std::vector<int16_t>& pcm = clip->pcm();
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)),
                 ALsizei(clip->sampleRate()));
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
        logWarning("AUDIO", "[", clip->name(), "] cannot be loaded into the device (OpenAL error ",
                   error, "); it plays silently");
        alDeleteBuffers(1, &buffer);
        buffers_.push_back({clip, 0});  // asked once, not at every play
        return 0;
    }
    buffers_.push_back({clip, buffer});
    return buffer;
}

int OpenAlBackend::freeChannel() {
    for (size_t i = 0; i < channels_.size(); ++i)
        if (!channels_[i].busy) return int(i);
    if (channels_.size() >= kChannels) return -1;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return -1;
    // Every sound is heard as it is, not placed in the world.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    channels_.push_back({source, false});
    return int(channels_.size() - 1);
}

OpenAlBackend::Channel* OpenAlBackend::channel(Voice voice) {
    if (voice == 0 || voice > channels_.size() || !channels_[voice - 1].busy) return nullptr;
    return &channels_[voice - 1];
}

AudioBackend::Voice OpenAlBackend::start(const std::shared_ptr<const AudioClip>& clip, bool loop,
                                         float gain) {
    ALuint buffer = bufferFor(clip);
    if (!buffer) return 0;
    int index = freeChannel();
    if (index < 0) {
        if (!warnedFull_)
            logInfo("AUDIO", "more than ", kChannels, " sounds at once; the extra ones are silent");
        warnedFull_ = true;
        return 0;
    }
    Channel& c = channels_[size_t(index)];
    c.busy = true;
    alSourcei(c.source, AL_BUFFER, ALint(buffer));
    alSourcei(c.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(c.source, AL_GAIN, gain);
    alSourcePlay(c.source);
    return Voice(index + 1);
}

void OpenAlBackend::setGain(Voice voice, float gain) {
    if (Channel* c = channel(voice)) alSourcef(c->source, AL_GAIN, gain);
}

void OpenAlBackend::setLooping(Voice voice, bool loop) {
    if (Channel* c = channel(voice)) alSourcei(c->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::hold(Voice voice, bool held) {
    Channel* c = channel(voice);
    if (!c) return;
    ALint state = AL_STOPPED;
    alGetSourcei(c->source, AL_SOURCE_STATE, &state);
    if (held && state == AL_PLAYING) alSourcePause(c->source);
    // Only a held voice goes on: playing a finished one would start it again.
    if (!held && state == AL_PAUSED) alSourcePlay(c->source);
}

void OpenAlBackend::end(Voice voice) {
    Channel* c = channel(voice);
    if (!c) return;
    alSourceStop(c->source);
    alSourcei(c->source, AL_BUFFER, 0);
    c->busy = false;
}

#ifdef __EMSCRIPTEN__
// Browsers start a page's audio suspended until the player touches it. Every touch, click or
// key resumes a context that is not running (a phone may also suspend it later).
void resumeOnGesture() {
    // The macro's argument is JavaScript, not C++.
    // clang-format off
    EM_ASM({
        var resume = function() {
            if (typeof AL == "undefined" || !AL.contexts) return;
            for (var id in AL.contexts) {
                var context = AL.contexts[id].audioCtx;
                if (context && context.state != "running") context.resume();
            }
        };
        // In parentheses: a bare comma would end the macro's argument.
        (["pointerup", "touchend", "click", "keydown"]).forEach(function(name) {
            document.addEventListener(name, resume, true);
        });
    });
    // clang-format on
}
#else
// Without a sound card or a sound server there is nothing to open, and trying only makes the
// sound libraries print errors of their own (a build machine under Xvfb, a container).
bool anySoundOutput() {
    std::error_code unused;
    auto exists = [&](const std::string& path) { return std::filesystem::exists(path, unused); };
    if (exists("/dev/snd") || exists("/dev/dsp") || std::getenv("PULSE_SERVER")) return true;
    const char* session = std::getenv("XDG_RUNTIME_DIR");
    return session && (exists(std::string(session) + "/pulse/native") ||
                       exists(std::string(session) + "/pipewire-0"));
}
#endif

std::unique_ptr<AudioBackend> silence() {
    logInfo("AUDIO", "no sound device can be opened; the game plays silently");
    return std::make_unique<SilentBackend>();
}

}  // namespace

std::unique_ptr<AudioBackend> openAudioDevice() {
#ifndef __EMSCRIPTEN__
    if (!anySoundOutput()) return silence();
#endif
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        return silence();
    }
#ifdef __EMSCRIPTEN__
    resumeOnGesture();
#endif
    return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace engine
