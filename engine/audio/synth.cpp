#include "engine/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine::synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// One turn of a sine, looked up and interpolated: the library's sin is most of the cost of
// a start-up's worth of tones, and the table's error (under 1e-6) is far below 16 bits.
constexpr int kSineSize = 4096;

const std::array<float, kSineSize + 1>& sineTable() {
    static const std::array<float, kSineSize + 1> table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i) t[size_t(i)] = float(std::sin(kTwoPi * i / kSineSize));
        return t;
    }();
    return table;
}

// sin(2 pi phase) for a phase from 0 to 1.
double sineAt(const std::array<float, kSineSize + 1>& table, double phase) {
    double x = phase * kSineSize;
    int i = std::min(int(x), kSineSize - 1);
    double f = x - double(i);
    return table[size_t(i)] + (table[size_t(i) + 1] - table[size_t(i)]) * f;
}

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

template <Wave kind>
double wave(const std::array<float, kSineSize + 1>& table, double phase, double step) {
    if constexpr (kind == Wave::Sine) return sineAt(table, phase);
    if constexpr (kind == Wave::Triangle) return 1.0 - 4.0 * std::abs(phase - 0.5);
    if constexpr (kind == Wave::Saw) return 2.0 * phase - 1.0 - blep(phase, step);
    if constexpr (kind == Wave::Square) {
        double half = phase < 0.5 ? phase + 0.5 : phase - 0.5;
        return (phase < 0.5 ? 1.0 : -1.0) + blep(phase, step) - blep(half, step);
    }
    return 0.0;
}

// One loop per wave, so the per-sample work has no branch on the kind.
template <Wave kind>
void oscillate(const Tone& t, Samples& out, double from, double ratio, int rate) {
    const auto& table = sineTable();
    const double perSample = 1.0 / double(rate);
    const double vibratoStep = double(t.vibratoHz) * perSample;
    const bool vibrate = t.vibratoHz > 0.0f && t.vibratoDepth != 0.0f;
    double hz = from, phase = 0.0, vibrato = 0.0;
    for (float& sample : out) {
        double pitch = hz;
        if (vibrate) {
            pitch *= 1.0 + t.vibratoDepth * sineAt(table, vibrato);
            vibrato += vibratoStep;
            if (vibrato >= 1.0) vibrato -= 1.0;
        }
        double step = pitch * perSample;  // under half a turn: the pitch is clamped
        sample = float(wave<kind>(table, phase, step));
        phase += step;
        if (phase >= 1.0) phase -= 1.0;
        hz *= ratio;
    }
}

double clampHz(double hz, int rate) {
    return std::clamp(hz, 10.0, 0.45 * double(rate));
}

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
    switch (t.wave) {
        case Wave::Sine:
            oscillate<Wave::Sine>(t, out, from, ratio, rate);
            break;
        case Wave::Triangle:
            oscillate<Wave::Triangle>(t, out, from, ratio, rate);
            break;
        case Wave::Square:
            oscillate<Wave::Square>(t, out, from, ratio, rate);
            break;
        case Wave::Saw:
            oscillate<Wave::Saw>(t, out, from, ratio, rate);
            break;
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
    if (n == 0) return;
    const size_t attack = std::min(n, sampleCount(e.attack, rate));
    const size_t release = std::min(n, sampleCount(e.release, rate));
    const double sustain = std::clamp(double(e.sustain), 0.0, 1.0);
    // The fall after the attack, one multiplication a sample.
    const double fall = std::exp(-1.0 / (std::max(1e-4, double(e.decay)) * rate));
    for (size_t i = 0; i < attack; ++i) samples[i] *= float(double(i) / double(attack));
    double fallen = 1.0;
    for (size_t i = attack; i < n; ++i) {
        samples[i] *= float(sustain + (1.0 - sustain) * fallen);
        fallen *= fall;
    }
    // The release runs down to exactly 0 at the last sample.
    for (size_t k = 0; k < release; ++k) samples[n - 1 - k] *= float(double(k) / double(release));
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
    for (float s : samples) {
        float magnitude = std::abs(s);
        top = magnitude > top ? magnitude : top;
    }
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
