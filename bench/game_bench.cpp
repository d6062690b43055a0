// The game loop's cost: whole battles in the headless build, and a frame of a crowded wave.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/pool/pool.h"
#include "engine/render/render.h"
#include "game/actors/aimPointController.h"
#include "game/actors/heroController.h"
#include "game/actors/idleHuntMonsterController.h"
#include "game/ads/AdsManager.h"
#include "game/core/gameSaveData.h"
#include "game/core/idleHeroGameManager.h"
#include "game/core/sceneData.h"
#include "game/scene/gameSession.h"
#include "game/scene/looks/looks.h"
#include "game/ui/UIController.h"
#include "tests/support/allocation_count.h"

namespace {

namespace fs = std::filesystem;

struct benchGame {
    fs::path folder =
        fs::temp_directory_path() / ("spearwood_game_bench_" + std::to_string(getpid()));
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
    // A frame as every app loop runs it, drawing aside: the game's tick, then the sound step
    // (which lets ended voices go).
    void frame() {
        session->tickFrame();
        engine::stepAudio(session->scene());
    }
};

// Level 1-1 from the menu: the flight, three boars, the barrier struck, the result screen.
void BM_BattleFromMenuToResult(benchmark::State& state) {
    benchGame bench(*game::embeddedSceneData().data);
    engine::Scene& scene = bench.session->scene();
    // An interstitial would stop the clock until a player closed it, and the loop would wait
    // for ever; the battles are what is measured.
    game::AdsManager::Instance(scene).SetTime(1e30f);  // the last ad "shown" far ahead
    auto battle = [&] {
        scene.callWired("backToMenuLevel");
        scene.callWired("startCurrGame");
        float began = scene.time().time();
        while (!bench.manager().uiController->resultMenu->activeSelf()) bench.frame();
        return scene.time().time() - began;
    };
    battle();  // the first fills the pools and the interface's texts
    long before = support::allocationCount();
    double gameSeconds = 0.0;
    for (auto _ : state) gameSeconds += battle();
    state.counters["allocationsPerBattle"] =
        double(support::allocationCount() - before) / double(state.iterations());
    state.counters["gameSecondsPerBattle"] = gameSeconds / double(state.iterations());
    // Flat over any number of battles: the pool reuses its animals.
    state.counters["sceneObjects"] = double(scene.objectCount());
    state.counters["fasterThanRealTime"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
// Fixed counts of battles, so instruction counts of two builds compare: the difference between
// the two counts over 10 battles is one battle's.
BENCHMARK(BM_BattleFromMenuToResult)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BattleFromMenuToResult)->Unit(benchmark::kMillisecond)->Iterations(12);

// One frame with 40 or 200 animals running to the barrier and the battle clock holding no
// timers: the cost of each animal more.
void BM_FrameWithAnimals(benchmark::State& state) {
    const size_t animals = size_t(state.range(0));
    game::sceneData data = *game::embeddedSceneData().data;
    auto& wave = data.levelConfigs[0].subLevelConfigs[0];
    wave.enemyConfigs.assign(animals, {game::ENEMY_TYPE::ELEPHANT, 0.0f, false});
    // Far enough that none reaches the barrier while the benchmark runs.
    data.spawnPoints = {{-6.0f, 0.0f, -5000.0f}, {0.0f, 0.0f, -5000.0f}, {6.0f, 0.0f, -5000.0f}};
    benchGame bench(std::move(data));
    bench.session->scene().callWired("startCurrGame");
    while (bench.manager().currMonsterList.size() < animals) bench.frame();
    for (auto _ : state) bench.frame();
}
BENCHMARK(BM_FrameWithAnimals)->ArgName("animals")->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

// The fixed cost of a frame: a level 1-1 battle whose one boar is not due for days, so nothing
// but the board, the interface and the clocks has anything to do.
void BM_IdleBattleFrame(benchmark::State& state) {
    game::sceneData data = *game::embeddedSceneData().data;
    auto& wave = data.levelConfigs[0].subLevelConfigs[0];
    wave.enemyConfigs.assign(1, {game::ENEMY_TYPE::BOAR, 1e6f, false});
    wave.bossEnemyConfigs.clear();
    benchGame bench(std::move(data));
    bench.session->scene().callWired("startCurrGame");
    for (int i = 0; i < 60 * 20; ++i) bench.frame();  // the flight over, the sounds all made
    long before = support::allocationCount();
    for (auto _ : state) bench.frame();
    state.counters["allocationsPerFrame"] =
        double(support::allocationCount() - before) / double(state.iterations());
}
// Fixed counts of frames, for the same reason: the difference over 60,000 frames is one frame's.
BENCHMARK(BM_IdleBattleFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK(BM_IdleBattleFrame)->Unit(benchmark::kMicrosecond)->Iterations(80000);

// A frame of the game's logic at full load: all 15 areas hold level-5 groups (75 hunters of
// the three throwing kinds), 40 animals stand in the field, and the player taps the moment the
// meter has reloaded, so some 200 spears and arrows fly or stick at any time. The animals are
// made too tough to die and run on the spot, so the load holds: after five minutes of battle
// every pool has grown to what this load needs, and the frames measured after that are the
// steady ones (animals that crept on would change the mix of hits, and so the pools, for
// as long as they walked). With the argument 1 the leader takes part as well: its marker
// stays on an elephant's head with fury held on (the army's too), so the marker throws whenever the last throw
// is done, and the arc is drawn every step; with 0 the marker is put away and the leader
// stands idle, as the battle was before it had a leader to steer.
void BM_FullLoadFrame(benchmark::State& state) {
    const bool leaderAiming = state.range(0) == 1;
    game::sceneData data = *game::embeddedSceneData().data;
    auto& wave = data.levelConfigs[0].subLevelConfigs[0];
    wave.enemyConfigs.assign(40, {game::ENEMY_TYPE::ELEPHANT, 0.0f, false});
    wave.bossEnemyConfigs.clear();
    auto& elephant = data.animals[size_t(game::ENEMY_TYPE::ELEPHANT)];
    elephant.startHealth = 1e12f;
    elephant.speed = 0.0f;
    data.spawnPoints = {{-6.0f, 0.0f, -40.0f}, {0.0f, 0.0f, -40.0f}, {6.0f, 0.0f, -40.0f}};
    // Three wolves hunt the leader the whole time: they run in, bite, flee when hit and come
    // again, but neither side can end the battle.
    wave.chaseEnemyConfigs.assign(3, {game::ENEMY_TYPE::WOLF, 0.5f, false});
    auto& wolf = *data.chaseAnimals[size_t(game::ENEMY_TYPE::WOLF)];
    wolf.attrib.MaxLife = 1e12f;
    wolf.attrib.atk = 0.0f;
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
        if (leaderAiming) {
            m.isFuryStart = true;
            m.currentFuryValue = m.baseFuryMaxValue;
        }
        bench.frame();
    };
    while (m.currMonsterList.size() < 40 || m.currChaseMonsterList.size() < 3) bench.frame();
    auto& aim = *m.uiController->aimIcon->getComponent<game::aimPointController>();
    if (leaderAiming) {
        m.furyDurationTime = 1e9f;  // it never runs out while the benchmark runs
        m.currentFuryValue = m.baseFuryMaxValue;
        m.allHuntsFuryStart();
        engine::Vec3 head =
            m.currMonsterList.front()->transform().position() + engine::Vec3(0.0f, 2.2f, 1.5f);
        engine::Vec3 p = engine::Camera::main(scene)->worldToScreenPoint(head);
        aim.moveMarkerTo({p.x, p.y});
    } else {
        aim.gameObject().setActive(false);
    }
    for (int i = 0; i < 60 * 60 * 5; ++i) tapWhenReady();  // the volleys reach their steady state
    // The load still meets a new peak of spears now and then; as a game warms its pools ahead
    // of a battle, each gets a quarter more than five minutes of this load have needed.
    auto& pool = scene.system<engine::Pool>();
    for (const engine::Template* kind : pool.templates())
        pool.reserve(*kind, pool.instanceCount(*kind) * 5 / 4);
    long before = support::allocationCount();
    size_t projectiles = 0;
    for (auto _ : state) {
        tapWhenReady();
        projectiles += m.spearList.size();
    }
    long made = support::allocationCount() - before;  // before the counters below allocate their own
    double frames = double(state.iterations());
    state.counters["hunters"] = double(m.currHeroList.size());
    state.counters["animals"] = double(m.currMonsterList.size());
    state.counters["chasers"] = double(m.currChaseMonsterList.size());
    state.counters["colliders"] = double(scene.system<engine::Physics>().colliderCount());
    state.counters["projectiles"] = double(projectiles) / frames;
    state.counters["allocationsPerFrame"] = double(made) / frames;
    if (leaderAiming) state.counters["markerOnAnimal"] = m.currHero->hitPart ? 1.0 : 0.0;
}
// A fixed count of frames, so every build measures the same stretch of the same battle.
BENCHMARK(BM_FullLoadFrame)->ArgName("leaderAimingInFury")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// The game's start: the scene built from its data, the save read, the board and the first
// frame (the templates are registered; their instances are made when first spawned).
void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) benchGame bench(*game::embeddedSceneData().data);
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// Dressing one of every figure and effect: the first time makes and shares their meshes, later
// ones only assemble the objects. Both happen when a template's first instances are made.
void dressEverything(engine::Scene& scene) {
    for (int type = 0; type < 13; ++type)
        game::dressAnimal(scene.create("animal"), game::ENEMY_TYPE(type));
    for (int kind = 0; kind < 4; ++kind)
        for (int level = 1; level <= 5; ++level)
            game::dressHunter(scene.create("hunter"), game::HERO_TYPE(kind), level);
    game::dressLeader(scene.create("leader"));
    game::dressSpear(scene.create("spear"));
    game::dressArrow(scene.create("arrow"));
    game::dressCoinBurst(scene.create("coins"));
    game::dressBossCrownEffect(scene.create("crown"));
    game::dressUpdateEffect(scene.create("update"));
    game::dressNewAreaEffect(scene.create("newArea"));
}

void BM_DressEveryFigureFirstTime(benchmark::State& state) {
    for (auto _ : state) {
        engine::Scene scene;
        scene.build();
        dressEverything(scene);
    }
}
BENCHMARK(BM_DressEveryFigureFirstTime)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DressEveryFigureAgain(benchmark::State& state) {
    for (auto _ : state) {
        engine::Scene scene;
        scene.build();
        dressEverything(scene);
    }
}
BENCHMARK(BM_DressEveryFigureAgain)->Unit(benchmark::kMillisecond);

// One frame of posing a full battle's figures: 75 hunters and 40 animals, driven from outside.
void BM_PoseAFullBattle(benchmark::State& state) {
    engine::Scene scene;
    scene.build();
    std::vector<game::figurePoser*> posers;
    for (int i = 0; i < 75; ++i)
        posers.push_back(
            game::dressHunter(scene.create("hunter"), game::HERO_TYPE(i % 4), 5).poser);
    for (int i = 0; i < 40; ++i)
        posers.push_back(game::dressAnimal(scene.create("animal"), game::ENEMY_TYPE(i % 13)).poser);
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        for (size_t i = 0; i < posers.size(); ++i)
            posers[i]->setPose(i < 75 ? game::poseKind::Throw : game::poseKind::Run, t, 0.4f);
    }
}
BENCHMARK(BM_PoseAFullBattle)->Unit(benchmark::kMicrosecond);

