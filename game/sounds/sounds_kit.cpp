/*
 * Synthesises the game's instruments as buffers of samples at `kRate`. The struck ones start as
 * silence of the note's full length, addPartial and addNoise add their layers from sample 0, and
 * `finished` brings the sum to a common peak. Voices that need a whole sound filtered work on
 * `tone` or `noise` directly. Filtering comes before the envelope throughout, so the envelope
 * decides how a note starts and ends.
 */
#include "game/sounds/sounds_kit.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace game::soundKit {
namespace {

using namespace engine::synth;

// A tone with a percussive envelope, added into `into` at `level`.
void addPartial(Samples& into, Wave wave, float fromHz, float toHz, float seconds, float level,
                Envelope envelope) {
    // The limit is 9922.5 Hz, a little under half of `kRate`. A bell's top overtone, 8.93 times
    // its pitch, is left out from a pitch of about 1111 Hz up.
    if (fromHz >= 0.45f * float(kRate)) return;  // above what the rate can carry
    // A fading partial is cut where it has fallen 80 dB, far below the 16-bit floor; its own
    // release still ends it at 0. Quick overtones cost a fraction of the note this way.
    if (envelope.sustain <= 0.0f) {
        // An exponential fall is down to about 1/10000 after 9.2 decay times. For the marimba's
        // highest overtone this gives 0.002 + 0.015 * 9.2 + 0.03 = 0.17 seconds instead of the
        // default 0.6.
        float audible = envelope.attack + envelope.decay * 9.2f + envelope.release;
        if (audible < seconds) {
            // The shortened tone ends at the pitch the full glide would have reached by then;
            // otherwise it would glide faster. Halfway through a fall from 400 to 100 Hz that is
            // 400 * 0.25^0.5 = 200 Hz.
            toHz = fromHz * std::pow(toHz / fromHz, audible / seconds);
            seconds = audible;
        }
    }
    Samples part = tone({wave, fromHz, toHz, seconds}, kRate);
    shape(part, envelope, kRate);
    mix(into, part, 0, level);
}

// Sustain 0 lets addPartial cut the tail. The release shrinks for notes under 0.1 seconds, so that
// it never takes more than 30% of the note.
Envelope struck(float decay, float seconds) {
    return {0.002f, decay, 0.0f, std::min(0.03f, seconds * 0.3f)};
}

// Short noise through a band: the contact of a mallet, a palm or a blow.
void addNoise(Samples& into, float seconds, uint32_t seed, Filter band, float level,
              Envelope envelope) {
    Samples part = noise(seconds, seed, kRate);
    filter(part, band, kRate);
    shape(part, envelope, kRate);
    mix(into, part, 0, level);
}

// Because the sum is scaled here, the levels inside an instrument only set the balance between its
// layers.
Samples finished(Samples s) {
    normalise(s, 1.0f);
    return s;
}

}  // namespace

