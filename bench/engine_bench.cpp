// Costs of the engine's per-frame machinery, without the game on top.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/anim/anim.h"
#include "engine/behavior/behavior.h"
#include "engine/core/core.h"
#include "engine/persist/persist.h"
#include "engine/physics/physics.h"
#include "engine/pool/pool.h"
#include "engine/render/render.h"
#include "engine/schedule/schedule.h"
#include "engine/ui/ui.h"
#include "tests/support/allocation_count.h"

using namespace engine;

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
    long before = support::allocationCount();
    for (auto _ : state) {
        scene.tick(1.0f / 60.0f);
        animals[next]->play("hurt");
        next = (next + 1) % animals.size();
    }
    state.counters["allocsPerFrame"] =
        benchmark::Counter(double(support::allocationCount() - before) / double(state.iterations()));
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

// A full menu screen: a title banner, a level label, a coin counter, a board of 15 buttons
// with captions and prices (some disabled, one held down), a settings panel of three toggles,
// a scrolled list of 12 rows clipped by a rounded mask, a wrapped paragraph, a progress bar, a
// radial gauge and a tutorial overlay with a hole drawn outside its mask.
struct MenuScreen {
    Scene scene;
    Font font;
    GameObject& canvas = scene.create("canvas");

    GameObject& element(GameObject& parent, Vec2 anchor, Vec2 size, Vec2 offset = Vec2(0.0f)) {
        GameObject& o = scene.create("e", &parent.transform());
        o.addComponent<RectTransform>().place(anchor, size);
        o.transform().setLocalPosition({offset.x, offset.y, 0});
        return o;
    }
    Image& panel(GameObject& o, Color c, float radius) {
        auto& image = o.addComponent<Image>();
        image.color = c;
        image.cornerRadius = radius;
        image.outlineColor = {1, 1, 1, 1};
        image.outlineWidth = 6.0f;
        image.shadowColor = {0, 0, 0, 0.3f};
        return image;
    }
    Label& text(GameObject& parent, std::string words, float size) {
        GameObject& o = element(parent, Vec2(0.5f), parent.getComponent<RectTransform>()->sizeDelta);
        auto& label = o.addComponent<Label>();
        label.text = std::move(words);
        label.fontSize = size;
        label.outlineColor = {0, 0, 0, 1};
        label.outlineWidth = size * 0.09f;
        label.shadowColor = {0, 0, 0, 0.3f};
        return label;
    }

