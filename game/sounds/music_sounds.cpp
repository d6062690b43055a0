// The background tune: a light, cheerful loop of marimba, skin drums, a shaker and a plucked
// bass, 16 bars at 128 beats a minute. Eight bars carry a tune over the drums, the other eight
// answer it over a wood-block clave, so the 30 s loop does not tire. Each distinct note is
// played once and copied to its places; notes that ring over the end wrap to the start, so the
// loop has no seam.
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/sounds/sound_recipes.h"

namespace game::soundKit {
namespace {

using namespace engine::synth;

constexpr int kBars = 16;
constexpr int kSteps = 16;                                       // sixteenths a bar
constexpr double kStep = kTuneSeconds / double(kBars * kSteps);  // seconds a sixteenth
constexpr double kSwing = 0.08;  // share of a sixteenth the off-beat ones come late

struct chord {
    const char* root;  // the bass's notes
    const char* fifth;
    const char* tones[3];  // the plucked pattern's notes
};

const chord kC{"C2", "G2", {"C4", "E4", "G4"}};
const chord kF{"F2", "C3", {"F4", "A4", "C5"}};
const chord kG{"G2", "D3", {"B3", "D4", "G4"}};
const chord kAm{"A2", "E3", {"A3", "C4", "E4"}};
const chord* const kChords[kBars] = {&kC,  &kF, &kC, &kG, &kC,  &kF, &kG, &kC,
                                     &kAm, &kF, &kC, &kG, &kAm, &kF, &kG, &kG};

// The tune, an eighth a word ("." rests). Bars 1-8 call, bars 9-16 answer.
const char* const kMelody[kBars] = {
    "E5 . G5 . A5 G5 E5 .",  "F5 . A5 . C6 A5 F5 .", "E5 G5 . E5 D5 . C5 .", "D5 . G5 . B4 . D5 .",
    "E5 . G5 . A5 G5 E5 G5", "A5 . C6 . A5 G5 F5 .", "G5 . D5 . G5 A5 B5 .", "C6 . G5 . E5 . C5 .",
    "A5 . . C6 . A5 G5 E5",  "F5 . . A5 . G5 F5 C5", "E5 . . G5 . E5 D5 C5", "D5 . G4 . B4 . D5 .",
    "A5 . . C6 . A5 G5 E5",  "F5 . A5 . C6 . A5 .",  "G5 . B5 . D6 . B5 .",  "G5 . . . D5 . B4 .",
};

bool answering(int bar) {
    return bar >= kBars / 2;
}

// Start of sixteenth `step` of `bar`, the off-beat ones swung a little late.
size_t stepAt(int bar, int step) {
    double t = double(bar * kSteps + step) * kStep;
    if (step % 2 == 1) t += kSwing * kStep;
    return at(float(t));
}

// Each distinct note of one instrument made once: the tune plays a handful of pitches
// hundreds of times.
class notes {
public:
    using maker = Samples (*)(float pitch, float seconds);
    explicit notes(maker make) : make_(make) {}
    const Samples& get(const std::string& name, float seconds) {
        auto key = std::make_pair(name, seconds);
        auto found = made_.find(key);
        if (found != made_.end()) return found->second;
        return made_.emplace(key, make_(hz(name.c_str()), seconds)).first->second;
    }

private:
    maker make_ = nullptr;
    std::map<std::pair<std::string, float>, Samples> made_;
};

}  // namespace

// The players: pitched instruments by note, the percussion made once.
struct tuneMaker::band {
    notes marimbas{marimba};
    notes basses{bass};
    Samples kick = drum(125.0f, 48.0f, 0.38f);
    Samples low = handDrum(190.0f);
    Samples high = handDrum(290.0f, 0.12f);
    Samples strokes[2] = {shaker(31), shaker(32)};
    Samples block = woodBlock(1250.0f);
};

namespace {

using band = tuneMaker::band;

// A small fixed sequence of levels, so the shaker breathes the same way every run.
float wobble(int n) {
    return 0.85f + 0.15f * float((n * 7919) % 13) / 12.0f;
}

void addMelody(Samples& loop, band& b, int bar) {
    std::string_view words = kMelody[bar];  // notes and rests, a space apart
    for (int eighth = 0; eighth < 8; ++eighth) {
        size_t begin = words.find_first_not_of(' ');
        if (begin == std::string_view::npos) break;
        words.remove_prefix(begin);
        std::string word(words.substr(0, words.find(' ')));
        words.remove_prefix(word.size());
        if (word == ".") continue;
        float level = eighth % 2 == 0 ? 0.5f : 0.42f;
        mixLooped(loop, b.marimbas.get(word, 0.6f), stepAt(bar, eighth * 2), level);
    }
}

void addPlucks(Samples& loop, band& b, int bar) {
    static const int kCall[8] = {0, 1, 2, 1, 0, 1, 2, 1};
    static const int kAnswer[8] = {0, 2, 1, 2, 0, 2, 1, 2};
    const int* order = answering(bar) ? kAnswer : kCall;
    for (int eighth = 0; eighth < 8; ++eighth) {
        const char* note = kChords[bar]->tones[order[eighth]];
        float level = eighth % 2 == 0 ? 0.3f : 0.22f;
        mixLooped(loop, b.marimbas.get(note, 0.45f), stepAt(bar, eighth * 2), level);
    }
}

void addBass(Samples& loop, band& b, int bar) {
    struct hit {
        int eighth;
        bool fifth;
        float seconds;
    };
    static const std::vector<hit> kCall = {
        {0, false, 0.4f}, {3, true, 0.25f}, {4, false, 0.25f}, {6, true, 0.25f}};
    static const std::vector<hit> kAnswer = {
        {0, false, 0.4f}, {2, false, 0.25f}, {4, true, 0.25f}, {6, false, 0.25f}, {7, true, 0.2f}};
    const chord& c = *kChords[bar];
    for (const hit& h : answering(bar) ? kAnswer : kCall) {
        const char* note = h.fifth ? c.fifth : c.root;
        float level = h.eighth == 0 ? 0.6f : 0.45f;
        mixLooped(loop, b.basses.get(note, h.seconds), stepAt(bar, h.eighth * 2), level);
    }
}

void addDrums(Samples& loop, const band& b, int bar) {
    std::vector<int> kicks = answering(bar) ? std::vector<int>{0, 10} : std::vector<int>{0, 8};
    if (!answering(bar) && bar % 2 == 1) kicks.push_back(14);
    for (int step : kicks) mixLooped(loop, b.kick, stepAt(bar, step), 0.8f);
    for (int step : {4, 12}) mixLooped(loop, b.low, stepAt(bar, step), 0.42f);
    for (int step : {7, 15}) mixLooped(loop, b.high, stepAt(bar, step), 0.18f);
    // The last bar of each half rolls into the next.
    if (bar % 8 == 7)
        for (int step : {9, 11, 13, 14, 15})
            mixLooped(loop, step < 13 ? b.high : b.low, stepAt(bar, step), 0.3f);
}

void addShaker(Samples& loop, const band& b, int bar) {
    for (int step = 0; step < kSteps; ++step) {
        float level = (step % 4 == 2 ? 0.16f : 0.09f) * wobble(bar * kSteps + step);
        mixLooped(loop, b.strokes[step % 2], stepAt(bar, step), level);
    }
}

void addClave(Samples& loop, const band& b, int bar) {
    if (!answering(bar)) return;
    // Three strokes, then two: the clave's two-bar figure.
    static const std::vector<int> kThree = {0, 6, 12}, kTwo = {4, 8};
    for (int step : bar % 2 == 0 ? kThree : kTwo)
        mixLooped(loop, b.block, stepAt(bar, step), 0.28f);
}

}  // namespace

tuneMaker::tuneMaker() : players_(std::make_unique<band>()), loop_(at(kTuneSeconds), 0.0f) {}

tuneMaker::~tuneMaker() = default;

bool tuneMaker::addBar() {
    if (bar_ >= kBars) return false;
    addDrums(loop_, *players_, bar_);
    addShaker(loop_, *players_, bar_);
    addClave(loop_, *players_, bar_);
    addBass(loop_, *players_, bar_);
    addPlucks(loop_, *players_, bar_);
    addMelody(loop_, *players_, bar_);
    ++bar_;
    return bar_ < kBars;
}

Samples tuneMaker::finish() {
    while (addBar()) {
    }
    normalise(loop_, 0.85f);
    return std::move(loop_);
}

Samples makeTune() {
    return tuneMaker().finish();
}

}  // namespace game::soundKit
