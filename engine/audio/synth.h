#pragma once
// A small synthesiser for sounds made at start-up: oscillators, noise, envelopes, a filter and
// mixing, all on plain buffers of float samples (-1 to 1) at a rate the caller gives.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::synth {

using Samples = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

// A tone whose pitch glides exponentially from `fromHz` to `toHz` over its length, with an
// optional vibrato.
struct Tone {
    Wave wave = Wave::Sine;
    float fromHz = 440.0f;
    float toHz = 440.0f;
    float seconds = 0.2f;
    float vibratoHz = 0.0f;     // 0: none
    float vibratoDepth = 0.0f;  // share of the pitch it swings by, e.g. 0.01
};

// Rises from silence in `attack`, falls toward `sustain` with the time constant `decay`, and
// fades to silence over the last `release` seconds, so a shaped sound starts and ends at 0.
struct Envelope {
    float attack = 0.005f;  // seconds
    float decay = 0.1f;     // seconds
    float sustain = 0.0f;   // 0 to 1
    float release = 0.02f;  // seconds
};

enum class Pass { Low, High, Band };

// A resonant two-pole filter whose cutoff (or centre) glides from `fromHz` to `toHz`. The
// band pass lets its centre through at unit gain; a higher q narrows it.
struct Filter {
    Pass pass = Pass::Low;
    float fromHz = 1000.0f;
    float toHz = 1000.0f;
    float q = 0.707f;  // resonance; 0.707 is flat
};

// Number of samples in `seconds` at `rate`.
size_t sampleCount(float seconds, int rate);
// The tone, at full scale.
Samples tone(const Tone& tone, int rate);
// White noise from a seed, so the same sound comes out every time.
Samples noise(float seconds, uint32_t seed, int rate);
// Multiplies `samples` by the envelope.
void shape(Samples& samples, const Envelope& envelope, int rate);
// Filters `samples` in place.
void filter(Samples& samples, const Filter& filter, int rate);
// Adds `sound` times `gain` into `into` from sample `at`, growing `into` to fit.
void mix(Samples& into, const Samples& sound, size_t at, float gain);
// Adds `sound` times `gain` into the loop `into` from sample `at`, wrapping past its end to
// its start, so notes ring on over the seam of a looping tune.
void mixLooped(Samples& into, const Samples& sound, size_t at, float gain);
// Largest magnitude.
float peak(const Samples& samples);
// Scales `samples` so their peak is `level` (silence stays silent).
void normalise(Samples& samples, float level);
// Fades the first and last `seconds` in and out, so the ends never click.
void fadeEnds(Samples& samples, float seconds, int rate);

}  // namespace engine::synth
