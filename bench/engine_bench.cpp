// Costs of the engine's per-frame machinery, without the game on top.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/core.h"
#include "engine/pool/pool.h"
#include "engine/schedule/schedule.h"
#include "engine/ui/ui.h"

using namespace engine;

// Every allocation of the program is counted, so a benchmark can say how many its loop made.
// The replacements stay out of line: inlined, the compiler pairs malloc and free with new and
// delete and warns of a mismatch.
namespace {
std::atomic<long> allocations{0};
}  // namespace

[[gnu::noinline]] void* operator new(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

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
    long before = allocations.load();
    for (auto _ : state) {
        list.clear();
        buildUiDrawList(menu.scene, screen, menu.font, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    long made = allocations.load() - before;
    state.counters["allocationsPerFrame"] = double(made) / double(state.iterations());
    state.counters["vertices"] = double(list.vertices.size());
    state.counters["commands"] = double(list.commands.size());
    state.counters["fontLoaded"] = menu.font.loaded() ? 1 : 0;
}
BENCHMARK(menuDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
