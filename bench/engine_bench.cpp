// Costs of the engine's per-frame machinery, without the game on top.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "engine/anim/anim.h"
#include "engine/behavior/behavior.h"
#include "engine/core/core.h"
#include "engine/persist/persist.h"
#include "engine/pool/pool.h"
#include "engine/schedule/schedule.h"

using namespace engine;

// Every allocation of the process is counted, so a benchmark can report its own per frame.
namespace {
std::atomic<long> allocations{0};
}  // namespace

// GCC pairs the free below with its own operator new and warns; both are replaced here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

struct Spinner : Behaviour {
    float angle = 0.0f;
    Spinner() {
        bindOperation("land", [this] { angle = 0.0f; });
    }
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
    for (int i = 0; i < state.range(0); ++i)
        spinners.push_back(&scene.create("s").addComponent<Spinner>());
    for (size_t i = 0; i < spinners.size(); ++i)
        spinners[i]->invoke("land", 5.0f + float(i) / 60.0f);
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
    const Template& spear = scene.system<engine::Pool>().add(
        {"spear", {}, Vec3(1.0f), [](GameObject& o) { o.addComponent<Spinner>(); }});
    std::vector<GameObject*> live;
    for (int i = 0; i < 200; ++i)
        live.push_back(&scene.system<engine::Pool>().spawn(spear, Vec3(0.0f), Quat(1, 0, 0, 0)));
    size_t next = 0;
    for (auto _ : state) {
        scene.system<engine::Pool>().despawn(*live[next]);
        live[next] = &scene.system<engine::Pool>().spawn(spear, Vec3(float(next), 0.0f, 0.0f),
                                                         Quat(1, 0, 0, 0));
        next = (next + 1) % live.size();
    }
}
BENCHMARK(poolChurn);

// A thrower (hunter) or a runner (animal): states, transitions and events as the game uses them.
std::shared_ptr<const AnimatorDefinition> fighterMachine() {
    auto d = std::make_shared<AnimatorDefinition>();
    d->addState("idle", 0.5f, true);
    d->addState("attack", 0.8f, false);
    d->addState("run", 0.6f, true);
    d->addState("hurt", 0.3f, false);
    d->addState("die", 1.5f, false);
    d->addBool("attackThrow");
    d->addBool("isRunning");
    d->addBool("isDead");
    d->addAnyStateTransition("die", {{"isDead", true}});
    d->addTransition("idle", "attack", {{"attackThrow", true}});
    d->addTransition("attack", "idle", {{"attackThrow", false}}, true);
    d->addTransition("idle", "run", {{"isRunning", true}});
    d->addTransition("hurt", "run", {{"isRunning", true}}, true);
    d->addEvent("idle", 0.0f, "ready");
    d->addEvent("attack", 0.35f, "release");
    d->addEvent("attack", 0.8f, "end");
    d->addEvent("run", 0.0f, "stride");
    d->addEvent("run", 0.3f, "stride");
    return d;
}

// A full battle's animation: 75 hunters throwing over and over, 40 animals running (a few
// hurt now and then), every event bound. Reports the allocations of a steady frame.
void animatorFrame(benchmark::State& state) {
    Scene scene;
    auto machine = fighterMachine();
    long events = 0;
    std::vector<Animator*> animals;
    for (int i = 0; i < 75; ++i) {
        Animator& a = scene.create("hunter").addComponent<Animator>(machine);
        a.bindEvent("ready", [&a] { a.setBool("attackThrow", true); });
        a.bindEvent("release", [&events] { ++events; });
        a.bindEvent("end", [&a] { a.setBool("attackThrow", false); });
        a.speed = i % 2 ? 2.0f : 1.0f;  // half of them in fury
    }
    for (int i = 0; i < 40; ++i) {
        Animator& a = scene.create("animal").addComponent<Animator>(machine);
        a.bindEvent("stride", [&events] { ++events; });
        a.setBool("isRunning", true);
        animals.push_back(&a);
    }
    for (int i = 0; i < 120; ++i) scene.tick(1.0f / 60.0f);  // warm: every state visited
    size_t next = 0;
    long before = allocations;
    for (auto _ : state) {
        scene.tick(1.0f / 60.0f);
        animals[next]->play("hurt");
        next = (next + 1) % animals.size();
    }
    state.counters["allocsPerFrame"] =
        benchmark::Counter(double(allocations - before) / double(state.iterations()));
    state.SetItemsProcessed(state.iterations() * 115);
    benchmark::DoNotOptimize(events);
}
BENCHMARK(animatorFrame);

// A thrower that may attack again `repeatDelay` seconds after its last attack.
struct Thrower : Component, AttackAgent {
    float repeatDelay = 0.0f;  // seconds
    float lastAttack = -1.0f;  // seconds of game time
    float AttackDistance() const override { return 30.0f; }
    bool CanAttack() const override { return lastAttack + repeatDelay < scene().time().time(); }
    float AttackAngle() const override { return 60.0f; }
    void Attack(Vec3) override { lastAttack = scene().time().time(); }
};
struct Quarry : Component, DamageableTarget {
    void Damage(float) override {}
    bool IsAlive() const override { return true; }
};

// 75 agents choosing among 40 targets: with no delay between attacks (every agent searches
// every frame, the worst case) and with the hunters' 0.5 s.
void attackTreesFrame(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 75; ++i) {
        GameObject& o = scene.create("hunter");
        o.transform().setPosition({float(i % 15) - 7.0f, 0.0f, 35.0f + float(i / 15)});
        o.transform().setEulerAngles({0.0f, 180.0f, 0.0f});
        o.addComponent<Thrower>().repeatDelay = float(state.range(0)) / 1000.0f;
        o.addComponent<BehaviorTree>().addTask<AttackTask>("Attack");
    }
    for (int i = 0; i < 40; ++i) {
        GameObject& o = scene.create("animal");
        o.transform().setPosition({float(i % 8) * 2.0f - 8.0f, 0.0f, 10.0f + float(i)});
        scene.system<BehaviorTrees>().addTarget(o, o.addComponent<Quarry>());
    }
    for (auto _ : state) scene.tick(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 75);
}
BENCHMARK(attackTreesFrame)->Arg(0)->Arg(500);  // repeat delay in milliseconds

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
