#pragma once
// A sound: mono 16-bit samples at one rate, made once and shared by every source that plays it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // A clip of `samples` (-1 to 1; louder ones are clipped) at `sampleRate` per second.
    AudioClip(std::string name, const std::vector<float>& samples, int sampleRate);
    // `sampleCount` samples of silence: as long as a clip it stands for on a device that plays
    // nothing.
    AudioClip(std::string name, size_t sampleCount, int sampleRate);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    size_t sampleCount() const { return pcm_.size(); }
    // Length in seconds.
    float duration() const;
    // Sample `index` as a float from -1 to 1.
    float sample(size_t index) const { return float(pcm_[index]) / 32767.0f; }
    // The samples as the device takes them.
    const std::vector<int16_t>& pcm() const { return pcm_; }
    // Memory the samples take.
    size_t bytes() const { return pcm_.size() * sizeof(int16_t); }

private:
    std::string name_;
    std::vector<int16_t> pcm_;
    int sampleRate_ = 22050;
};

}  // namespace engine
