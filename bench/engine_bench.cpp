// Costs of the engine's per-frame machinery, without the game on top.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/pool/pool.h"
#include "engine/schedule/schedule.h"

using namespace engine;

// Every allocation of this binary is counted, so a benchmark can show that a steady pass
// allocates nothing.
namespace {
std::atomic<long> allocations{0};
}  // namespace

// Kept out of line: inlined, the compiler would see malloc's memory freed by a delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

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

// [SECTION] physics at a full battle's load

// Counts what a projectile is told.
struct Hits : Component {
    long count = 0;
    void onCollisionEnter(const Collision&) override { ++count; }
    void onTriggerEnter(Collider&) override { ++count; }
};

// The battlefield: ground, a wall of 24 bricks, 40 animals (a body with a trigger volume and a
// box, and six parts that are bodies of their own: a box, a sphere, four capsules) and 200
// continuous spear boxes flying back and forth through them at 0.8 m a pass. With `layered`,
// the layers are set as the game would: an animal's own colliders (trigger volume and box)
// touch only the wall, its parts only spears, and spears only parts and the wall.
struct Battlefield {
    static constexpr int kAnimals = 8, kSpears = 9, kGround = 10, kWall = 11, kParts = 12;
    Scene scene;
    Physics& physics = scene.system<Physics>();
    std::vector<GameObject*> animals;
    std::vector<GameObject*> spears;
    std::vector<Vec3> spearVelocity;  // metres a pass
    std::vector<Hits*> hits;

    explicit Battlefield(bool layered) {
        if (layered) {
            for (int a : {kAnimals, kSpears, kGround, kWall, kParts})
                for (int b : {kAnimals, kSpears, kGround, kWall, kParts})
                    physics.setLayerCollision(a, b, false);
            physics.setLayerCollision(kAnimals, kWall, true);
            physics.setLayerCollision(kParts, kSpears, true);
            physics.setLayerCollision(kSpears, kWall, true);
        }
        Random random(7);
        GameObject& ground = scene.create("ground");
        ground.setTag("ground");
        ground.setLayer(kGround);
        ground.transform().setPosition({0, -0.5f, 15});
        ground.addComponent<BoxCollider>().size = {60, 1, 80};
        for (int i = 0; i < 24; ++i) {
            GameObject& brick = scene.create("brick");
            brick.setTag("wallBrick");
            brick.setLayer(kWall);
            brick.transform().setPosition({-11.5f + float(i), 1.0f, 35.5f});
            brick.addComponent<BoxCollider>().size = {1, 2, 0.5f};
        }
        for (int i = 0; i < 40; ++i) animals.push_back(&animal(random, i));
        for (int i = 0; i < 200; ++i) spear(random);
    }

    GameObject& animal(Random& random, int index) {
        GameObject& root = scene.create("animal");
        root.setLayer(kAnimals);
        float lane = -6.0f + 6.0f * float(index % 3);
        root.transform().setPosition(
            {lane + random.range(-1.5f, 1.5f), 0, random.range(0.0f, 30.0f)});
        root.addComponent<Rigidbody>();
        auto& volume = root.addComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.size = {1.6f, 1.6f, 2.6f};
        volume.center = {0, 0.8f, 0};
        auto& hull = root.addComponent<BoxCollider>();
        hull.size = {1.2f, 1.2f, 2.2f};
        hull.center = {0, 0.8f, 0};
        auto part = [&](const char* tag, Vec3 at) -> GameObject& {
            GameObject& p = scene.create("part", &root.transform());
            p.setTag(tag);
            p.setLayer(kParts);
            p.transform().setLocalPosition(at);
            p.addComponent<Rigidbody>();
            return p;
        };
        part("animalsBody", {0, 0.9f, 0}).addComponent<BoxCollider>().size = {0.9f, 0.7f, 1.6f};
        part("animalsHead", {0, 1.1f, 1.0f}).addComponent<SphereCollider>().radius = 0.35f;
        for (float x : {-0.3f, 0.3f}) {
            for (float z : {-0.6f, 0.6f}) {
                auto& leg = part("animalsBody", {x, 0.3f, z}).addComponent<CapsuleCollider>();
                leg.radius = 0.1f;
                leg.height = 0.6f;
            }
        }
        return root;
    }

