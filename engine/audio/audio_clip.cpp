#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, const std::vector<float>& samples, int sampleRate)
    : name_(std::move(name)), sampleRate_(std::max(sampleRate, 1)) {
    pcm_.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        float s = samples[i];
        // A NaN from a broken recipe must not become a full-scale crack.
        float clipped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Rounded to nearest by hand: a library call per sample would be most of the cost.
        pcm_[i] = int16_t(clipped * 32767.0f + (clipped < 0.0f ? -0.5f : 0.5f));
    }
}

AudioClip::AudioClip(std::string name, size_t sampleCount, int sampleRate)
    : name_(std::move(name)), pcm_(sampleCount, int16_t(0)), sampleRate_(std::max(sampleRate, 1)) {}

float AudioClip::duration() const {
    return float(pcm_.size()) / float(sampleRate_);
}

}  // namespace engine
