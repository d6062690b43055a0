// The effects: short, bright and soft at the edges, each mixed from the kit's instruments.
#include <cstdint>

#include "game/sounds/sound_recipes.h"

namespace game::soundKit {
namespace {

using namespace engine::synth;

// Adds a note at `seconds` into the effect.
void put(Samples& into, const Samples& note, float seconds, float level) {
    // Recipes pass in an empty buffer and never size it themselves. Times are absolute from the
    // effect's start, so the order of the calls does not set the order of the notes.
    mix(into, note, at(seconds), level);
}

Samples button() {
    Samples s;
    put(s, woodBlock(1450.0f), 0.0f, 0.7f);
    Samples pop = tone({Wave::Sine, 760.0f, 480.0f, 0.05f}, kRate);
    shape(pop, {0.001f, 0.015f, 0.0f, 0.01f}, kRate);
    put(s, pop, 0.0f, 0.5f);
    return s;
}

// The second, quieter layer enters 0.02 s after the first, so the two overlap.
Samples spearThrow() {
    Samples s;
    put(s, whoosh(500.0f, 2400.0f, 0.3f, 5), 0.0f, 1.0f);
    put(s, whoosh(250.0f, 800.0f, 0.26f, 6), 0.02f, 0.5f);
    return s;
}

// All three layers start at 0 and sum into one impact; the levels keep the thump in front of the
// drum and the crunch.
Samples hit() {
    Samples s;
    put(s, thump(68.0f, 0.24f, 9), 0.0f, 1.0f);
    put(s, handDrum(150.0f, 0.14f), 0.0f, 0.35f);
    Samples crunch = noise(0.03f, 10, kRate);
    filter(crunch, {Pass::Band, 2200.0f, 1500.0f, 1.5f}, kRate);
    shape(crunch, {0.0005f, 0.008f, 0.0f, 0.008f}, kRate);
    put(s, crunch, 0.0f, 0.25f);
    return s;
}

Samples animalHurt() {
    Samples s;
    put(s, growl(390.0f, 250.0f, 0.28f, 0.03f), 0.0f, 1.0f);
    return s;
}

// The thump enters half a second in, after the growl has begun.
Samples animalDeath() {
    Samples s;
    put(s, growl(300.0f, 105.0f, 0.7f, 0.05f), 0.0f, 1.0f);
    put(s, thump(52.0f, 0.35f, 12), 0.5f, 0.9f);
    return s;
}

// Two notes rising from B5 to E6, the second 0.07 s after the first.
Samples coin() {
    Samples s;
    put(s, bell(hz("B5"), 0.12f), 0.0f, 0.7f);
    put(s, bell(hz("E6"), 0.4f), 0.07f, 1.0f);
    return s;
}

Samples merge() {
    Samples s;
    put(s, marimba(hz("C5"), 0.5f), 0.0f, 0.5f);
    put(s, whoosh(400.0f, 3200.0f, 0.35f, 14), 0.0f, 0.22f);
    const char* notes[4] = {"C6", "E6", "G6", "C7"};
    // Starts run 0, 0.06, 0.12 and 0.18 s while levels climb 0.6, 0.67, 0.74 and 0.81, so the top
    // note is the strongest.
    for (int i = 0; i < 4; ++i)
        put(s, bell(hz(notes[i]), 0.45f), 0.06f * float(i), 0.6f + 0.07f * float(i));
    return s;
}

// C6 and C7 share the start at 0.09 s, so the bell colours the second marimba note an octave up.
Samples buy() {
    Samples s;
    put(s, marimba(hz("G5"), 0.3f), 0.0f, 0.8f);
    put(s, marimba(hz("C6"), 0.45f), 0.09f, 1.0f);
    put(s, bell(hz("C7"), 0.35f), 0.09f, 0.3f);
    return s;
}

// Everything sits on a 0.11 s grid: the run at 0, 0.11 and 0.22, the chord at 0.33, the closing
// bells at 0.55 and 0.66. Changing the run's spacing means moving the later times too.
Samples win() {
    Samples s;
    const char* run[3] = {"C5", "E5", "G5"};
    for (int i = 0; i < 3; ++i) put(s, marimba(hz(run[i]), 0.4f), 0.11f * float(i), 0.8f);
    put(s, marimba(hz("C6"), 0.7f), 0.33f, 1.0f);
    put(s, bell(hz("C6"), 0.8f), 0.33f, 0.4f);
    put(s, horn({hz("C4"), hz("E4"), hz("G4")}, 1.3f), 0.33f, 0.55f);
    put(s, drum(120.0f, 50.0f, 0.4f), 0.0f, 0.6f);
    put(s, drum(120.0f, 50.0f, 0.5f), 0.33f, 0.9f);
    put(s, bell(hz("G6"), 0.6f), 0.55f, 0.3f);
    put(s, bell(hz("C7"), 0.8f), 0.66f, 0.3f);
    return s;
}

// The horns start at 0, 0.38 and 0.76 s, and the last note follows at 1.14, three steps of 0.38.
// It continues the semitone fall to E3 and is built by hand.
Samples loss() {
    Samples s;
    const char* fall[3] = {"G3", "F#3", "F3"};
    for (int i = 0; i < 3; ++i) put(s, horn(hz(fall[i]), 0.36f), 0.38f * float(i), 0.7f);
    Samples last = tone({Wave::Saw, hz("E3"), hz("E3") * 0.97f, 1.0f, 4.5f, 0.012f}, kRate);
    filter(last, {Pass::Low, 700.0f, 350.0f, 1.0f}, kRate);
    shape(last, {0.06f, 0.5f, 0.5f, 0.45f}, kRate);
    put(s, last, 1.14f, 0.7f);
    put(s, drum(90.0f, 40.0f, 0.5f), 1.14f, 0.6f);
    return s;
}

Samples bossWarning() {
    Samples s;
    const float blasts[2][2] = {{0.0f, 0.55f}, {0.65f, 0.9f}};  // start, length
    for (const auto& blast : blasts) put(s, horn({hz("A2"), hz("E3")}, blast[1]), blast[0], 1.0f);
    // The first two beats coincide with the two blasts; the third falls inside the second blast.
    for (float beat : {0.0f, 0.65f, 0.82f}) put(s, drum(100.0f, 40.0f, 0.45f), beat, 0.8f);
    return s;
}

Samples fury() {
    Samples s;
    put(s, growl(120.0f, 380.0f, 0.8f, 0.04f), 0.0f, 0.55f);
    put(s, whoosh(300.0f, 4000.0f, 0.9f, 21), 0.0f, 0.45f);
    // The gaps shrink from 0.25 to 0.2, 0.15 and 0.1 s, so the beats speed up while their level
    // grows from 0.5 to 0.9. The bells follow at 0.75, just after the last beat.
    const float beats[5] = {0.0f, 0.25f, 0.45f, 0.6f, 0.7f};
    for (int i = 0; i < 5; ++i)
        put(s, drum(110.0f + 15.0f * float(i), 50.0f, 0.3f), beats[i], 0.5f + 0.1f * float(i));
    put(s, bell(hz("C6"), 0.5f), 0.75f, 0.4f);
    put(s, bell(hz("G6"), 0.5f), 0.75f, 0.3f);
    return s;
}

// The horn joins on the third and loudest beat, at 0.5 s; keep the two times equal.
Samples battleStart() {
    Samples s;
    const float beats[3][2] = {{0.0f, 0.7f}, {0.3f, 0.7f}, {0.5f, 1.0f}};  // time, level
    for (const auto& beat : beats) put(s, drum(130.0f, 50.0f, 0.45f), beat[0], beat[1]);
    put(s, horn({hz("C3"), hz("G3")}, 0.75f), 0.5f, 0.7f);
    return s;
}

// Levels inside a recipe set only the balance of its layers, since makeEffect scales the finished
// mix to `peak`.
struct recipe {
    Samples (*make)();
    float peak;  // loudness among the effects
};

// An id without a case falls through to the button's recipe, so a new sound needs its own case
// here.
recipe recipeOf(sound id) {
    switch (id) {
        case sound::button:
            return {button, 0.45f};
        case sound::spearThrow:
            return {spearThrow, 0.5f};
        case sound::hit:
            return {hit, 0.7f};
        case sound::animalHurt:
            return {animalHurt, 0.5f};
        case sound::animalDeath:
            return {animalDeath, 0.6f};
        case sound::coin:
            return {coin, 0.55f};
        case sound::merge:
            return {merge, 0.6f};
        case sound::buy:
            return {buy, 0.6f};
        case sound::win:
            return {win, 0.8f};
        case sound::loss:
            return {loss, 0.7f};
        case sound::bossWarning:
            return {bossWarning, 0.8f};
        case sound::fury:
            return {fury, 0.75f};
        case sound::battleStart:
            return {battleStart, 0.8f};
    }
    return {button, 0.45f};
}

}  // namespace

// Synthesises afresh on each call; soundBank keeps the resulting clip.
Samples makeEffect(sound id) {
    recipe r = recipeOf(id);
    Samples s = r.make();
    normalise(s, r.peak);
    // Every note starts and ends at 0 already; this guards the joins of the mix too.
    fadeEnds(s, 0.003f, kRate);
    return s;
}

}  // namespace game::soundKit