    MenuScreen() {
        font.load(defaultFontPath());
        canvas.addComponent<Canvas>();
        canvas.addComponent<UiEvents>();
        GameObject& banner = element(canvas, {0.5f, 1.0f}, {600, 150}, {0, -260});
        panel(banner, {1, 0.55f, 0.25f, 1}, 75);
        text(banner, "Level 12-5", 80);
        GameObject& coins = element(canvas, {1.0f, 1.0f}, {360, 104}, {-220, -90});
        panel(coins, {0.1f, 0.1f, 0.2f, 0.55f}, 52);
        text(coins, "123456", 66);
        for (int i = 0; i < 15; ++i) {
            GameObject& b = element(canvas, {0.5f, 0.5f}, {300, 120},
                                    {float(i % 3 - 1) * 330.0f, 500.0f - float(i / 3) * 140.0f});
            panel(b, {0.36f, 0.82f, 0.36f, 1}, 60);
            auto& button = b.addComponent<Button>();
            button.interactable = i % 4 != 0;
            text(b, "BUY " + std::to_string(100 * (i + 1)), 46);
            if (i == 7) button.pressedScale = 0.9f;
        }
        GameObject& settings = element(canvas, {0.5f, 0.0f}, {900, 200}, {0, 180});
        panel(settings, {1, 0.96f, 0.9f, 1}, 40);
        for (int i = 0; i < 3; ++i) {
            GameObject& t = element(settings, Vec2(0.5f), {160, 160}, {float(i - 1) * 250.0f, 0});
            panel(t, {0.3f, 0.3f, 0.5f, 1}, 30);
            GameObject& mark = element(t, Vec2(0.5f), {100, 100});
            panel(mark, {1, 1, 1, 1}, 20);
            auto& toggle = t.addComponent<Toggle>();
            toggle.graphic = &mark;
            toggle.setIsOn(i == 1);
        }
        GameObject& list = element(canvas, {0.5f, 0.5f}, {800, 420}, {0, -420});
        panel(list, {0.2f, 0.2f, 0.3f, 1}, 40);
        list.addComponent<Mask>();
        for (int i = 0; i < 12; ++i) {
            GameObject& row = element(list, {0.5f, 1.0f}, {760, 90}, {0, -60.0f - float(i) * 100.0f});
            panel(row, {0.9f, 0.9f, 1, 1}, 20);
            text(row, "Hunter " + std::to_string(i + 1), 44);
        }
        GameObject& story = element(canvas, {0.5f, 0.5f}, {900, 300}, {0, 780});
        text(story, "Defend the tribe from the wild: merge hunters, stop the meter on red "
                    "and send every group at the nearest beast.", 44).wrap = true;
        GameObject& bar = element(canvas, {0.5f, 1.0f}, {700, 58}, {0, -420});
        bar.addComponent<Bar>().value = 0.6f;
        GameObject& gauge = element(canvas, {0.0f, 0.0f}, {150, 150}, {150, 720});
        Image& fill = panel(gauge, {1, 0.4f, 0.1f, 1}, 75);
        fill.fillMethod = FillMethod::Radial;
        fill.fillAmount = 0.7f;
        GameObject& hole = element(canvas, {0.5f, 0.5f}, {320, 140}, {0, 500});
        hole.addComponent<Image>().cornerRadius = 60;
        hole.addComponent<Mask>().showMaskGraphic = false;
        GameObject& dim = element(hole, Vec2(0.5f), {4000, 4000});
        dim.addComponent<Image>().color = {0, 0, 0.1f, 0.6f};
        scene.tick(1.0f / 60.0f);
    }
};

