// The game loop's cost: whole battles in the headless build, and a frame of a crowded wave.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/core.h"
#include "game/core/idleHeroGameManager.h"
#include "game/core/sceneData.h"
#include "game/scene/gameSession.h"
#include "game/ui/UIController.h"

namespace {

namespace fs = std::filesystem;

struct benchGame {
    fs::path folder = fs::temp_directory_path() / ("spearwood_game_bench_" + std::to_string(getpid()));
    std::unique_ptr<game::gameSession> session;

    explicit benchGame(game::sceneData data) {
        engine::setLogLevel(engine::LogLevel::Warning);
        fs::remove_all(folder);
        session = std::make_unique<game::gameSession>(std::move(data), folder, 1);
    }
    ~benchGame() {
        session.reset();
        fs::remove_all(folder);
    }
    game::idleHeroGameManager& manager() { return *game::idleHeroGameManager::Instance; }
};

// Level 1-1 from the menu: the flight, three boars, the barrier struck, the result screen.
void BM_BattleFromMenuToResult(benchmark::State& state) {
    benchGame bench(*game::embeddedSceneData().data);
    engine::Scene& scene = bench.session->scene();
    double gameSeconds = 0.0;
    for (auto _ : state) {
        scene.callWired("backToMenuLevel");
        scene.callWired("startCurrGame");
        float began = scene.time().time();
        while (!bench.manager().uiController->resultMenu->activeSelf()) bench.session->tickFrame();
        gameSeconds += scene.time().time() - began;
    }
    state.counters["gameSecondsPerBattle"] = gameSeconds / double(state.iterations());
    // Flat over any number of battles: the pool reuses its animals.
    state.counters["sceneObjects"] = double(scene.objectCount());
    state.counters["fasterThanRealTime"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BattleFromMenuToResult)->Unit(benchmark::kMillisecond);

// One frame with 40 animals running to the barrier and the battle clock holding no timers.
void BM_FrameWithFortyAnimals(benchmark::State& state) {
    game::sceneData data = *game::embeddedSceneData().data;
    auto& wave = data.levelConfigs[0].subLevelConfigs[0];
    wave.enemyConfigs.assign(40, {game::ENEMY_TYPE::ELEPHANT, 0.0f, false});
    // Far enough that none reaches the barrier while the benchmark runs.
    data.spawnPoints = {{-6.0f, 0.0f, -5000.0f}, {0.0f, 0.0f, -5000.0f}, {6.0f, 0.0f, -5000.0f}};
    benchGame bench(std::move(data));
    bench.session->scene().callWired("startCurrGame");
    while (bench.manager().currMonsterList.size() < 40) bench.session->tickFrame();
    for (auto _ : state) bench.session->tickFrame();
}
BENCHMARK(BM_FrameWithFortyAnimals)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
