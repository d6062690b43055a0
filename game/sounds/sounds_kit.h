#pragma once
// Shared by the sound recipes: the game's sample rate, note names and the instruments the
// tune and the effects are played on. Every instrument returns one note, shaped so that it
// starts and ends in silence, at a peak near 1; the recipes mix them at their own levels.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "engine/audio/synth.h"

namespace game::soundKit {

using engine::synth::Samples;

inline constexpr int kRate = 22050;  // samples a second, every clip of the game

// The pitch of a note name: "C4" is middle C, "F#3", "Bb2".
float hz(const char* note);
// Sample index of a time.
size_t at(float seconds);

// A struck wooden bar: a warm fundamental with the bright, quick overtones of a mallet.
Samples marimba(float pitch, float seconds = 0.6f);
// A small metal bar: inharmonic overtones that ring, for coins and sparkles.
Samples bell(float pitch, float seconds = 0.6f);
// A round plucked bass.
Samples bass(float pitch, float seconds = 0.4f);
// A big skin drum: a pitch that falls from `fromHz` to `toHz` and a soft slap.
Samples drum(float fromHz, float toHz, float seconds = 0.4f);
// A hand drum's tone, higher and shorter.
Samples handDrum(float pitch, float seconds = 0.18f);
// One stroke of a seed shaker.
Samples shaker(uint32_t seed, float seconds = 0.07f);
// A hollow wooden click.
Samples woodBlock(float pitch);
// Brass-like horns that swell and hold, with a slow vibrato: one note, or a chord blown
// together (one filter and envelope for all of it).
Samples horn(float pitch, float seconds);
Samples horn(std::initializer_list<float> pitches, float seconds);
// Air rushing past: noise through a band that glides from `fromHz` to `toHz`.
Samples whoosh(float fromHz, float toHz, float seconds, uint32_t seed);
// A dull blow: a short, low thump with a burst of muffled noise.
Samples thump(float pitch, float seconds, uint32_t seed);
// A throaty animal voice: a buzzing tone through a mouth-like band, gliding in pitch.
Samples growl(float fromHz, float toHz, float seconds, float roughness);

}  // namespace game::soundKit