// Building the menu's draw list every frame: the screen does not change, so after the first
// frame nothing may be allocated.
void menuDrawList(benchmark::State& state) {
    MenuScreen menu;
    UiDrawList list;
    const Vec2 screen{1080, 1920};
    buildUiDrawList(menu.scene, screen, menu.font, list);  // grows the buffers once
    long before = support::allocationCount();
    for (auto _ : state) {
        list.clear();
        buildUiDrawList(menu.scene, screen, menu.font, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    long made = support::allocationCount() - before;
    state.counters["allocationsPerFrame"] = double(made) / double(state.iterations());
    state.counters["vertices"] = double(list.vertices.size());
    state.counters["commands"] = double(list.commands.size());
    state.counters["fontLoaded"] = menu.font.loaded() ? 1 : 0;
}
BENCHMARK(menuDrawList)->Unit(benchmark::kMicrosecond);

// [SECTION] the frame pass

// A battle's renderers in the world (75 hunters and 40 animals of a dozen meshes each, their
// shadows, the animals' bars, flying projectiles with trails, a few particle bursts and damage
// numbers) and a previewed hunter of a dozen meshes on a layer of its own. range(0) cameras
// gather: 1 the main camera alone, 2 with the preview camera. Reports a frame's allocations.
void cameraFrames(benchmark::State& state) {
    constexpr int kPreview = 20;
    Scene scene;
    scene.screen() = {1080, 1920};
    MeshRef part = share(makeBox(Vec3(0.3f)));
    MaterialRef look = makeMaterial({0.8f, 0.6f, 0.4f, 1.0f});
    auto figure = [&](Vec3 at, int layer) {
        GameObject& root = scene.create("figure");
        root.setLayer(layer);
        root.transform().setPosition(at);
        root.addComponent<BlobShadow>();
        for (int i = 0; i < 12; ++i) {
            GameObject& p = scene.create("part", &root.transform());
            p.setLayer(layer);
            p.transform().setLocalPosition({0.0f, 0.2f * float(i), 0.0f});
            p.addComponent<MeshRenderer>(part, look);
        }
        return &root;
    };
    for (int i = 0; i < 75; ++i) figure({float(i % 15) - 7.0f, 0.0f, 35.0f + float(i / 15)}, 0);
    for (int i = 0; i < 40; ++i) {
        GameObject* animal = figure({float(i % 8) * 2.0f - 8.0f, 0.0f, 10.0f + float(i)}, 0);
        GameObject& bar = scene.create("bar", &animal->transform());
        bar.transform().setLocalPosition({0.0f, 3.0f, 0.0f});
        bar.addComponent<WorldBar>().value = 0.7f;
    }
    for (int i = 0; i < 100; ++i) {
        GameObject& spear = scene.create("spear");
        spear.transform().setPosition({float(i % 10) - 5.0f, 2.0f, 12.0f + float(i) * 0.2f});
        spear.addComponent<MeshRenderer>(part, look);
        spear.addComponent<TrailRenderer>();
    }
    for (int i = 0; i < 6; ++i) {
        GameObject& burst = scene.create("burst");
        burst.transform().setPosition({float(i) - 3.0f, 1.0f, 20.0f});
        auto& particles = burst.addComponent<ParticleSystem>();
        particles.looping = true;
        particles.rate = 40.0f;
        GameObject& number = scene.create("number", &burst.transform());
        number.addComponent<WorldLabel>().text = "12.5";
    }
    GameObject& light = scene.create("sun");
    light.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    light.addComponent<Light>();
    scene.create("air").addComponent<Environment>();
    figure({0.0f, -50.0f, 0.0f}, kPreview);
    GameObject& eye = scene.create("main");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0.0f, 14.0f, 52.0f});
    eye.transform().setEulerAngles({28.0f, 180.0f, 0.0f});
    Camera& main = eye.addComponent<Camera>();
    main.cullingMask = kEveryLayer & ~(1u << kPreview);
    GameObject& look2 = scene.create("preview");
    look2.transform().setPosition({0.0f, -48.8f, -4.0f});
    Camera& preview = look2.addComponent<Camera>();
    preview.cullingMask = 1u << kPreview;
    preview.overInterface = true;
    preview.viewport = {{0.2f, 0.4f}, {0.6f, 0.3f}};
    preview.gameObject().setActive(state.range(0) > 1);
    scene.build();
    for (int i = 0; i < 60; ++i) scene.tick(1.0f / 60.0f);  // trails and particles filled

    std::vector<Camera*> cameras;
    std::vector<FrameData> views(2);
    auto frame = [&] {
        Camera::inDrawOrder(scene, cameras);
        for (size_t i = 0; i < cameras.size(); ++i)
            collectCamera(scene, *cameras[i], {1080, 1920}, views[i]);
    };
    frame();  // grows the buffers once
    long before = support::allocationCount();
    for (auto _ : state) frame();
    state.counters["allocsPerFrame"] =
        benchmark::Counter(double(support::allocationCount() - before) / double(state.iterations()));
    state.counters["mainMeshes"] = double(views[0].opaque.size());
    state.counters["previewMeshes"] = state.range(0) > 1 ? double(views[1].opaque.size()) : 0.0;
    state.counters["mainEffectVertices"] = double(views[0].effects.size());
}
BENCHMARK(cameraFrames)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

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
        long before = support::allocationCount();
        auto began = std::chrono::steady_clock::now();
        field.physics.step(Time::fixedDeltaTime);
        auto ended = std::chrono::steady_clock::now();
        allocated += support::allocationCount() - before;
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
