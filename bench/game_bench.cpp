// The game loop's cost: whole battles in the headless build, and a frame of a crowded wave.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "engine/core/core.h"
#include "game/core/gameSaveData.h"
#include "game/core/idleHeroGameManager.h"
#include "game/core/sceneData.h"
#include "game/scene/gameSession.h"
#include "game/ui/UIController.h"

// Every allocation of the program is counted, so a benchmark can say how many its frames made.
namespace {
std::atomic<long> allocations{0};
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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

// A frame of the game's logic at full load: all 15 areas hold level-5 groups (75 hunters of
// the three throwing kinds), 40 animals stand in the field, and the player taps the moment the
// meter has reloaded, so some 200 spears and arrows fly or stick at any time. The animals are
// made too tough to die and too slow to reach the wall, so the load holds.
void BM_FullLoadFrame(benchmark::State& state) {
    game::sceneData data = *game::embeddedSceneData().data;
    auto& wave = data.levelConfigs[0].subLevelConfigs[0];
    wave.enemyConfigs.assign(40, {game::ENEMY_TYPE::ELEPHANT, 0.0f, false});
    wave.bossEnemyConfigs.clear();
    auto& elephant = data.animals[size_t(game::ENEMY_TYPE::ELEPHANT)];
    elephant.startHealth = 1e12f;
    elephant.speed = 0.1f;
    data.spawnPoints = {{-6.0f, 0.0f, -40.0f}, {0.0f, 0.0f, -40.0f}, {6.0f, 0.0f, -40.0f}};
    benchGame bench(data);
    {
        game::gameSaveStatus& saved = bench.manager().gameStutasData->gameData;
        saved.unlockedAreaNum = 15;
        saved.heroAreaList.clear();
        for (int area = 0; area < 15; ++area) saved.heroAreaList.push_back({area, area % 3, 5});
        bench.session->scene().applicationPause(true);  // saved: the next start loads this board
    }
    bench.session.reset();  // the old manager first: the new one registers only if none is set
    bench.session = std::make_unique<game::gameSession>(data, bench.folder, 1);
    engine::Scene& scene = bench.session->scene();
    game::idleHeroGameManager& m = bench.manager();
    scene.callWired("startCurrGame");
    auto tapWhenReady = [&] {
        if (m.isCameraToFightPos && !m.isReloading) m.getPowerMultiNumShot();
        bench.session->tickFrame();
    };
    while (m.currMonsterList.size() < 40) bench.session->tickFrame();
    for (int i = 0; i < 60 * 20; ++i) tapWhenReady();  // the volleys reach their steady state
    long before = allocations.load();
    size_t projectiles = 0;
    for (auto _ : state) {
        tapWhenReady();
        projectiles += m.spearList.size();
    }
    double frames = double(state.iterations());
    state.counters["hunters"] = double(m.currHeroList.size());
    state.counters["animals"] = double(m.currMonsterList.size());
    state.counters["projectiles"] = double(projectiles) / frames;
    state.counters["allocationsPerFrame"] = double(allocations.load() - before) / frames;
}
BENCHMARK(BM_FullLoadFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
