// Start-up cost of the synthesised sounds: the tune, each effect and the whole bank (made a
// piece a frame in the game; longestPieceMs is the most one frame pays), with the memory
// their clips take as counters.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "game/sounds/sound_recipes.h"
#include "game/sounds/sounds.h"

namespace {

void BM_SynthesiseTune(benchmark::State& state) {
    size_t samples = 0;
    for (auto _ : state) {
        game::soundKit::Samples tune = game::soundKit::makeTune();
        samples = tune.size();
        benchmark::DoNotOptimize(tune.data());
    }
    state.counters["clipKiB"] = double(samples * sizeof(int16_t)) / 1024.0;
}
BENCHMARK(BM_SynthesiseTune)->Unit(benchmark::kMillisecond);

void BM_SynthesiseEffect(benchmark::State& state) {
    auto id = game::sound(state.range(0));
    size_t samples = 0;
    for (auto _ : state) {
        game::soundKit::Samples effect = game::soundKit::makeEffect(id);
        samples = effect.size();
        benchmark::DoNotOptimize(effect.data());
    }
    state.SetLabel(std::string(game::soundName(id)));
    state.counters["clipKiB"] = double(samples * sizeof(int16_t)) / 1024.0;
}
BENCHMARK(BM_SynthesiseEffect)
    ->DenseRange(0, int(game::kSoundCount) - 1)
    ->Unit(benchmark::kMillisecond);

void BM_SynthesiseBank(benchmark::State& state) {
    engine::setLogLevel(engine::LogLevel::Warning);
    size_t bytes = 0;
    double longest = 1e9;  // the least disturbed run's longest piece
    for (auto _ : state) {
        game::soundBank bank = game::makeSounds();
        bytes = bank.bytes();
        longest = std::min(longest, bank.longestPiece());
        benchmark::DoNotOptimize(bank.music().get());
    }
    state.counters["bankKiB"] = double(bytes) / 1024.0;
    state.counters["longestPieceMs"] = longest;
}
BENCHMARK(BM_SynthesiseBank)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