// Counts semitones from C and converts them relative to A4, number 69, at 440 Hz: "Bb2" is 11 - 1
// + 3 * 12 = 46, about 116.5 Hz. The letter may be in either case, a flat must be a small b, and
// only one octave digit is read. A missing octave means 4, and a first character outside A to G
// gives 440 Hz.
float hz(const char* note) {
    static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    int letter = std::toupper(static_cast<unsigned char>(note[0])) - 'A';
    if (letter < 0 || letter > 6) return 440.0f;
    int semitone = kSteps[letter];
    const char* p = note + 1;
    if (*p == '#') ++semitone, ++p;
    if (*p == 'b') --semitone, ++p;
    int octave = std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : 4;
    int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

size_t at(float seconds) {
    return sampleCount(seconds, kRate);
}

// The fundamental's decay is 90 / pitch, held between 0.12 seconds (from 750 Hz up) and 0.4 (from
// 225 Hz down); middle C gets about 0.34.
Samples marimba(float pitch, float seconds) {
    Samples s(at(seconds), 0.0f);
    // Lower bars ring longer, as on the instrument.
    float ring = std::clamp(90.0f / pitch, 0.12f, 0.4f);
    addPartial(s, Wave::Sine, pitch, pitch, seconds, 1.0f, struck(ring, seconds));
    addPartial(s, Wave::Sine, pitch * 3.93f, pitch * 3.93f, seconds, 0.22f, struck(0.05f, seconds));
    addPartial(s, Wave::Sine, pitch * 9.8f, pitch * 9.8f, seconds, 0.06f, struck(0.015f, seconds));
    addNoise(s, 0.012f, uint32_t(pitch), {Pass::Low, 3000.0f, 3000.0f, 0.707f}, 0.12f,
             {0.0005f, 0.003f, 0.0f, 0.004f});
    return finished(std::move(s));
}

// Each higher overtone fades sooner: at 0.6 seconds the decays are 0.21, 0.105, 0.07 and 0.0525.
Samples bell(float pitch, float seconds) {
    Samples s(at(seconds), 0.0f);
    const float ratios[4] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float levels[4] = {1.0f, 0.45f, 0.22f, 0.1f};
    for (int i = 0; i < 4; ++i)
        addPartial(s, Wave::Sine, pitch * ratios[i], pitch * ratios[i], seconds, levels[i],
                   struck(seconds * 0.35f / float(i + 1), seconds));
    return finished(std::move(s));
}

// The triangle an octave up dies to a tenth while the fundamental holds at 0.35, so the note
// begins bright and turns round. A sustain above 0 also keeps addPartial from shortening it.
Samples bass(float pitch, float seconds) {
    Samples s(at(seconds), 0.0f);
    Envelope pluck{0.006f, 0.18f, 0.35f, 0.06f};
    addPartial(s, Wave::Sine, pitch, pitch, seconds, 1.0f, pluck);
    Samples body = tone({Wave::Triangle, pitch * 2.0f, pitch * 2.0f, seconds}, kRate);
    filter(body, {Pass::Low, 600.0f, 300.0f, 0.707f}, kRate);
    shape(body, {0.004f, 0.08f, 0.1f, 0.06f}, kRate);
    mix(s, body, 0, 0.35f);
    return finished(std::move(s));
}

Samples drum(float fromHz, float toHz, float seconds) {
    Samples s(at(seconds), 0.0f);
    addPartial(s, Wave::Sine, fromHz, toHz, seconds, 1.0f, {0.002f, seconds * 0.3f, 0.0f, 0.05f});
    addNoise(s, 0.05f, 11, {Pass::Band, 900.0f, 500.0f, 0.8f}, 0.35f,
             {0.001f, 0.012f, 0.0f, 0.01f});
    return finished(std::move(s));
}

Samples handDrum(float pitch, float seconds) {
    Samples s(at(seconds), 0.0f);
    addPartial(s, Wave::Sine, pitch * 1.3f, pitch, seconds, 1.0f, struck(0.06f, seconds));
    addPartial(s, Wave::Sine, pitch * 2.3f, pitch * 2.1f, seconds, 0.25f, struck(0.025f, seconds));
    addNoise(s, 0.04f, 23, {Pass::Band, 2200.0f, 1800.0f, 1.2f}, 0.5f,
             {0.0005f, 0.01f, 0.0f, 0.01f});
    return finished(std::move(s));
}

// The envelope's times are shares of the stroke, so a longer stroke keeps the same swell and fade.
Samples shaker(uint32_t seed, float seconds) {
    Samples s = noise(seconds, seed, kRate);
    filter(s, {Pass::High, 5000.0f, 6000.0f, 0.9f}, kRate);
    shape(s, {seconds * 0.3f, seconds * 0.2f, 0.0f, seconds * 0.3f}, kRate);
    return finished(std::move(s));
}

Samples woodBlock(float pitch) {
    const float seconds = 0.09f;
    Samples s(at(seconds), 0.0f);
    addPartial(s, Wave::Sine, pitch, pitch, seconds, 1.0f, struck(0.025f, seconds));
    addPartial(s, Wave::Sine, pitch * 2.4f, pitch * 2.4f, seconds, 0.35f, struck(0.012f, seconds));
    return finished(std::move(s));
}

Samples horn(float pitch, float seconds) {
    // The braces select the chord overload; a bare pitch would call this function again without
    // end.
    return horn({pitch}, seconds);
}

Samples horn(std::initializer_list<float> pitches, float seconds) {
    Samples s(at(seconds), 0.0f);
    float lowest = 20000.0f;
    // Two slightly detuned reeds a note make it broad; the filter opens as the player blows
    // harder.
    for (float pitch : pitches) {
        lowest = std::min(lowest, pitch);
        // At 220 Hz the second reed sounds at 221.32 Hz, so the pair beats slowly, about 1.3 times
        // a second.
        for (float detune : {1.0f, 1.006f}) {
            Samples reed =
                tone({Wave::Saw, pitch * detune, pitch * detune, seconds, 5.0f, 0.006f}, kRate);
            mix(s, reed, 0, 0.5f);
        }
    }
    // The cutoff follows the lowest note, from 3 to 7 times its pitch, and one pass over the mixed
    // chord serves all its reeds.
    filter(s, {Pass::Low, lowest * 3.0f, lowest * 7.0f, 1.1f}, kRate);
    shape(s, {seconds * 0.18f, seconds * 0.5f, 0.75f, seconds * 0.25f}, kRate);
    return finished(std::move(s));
}

// The attack takes 45% of the length, so the noise swells to its loudest near the middle instead
// of striking at once.
Samples whoosh(float fromHz, float toHz, float seconds, uint32_t seed) {
    Samples s = noise(seconds, seed, kRate);
    filter(s, {Pass::Band, fromHz, toHz, 1.6f}, kRate);
    shape(s, {seconds * 0.45f, seconds * 0.2f, 0.0f, seconds * 0.3f}, kRate);
    return finished(std::move(s));
}

// The decay grows with the length, so addPartial's cut never applies here and the whole fall from
// 2.2 times the pitch is heard.
Samples thump(float pitch, float seconds, uint32_t seed) {
    Samples s(at(seconds), 0.0f);
    addPartial(s, Wave::Sine, pitch * 2.2f, pitch, seconds, 1.0f,
               {0.001f, seconds * 0.25f, 0.0f, 0.03f});
    addNoise(s, seconds * 0.4f, seed, {Pass::Low, 1400.0f, 400.0f, 0.707f}, 0.6f,
             {0.0005f, seconds * 0.08f, 0.0f, 0.02f});
    return finished(std::move(s));
}

Samples growl(float fromHz, float toHz, float seconds, float roughness) {
    Samples s = tone({Wave::Saw, fromHz, toHz, seconds, 23.0f, roughness}, kRate);
    // The mouth: a band over the buzz, closing a little as the voice falls, and the soft
    // palate that takes the buzz's edge off.
    filter(s, {Pass::Band, 900.0f, 600.0f, 1.4f}, kRate);
    filter(s, {Pass::Low, 2400.0f, 1500.0f, 0.707f}, kRate);
    // The octave below and the breath are mixed in after the mouth filters, which would thin them
    // out. The single envelope at the end makes all three layers swell and fade as one voice.
    Samples low = tone({Wave::Square, fromHz * 0.5f, toHz * 0.5f, seconds}, kRate);
    filter(low, {Pass::Low, 500.0f, 300.0f, 0.707f}, kRate);
    mix(s, low, 0, 0.3f);
    Samples breath = noise(seconds, uint32_t(fromHz), kRate);
    filter(breath, {Pass::Band, 1300.0f, 800.0f, 1.0f}, kRate);
    mix(s, breath, 0, 0.12f);
    shape(s, {0.015f, seconds * 0.6f, 0.25f, seconds * 0.3f}, kRate);
    return finished(std::move(s));
}

}  // namespace game::soundKit