    void spear(Random& random) {
        GameObject& s = scene.create("spear");
        s.setLayer(kSpears);
        s.transform().setPosition({random.range(-7.0f, 7.0f), random.range(0.3f, 2.0f),
                                   random.range(-5.0f, 38.0f)});
        s.addComponent<Rigidbody>();
        auto& box = s.addComponent<BoxCollider>();
        box.size = {0.1f, 0.1f, 0.8f};
        box.continuous = true;
        hits.push_back(&s.addComponent<Hits>());
        spears.push_back(&s);
        float along = random.range(0.0f, 1.0f) < 0.5f ? -0.8f : 0.8f;
        spearVelocity.push_back({random.range(-0.05f, 0.05f), 0.0f, along});
    }

    // What the game does between two passes: animals walk at 3 m/s, spears fly, turning back
    // at the ends of the field.
    void moveOnePass() {
        for (GameObject* a : animals) {
            Vec3 at = a->transform().position() + Vec3(0, 0, 0.06f);
            if (at.z > 33.0f) at.z = 0.0f;
            a->transform().setPosition(at);
        }
        for (size_t i = 0; i < spears.size(); ++i) {
            Vec3 at = spears[i]->transform().position() + spearVelocity[i];
            if (at.z < -5.0f || at.z > 38.0f) spearVelocity[i] = -spearVelocity[i];
            spears[i]->transform().setPosition(at);
        }
    }
};

// One contacts pass at full load; the moves between passes are not timed. Argument: layered.
void physicsPassAtFullLoad(benchmark::State& state) {
    Battlefield field(state.range(0) != 0);
    for (int i = 0; i < 500; ++i) {  // warm: every buffer at its working size
        field.moveOnePass();
        field.physics.step(Time::fixedDeltaTime);
    }
    long allocated = 0, passes = 0, heard = 0;
    for (Hits* h : field.hits) heard -= h->count;
    for (auto _ : state) {
        field.moveOnePass();
        long before = allocations.load(std::memory_order_relaxed);
        auto began = std::chrono::steady_clock::now();
        field.physics.step(Time::fixedDeltaTime);
        auto ended = std::chrono::steady_clock::now();
        allocated += allocations.load(std::memory_order_relaxed) - before;
        ++passes;
        state.SetIterationTime(std::chrono::duration<double>(ended - began).count());
    }
    for (Hits* h : field.hits) heard += h->count;
    state.counters["colliders"] = field.physics.colliderCount();
    state.counters["allocationsPerPass"] = double(allocated) / double(passes);
    state.counters["spearReportsPerPass"] = double(heard) / double(passes);
    state.counters["touchingPairs"] = field.physics.touchingPairCount();
}
BENCHMARK(physicsPassAtFullLoad)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The aim marker's ray of unlimited length across the field, from behind and above the tribe.
void aimRayAtFullLoad(benchmark::State& state) {
    Battlefield field(true);
    field.physics.step(Time::fixedDeltaTime);
    Random random(3);
    long hitCount = 0;
    for (auto _ : state) {
        Vec3 target{random.range(-7.0f, 7.0f), 0.5f, random.range(0.0f, 30.0f)};
        Vec3 eye{0, 12, 45};
        hitCount += field.physics.raycast(eye, target - eye).has_value() ? 1 : 0;
    }
    state.counters["hitShare"] = double(hitCount) / double(state.iterations());
}
BENCHMARK(aimRayAtFullLoad)->Unit(benchmark::kMicrosecond);

// A predicted throwing arc: 40 short line casts along a ballistic path, as one fixed step of
// the arc display makes.
void arcOfLineCastsAtFullLoad(benchmark::State& state) {
    Battlefield field(true);
    field.physics.step(Time::fixedDeltaTime);
    const Vec3 origin{-3.68f, 1.5f, 33.8f}, velocity{0.1f, 6.0f, -14.0f};
    const float step = 3.0f / 40.0f;
    for (auto _ : state) {
        Vec3 from = origin;
        for (int k = 1; k <= 40; ++k) {
            float t = step * float(k);
            Vec3 to = origin + velocity * t + 0.5f * t * t * field.physics.gravity;
            if (field.physics.linecast(from, to)) break;
            from = to;
        }
    }
}
BENCHMARK(arcOfLineCastsAtFullLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
