#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Smooths the step of a saw or square at a phase wrap, which would otherwise alias into a
// harsh buzz (polynomial band-limited step).
double blep(double phase, double step) {
    if (phase < step) {
        double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double wave(Wave kind, double phase, double step) {
    switch (kind) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Wave::Saw:
            return 2.0 * phase - 1.0 - blep(phase, step);
        case Wave::Square: {
            double half = std::fmod(phase + 0.5, 1.0);
            return (phase < 0.5 ? 1.0 : -1.0) + blep(phase, step) - blep(half, step);
        }
    }
    return 0.0;
}

double clampHz(double hz, int rate) { return std::clamp(hz, 10.0, 0.45 * double(rate)); }

}  // namespace

size_t sampleCount(float seconds, int rate) {
    if (!(seconds > 0.0f) || rate <= 0) return 0;
    return size_t(std::lround(double(seconds) * double(rate)));
}

Samples tone(const Tone& t, int rate) {
    Samples out(sampleCount(t.seconds, rate));
    if (out.empty()) return out;
    double from = clampHz(t.fromHz, rate), to = clampHz(t.toHz, rate);
    // Per-sample pitch ratio of an exponential glide.
    double ratio = std::pow(to / from, 1.0 / double(out.size()));
    double hz = from, phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double pitch = hz;
        if (t.vibratoHz > 0.0f)
            pitch *= 1.0 + t.vibratoDepth * std::sin(kTwoPi * t.vibratoHz * double(i) / rate);
        double step = pitch / double(rate);
        out[i] = float(wave(t.wave, phase, step));
        phase += step;
        phase -= std::floor(phase);
        hz *= ratio;
    }
    return out;
}

Samples noise(float seconds, uint32_t seed, int rate) {
    Samples out(sampleCount(seconds, rate));
    uint32_t state = seed * 2654435761u + 0x9E3779B9u;
    if (state == 0) state = 1;  // xorshift would stay at 0
    for (float& s : out) {
        // xorshift32: fast, and the same on every platform.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        s = float(double(state) / 2147483647.5 - 1.0);
    }
    return out;
}

void shape(Samples& samples, const Envelope& e, int rate) {
    const size_t n = samples.size();
    const double attack = std::max(0.0, double(e.attack)) * rate;
    const double release = std::min(std::max(0.0, double(e.release)) * rate, double(n));
    const double decay = std::max(1e-4, double(e.decay)) * rate;
    const double sustain = std::clamp(double(e.sustain), 0.0, 1.0);
    // The fall after the attack, one multiplication a sample.
    const double fall = std::exp(-1.0 / decay);
    double fallen = 1.0;
    for (size_t i = 0; i < n; ++i) {
        double at = double(i);
        double level;
        if (at < attack) {
            level = at / attack;
        } else {
            level = sustain + (1.0 - sustain) * fallen;
            fallen *= fall;
        }
        double left = double(n - 1 - i);
        if (left < release) level *= left / release;
        samples[i] = float(samples[i] * level);
    }
}

void filter(Samples& samples, const Filter& f, int rate) {
    if (samples.empty()) return;
    const double from = clampHz(f.fromHz, rate), to = clampHz(f.toHz, rate);
    const double ratio = std::pow(to / from, 1.0 / double(samples.size()));
    const double k = 1.0 / std::max(0.05, double(f.q));
    // Trapezoidal state-variable filter: stable under a gliding cutoff.
    double hz = from, ic1 = 0.0, ic2 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
    constexpr size_t kRecompute = 16;  // samples between coefficient updates while gliding
    for (size_t i = 0; i < samples.size(); ++i) {
        if (i % kRecompute == 0) {
            double g = std::tan(std::numbers::pi * std::min(hz, 0.45 * rate) / rate);
            a1 = 1.0 / (1.0 + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        double v0 = samples[i];
        double v3 = v0 - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        // The band output is scaled by k so its centre passes at unit gain, whatever the q.
        double out = f.pass == Pass::Low ? v2 : f.pass == Pass::Band ? k * v1 : v0 - k * v1 - v2;
        samples[i] = float(out);
        hz *= ratio;
    }
}

void mix(Samples& into, const Samples& sound, size_t at, float gain) {
    if (into.size() < at + sound.size()) into.resize(at + sound.size(), 0.0f);
    float* out = into.data() + at;
    for (size_t i = 0; i < sound.size(); ++i) out[i] += sound[i] * gain;
}

void mixLooped(Samples& into, const Samples& sound, size_t at, float gain) {
    const size_t n = into.size();
    if (n == 0) return;
    size_t i = 0, j = at % n;
    while (i < sound.size()) {
        size_t run = std::min(sound.size() - i, n - j);
        for (size_t k = 0; k < run; ++k) into[j + k] += sound[i + k] * gain;
        i += run;
        j = 0;
    }
}

float peak(const Samples& samples) {
    float top = 0.0f;
    for (float s : samples) top = std::max(top, std::abs(s));
    return top;
}

void normalise(Samples& samples, float level) {
    float top = peak(samples);
    if (top <= 0.0f) return;
    float scale = level / top;
    for (float& s : samples) s *= scale;
}

void fadeEnds(Samples& samples, float seconds, int rate) {
    size_t n = std::min(sampleCount(seconds, rate), samples.size() / 2);
    if (n == 0) return;
    for (size_t i = 0; i < n; ++i) {
        float level = float(i) / float(n);
        samples[i] *= level;
        samples[samples.size() - 1 - i] *= level;
    }
}

}  // namespace engine::synth
