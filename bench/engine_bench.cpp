// Costs of the engine's per-frame machinery, without the game on top.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/core.h"
#include "engine/persist/persist.h"
#include "engine/pool/pool.h"
#include "engine/schedule/schedule.h"

using namespace engine;

namespace {

struct Spinner : Behaviour {
    float angle = 0.0f;
    Spinner() { bindOperation("land", [this] { angle = 0.0f; }); }
    void update() override {
        angle += scene().time().deltaTime();
        transform().setLocalEulerAngles({0.0f, angle, 0.0f});
    }
};

// A frame of `range(0)` updating components, as many projectiles or animals would.
void sceneFrame(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < state.range(0); ++i) scene.create("spinner").addComponent<Spinner>();
    for (auto _ : state) scene.tick(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(sceneFrame)->Arg(100)->Arg(1000);

// A frame with `range(0)` delayed calls pending, one of them due each frame.
void pendingCalls(benchmark::State& state) {
    Scene scene;
    std::vector<Spinner*> spinners;
    for (int i = 0; i < state.range(0); ++i) spinners.push_back(&scene.create("s").addComponent<Spinner>());
    for (size_t i = 0; i < spinners.size(); ++i) spinners[i]->invoke("land", 5.0f + float(i) / 60.0f);
    size_t next = 0;
    for (auto _ : state) {
        scene.tick(1.0f / 60.0f);
        spinners[next]->invoke("land", 5.0f);
        next = (next + 1) % spinners.size();
    }
}
BENCHMARK(pendingCalls)->Arg(200);

// Spawning and despawning from a warm pool, as throws and hits do all battle long.
void poolChurn(benchmark::State& state) {
    Scene scene;
    const Template& spear = scene.system<engine::Pool>().add({"spear", {}, Vec3(1.0f), [](GameObject& o) { o.addComponent<Spinner>(); }});
    std::vector<GameObject*> live;
    for (int i = 0; i < 200; ++i) live.push_back(&scene.system<engine::Pool>().spawn(spear, Vec3(0.0f), Quat(1, 0, 0, 0)));
    size_t next = 0;
    for (auto _ : state) {
        scene.system<engine::Pool>().despawn(*live[next]);
        live[next] = &scene.system<engine::Pool>().spawn(spear, Vec3(float(next), 0.0f, 0.0f), Quat(1, 0, 0, 0));
        next = (next + 1) % live.size();
    }
}
BENCHMARK(poolChurn);

// What the game does on every pause: the leave marker into the default store (already true
// after the first pause), then the save record into its own file, on a real disk.
void pauseSave(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / cat("engine_bench_saves_", getpid());
    fs::remove_all(folder);
    SaveSerializer saves(folder);
    nlohmann::json record = {{"gameLevel", 4},
                             {"gameMoney", 1234},
                             {"isMusicOn", true},
                             {"currGameOffTime", "-8585974180854775808"}};
    record["heroAreaList"] = nlohmann::json::array();
    for (int area = 0; area < 15; ++area)
        record["heroAreaList"].push_back(
            {{"areaID", area}, {"heroType", area % 4}, {"heroAreaLevel", 3}});
    saves.saveBool("tutorialFinished0", true);
    saves.saveBool("LeaveGameFlag", true);
    int money = 0;
    for (auto _ : state) {
        saves.saveBool("LeaveGameFlag", true);
        SaveSerializer::Writer writer = saves.openWriter("game.es3");
        record["gameMoney"] = ++money;
        writer.write("record", record);
        benchmark::DoNotOptimize(writer.commit());
    }
    fs::remove_all(folder);
}
BENCHMARK(pauseSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