// Gathering what a full battle's figures draw: the CPU's share of a frame before the GPU's.
void BM_CollectAFullBattleFrame(benchmark::State& state) {
    engine::Scene scene;
    scene.build();
    engine::GameObject& camera = scene.create("camera");
    camera.transform().setPosition({0, 14, 52});
    camera.transform().setEulerAngles({28, 180, 0});
    game::dressCamera(camera);
    for (int i = 0; i < 75; ++i) {
        engine::GameObject& h = scene.create("hunter");
        h.transform().setPosition({float(i % 15 - 7), 0, 38.0f + float(i / 15)});
        game::dressHunter(h, game::HERO_TYPE(i % 4), 5);
    }
    for (int i = 0; i < 40; ++i) {
        engine::GameObject& a = scene.create("animal");
        a.transform().setPosition({float(i % 8 - 4) * 1.6f, 0, 2.0f + float(i / 8) * 5.0f});
        game::dressAnimal(a, game::ENEMY_TYPE(i % 13));
    }
    engine::FrameData frame;
    for (auto _ : state) {
        engine::collectFrame(scene, {720, 1280}, frame);
        benchmark::DoNotOptimize(frame.opaque.data());
    }
    state.counters["drawItems"] = double(frame.opaque.size());
}
BENCHMARK(BM_CollectAFullBattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
