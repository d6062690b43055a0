// The order in which the scene calls a component's hooks, seen through a probe that records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/core.h"
#include "engine/pool/pool.h"

using namespace engine;

namespace {

// Records the hooks the scene calls and compares their order with literal lists. The table-driven
// tests follow one path: tick once so that awake, onEnable and start are over, clear the log, act,
// tick again and compare what was added. Other tests cover builders, pooling, inherited hooks and
// lookup by type. Logs are declared before their scene, so the pointers that components hold to
// them stay valid as long as the scene exists.
struct Probe : Component {
    std::vector<std::string>* seen;
    explicit Probe(std::vector<std::string>* log) : seen(log) {}
    void awake() override { seen->push_back("awake"); }
    void onEnable() override { seen->push_back("onEnable"); }
    void start() override { seen->push_back("start"); }
    void update() override { seen->push_back("update"); }
    void onDisable() override { seen->push_back("onDisable"); }
    void onDestroy() override { seen->push_back("onDestroy"); }
};

using Steps = std::vector<std::string>;
const float kFrame = 1.0f / 60.0f;

struct LifecycleCase {
    const char* name;
    void (*act)(Scene&, GameObject&, Probe&);
    Steps expected;  // hooks seen during `act` and the frame after it
};

// Registers a template whose builder adds a Probe, then spawns one instance and hands it back
// through out. The builder captures seen by reference, so the log must outlive the scene's use of
// the template.
void spawnProbe(Scene& scene, std::vector<std::string>& seen, GameObject*& out) {
    const Template& t = scene.system<engine::Pool>().add(
        {"probe", {}, Vec3(1.0f), [&seen](GameObject& o) { o.addComponent<Probe>(&seen); }});
    out = &scene.system<engine::Pool>().spawn(t, Vec3(0.0f), Quat(1, 0, 0, 0));
}

}  // namespace

TEST(Lifecycle, CallbacksInOrder) {
    // Disabling shows at once as onDisable and takes the probe out of the following tick.
    // Destroying waits for the end of the frame, so update still comes before onDisable and
    // onDestroy. Turning a probe back on repeats onEnable but neither awake nor start.
    const LifecycleCase cases[] = {
        {"create", [](Scene&, GameObject&, Probe&) {}, {"update"}},
        {"deactivate", [](Scene&, GameObject& o, Probe&) { o.setActive(false); }, {"onDisable"}},
        {"reactivate",
         [](Scene&, GameObject& o, Probe&) {
             o.setActive(false);
             o.setActive(true);
         },
         {"onDisable", "onEnable", "update"}},
        {"disable component", [](Scene&, GameObject&, Probe& p) { p.setEnabled(false); },
         {"onDisable"}},
        {"parent deactivated",
         [](Scene& s, GameObject& o, Probe&) {
             GameObject& parent = s.create("parent");
             // The probe's own object is never deactivated; it goes quiet only because its new
             // parent does.
             o.transform().setParent(&parent.transform());
             parent.setActive(false);
         },
         {"onDisable"}},
        {"destroy", [](Scene& s, GameObject& o, Probe&) { s.destroy(o); },
         {"update", "onDisable", "onDestroy"}},
        {"updates held", [](Scene&, GameObject&, Probe& p) { p.holdUpdates(true); }, {}},
        {"updates held and let go",
         [](Scene&, GameObject&, Probe& p) {
             p.holdUpdates(true);
             p.holdUpdates(false);
         },
         {"update"}},
        {"updates held, then disabled and enabled",
         [](Scene&, GameObject&, Probe& p) {
             // A hold does not survive being disabled and enabled: update is expected again
             // although holdUpdates(false) is never called.
             p.holdUpdates(true);
             p.setEnabled(false);
             p.setEnabled(true);
         },
         {"onDisable", "onEnable", "update"}},
        {"updates held, then deactivated and activated",
         [](Scene&, GameObject& o, Probe& p) {
             // The same holds when the object, not the component, is switched off and on.
             p.holdUpdates(true);
             o.setActive(false);
             o.setActive(true);
         },
         {"onDisable", "onEnable", "update"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Steps seen;
        Scene scene;
        GameObject& object = scene.create("probe");
        Probe& probe = object.addComponent<Probe>(&seen);
        // On an active object addComponent itself runs awake and onEnable, while start waits for
        // the first tick.
        EXPECT_EQ(seen, (Steps{"awake", "onEnable"}));
        scene.tick(kFrame);
        EXPECT_EQ(seen, (Steps{"awake", "onEnable", "start", "update"}));
        seen.clear();
        c.act(scene, object, probe);
        scene.tick(kFrame);
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(Lifecycle, BuilderDefersAwakeUntilItReturns) {
    Steps seen;
    // Stays -1 if awake never runs, and would read 0 if awake ran before the builder assigned 7.
    int valueSeenInAwake = -1;
    struct Configured : Component {
        int value = 0;
        int* seenInAwake = nullptr;
        void awake() override { *seenInAwake = value; }
    };
    Scene scene([&](Scene& s) {
        // If awake ran inside addComponent, it would write through seenInAwake while that is still
        // null. The builder can fill in both fields only because awake waits until it has
        // returned.
        auto& c = s.create("a").addComponent<Configured>();
        c.seenInAwake = &valueSeenInAwake;
        c.value = 7;
    });
    scene.build();
    EXPECT_EQ(valueSeenInAwake, 7);
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    Steps seen;
    Scene scene;
    GameObject& object = scene.create("late");
    // Deactivated before the component is added, so addComponent must not call awake or onEnable.
    object.setActive(false);
    object.addComponent<Probe>(&seen);
    scene.tick(kFrame);
    EXPECT_TRUE(seen.empty());
    object.setActive(true);
    scene.tick(kFrame);
    EXPECT_EQ(seen, (Steps{"awake", "onEnable", "start", "update"}));
}

TEST(Lifecycle, PoolSpawnAndDespawn) {
    Steps seen;
    Scene scene;
    GameObject* object = nullptr;
    spawnProbe(scene, seen, object);
    scene.tick(kFrame);
    EXPECT_EQ(seen, (Steps{"awake", "onEnable", "start", "update"}));
    seen.clear();
    scene.system<engine::Pool>().despawn(*object);
    scene.tick(kFrame);
    // Despawning only disables the instance; no onDestroy comes, since the object is kept for the
    // next spawn.
    EXPECT_EQ(seen, (Steps{"onDisable"}));
    seen.clear();
    GameObject& again = scene.system<engine::Pool>().spawn(*scene.system<engine::Pool>().find("probe"), Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    EXPECT_EQ(&again, object) << "a pooled instance is reused";
    scene.tick(kFrame);
    EXPECT_EQ(seen, (Steps{"onEnable", "update"})) << "awake and start run once per instance";
}

// The scene calls update and fixedUpdate only on the types that have their own, so a hook
// declared on a base class and one of the two alone must still be called, in creation order.
TEST(Lifecycle, FrameHooksFromAnyLevelOfTheType) {
    Steps seen;
    struct Ticking : Component {
        Steps* log = nullptr;
        const char* name = "";
        void update() override { log->push_back(std::string(name) + ".update"); }
    };
    struct TickingLeaf : Ticking {};  // update only through its base
    struct Stepping : Component {
        Steps* log = nullptr;
        void fixedUpdate() override { log->push_back("stepping.fixedUpdate"); }
    };
    Scene scene;
    GameObject& object = scene.create("hooks");
    // A component with no hooks of its own comes first, so the pass has to get past it without
    // losing the order of the others.
    object.addComponent<Component>();
    auto& leaf = object.addComponent<TickingLeaf>();
    leaf.log = &seen, leaf.name = "leaf";
    object.addComponent<Stepping>().log = &seen;
    auto& base = object.addComponent<Ticking>();
    base.log = &seen, base.name = "base";
    // The tick is exactly one fixed step long, so the second tick has one fixedUpdate to show, and
    // it runs before the updates.
    scene.tick(Time::fixedDeltaTime);
    EXPECT_EQ(seen, (Steps{"leaf.update", "base.update"})) << "fixed steps begin after start";
    seen.clear();
    scene.tick(Time::fixedDeltaTime);
    EXPECT_EQ(seen, (Steps{"stepping.fixedUpdate", "leaf.update", "base.update"}));
}

// An update may enable, disable, destroy or make components while the pass walks the others:
// each still runs at most once, in creation order; one turned on ahead of the pass runs in it,
// one turned on behind it waits for the next frame, one turned off ahead of it does not run.
TEST(Lifecycle, UpdatesChangedDuringAPass) {
    // Logs its name and then, in one chosen frame, runs an action that changes the roster in the
    // middle of the pass.
    struct Named : Component {
        Steps* log = nullptr;
        char name = '?';
        std::function<void(std::vector<Named*>&)> once;  // run in this frame's update
        std::vector<Named*>* all = nullptr;
        void update() override {
            // Logged before the action, so a component that disables itself still appears in that
            // frame.
            log->push_back(std::string(1, name));
            // The exchange empties once before the call, so the action cannot repeat in the next
            // frame's update.
            if (auto act = std::exchange(once, nullptr)) act(*all);
        }
    };
    using Roster = std::vector<Named*>;
    // The action runs in c's update, the middle of five: a and b are behind the pass, d and e
    // ahead of it. The list frame is what that tick logs, and next is what the tick after it logs.
    struct PassCase {
        const char* name;
        const char* startsDisabled;  // names off before the frame
        std::function<void(Roster&)> actOfC;
        Steps frame, next;
    };
    // Turns a name into an index by creation order: 'd' - 'a' is 3, the fourth entry. Only a to e
    // are in the roster, so f cannot be looked up this way.
    auto at = [](Roster& all, char n) -> Named& { return *all[size_t(n - 'a')]; };
    // Enabling d from c adds it to the same frame, while enabling a, whose turn has passed, shows
    // only in the next. A destroyed d still updates once, because destruction waits for the end of
    // the frame.
    const PassCase cases[] = {
        {"disables one ahead", "", [&](Roster& all) { at(all, 'd').setEnabled(false); },
         {"a", "b", "c", "e"}, {"a", "b", "c", "e"}},
        {"disables itself", "", [&](Roster& all) { at(all, 'c').setEnabled(false); },
         {"a", "b", "c", "d", "e"}, {"a", "b", "d", "e"}},
        {"holds its own updates", "", [&](Roster& all) { at(all, 'c').holdUpdates(true); },
         {"a", "b", "c", "d", "e"}, {"a", "b", "d", "e"}},
        {"holds one ahead", "", [&](Roster& all) { at(all, 'd').holdUpdates(true); },
         {"a", "b", "c", "e"}, {"a", "b", "c", "e"}},
        {"disables one behind", "", [&](Roster& all) { at(all, 'b').setEnabled(false); },
         {"a", "b", "c", "d", "e"}, {"a", "c", "d", "e"}},
        {"enables one ahead", "d", [&](Roster& all) { at(all, 'd').setEnabled(true); },
         {"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
        {"enables one behind", "a", [&](Roster& all) { at(all, 'a').setEnabled(true); },
         {"b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
        {"turns one behind off and one ahead on", "e",
         [&](Roster& all) {
             // One leaves behind the pass while another joins ahead of it, and d, in between, must
             // be neither skipped nor run twice.
             at(all, 'a').gameObject().setActive(false);
             at(all, 'e').setEnabled(true);
         },
         {"a", "b", "c", "d", "e"}, {"b", "c", "d", "e"}},
        {"destroys one ahead", "",
         [&](Roster& all) { at(all, 'd').scene().destroy(at(all, 'd').gameObject()); },
         {"a", "b", "c", "d", "e"}, {"a", "b", "c", "e"}},
        {"makes one", "",
         [&](Roster& all) {
             // The new component awakes during the pass but first updates in the next frame, after
             // the five older ones.
             Named& made = all.front()->scene().create("f").addComponent<Named>();
             made.log = all.front()->log, made.name = 'f', made.all = &all;
         },
         {"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e", "f"}},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        Steps seen;
        Scene scene;
        std::vector<Named*> all;
        for (char n = 'a'; n <= 'e'; ++n) {
            Named& made = scene.create(std::string(1, n)).addComponent<Named>();
            made.log = &seen, made.name = n, made.all = &all;
            all.push_back(&made);
        }
        scene.tick(kFrame);  // all started
        for (const char* off = c.startsDisabled; *off; ++off) at(all, *off).setEnabled(false);
        // Set only after the first tick, so that the action falls in the measured frame and not in
        // the one that starts the components.
        at(all, 'c').once = c.actOfC;
        seen.clear();
        scene.tick(kFrame);
        EXPECT_EQ(seen, c.frame);
        seen.clear();
        scene.tick(kFrame);
        EXPECT_EQ(seen, c.next);
    }
}

// Finding components by type: a base finds its derived types, an interface beside Component
// finds the components that have it, and the answers stay right when many types are asked
// about in turn (each answer is kept, by the kind a component was made as).
namespace {
// Does not derive from Component, so finding it from a component means crossing to another base of
// the same object.
struct Listener {
    virtual ~Listener() = default;
    virtual int heard() const = 0;
};
struct Animal : Component {};
// Has two separate bases, so its Listener part may lie at a different address from its Component
// part.
struct Boar : Animal, Listener {
    int heard() const override { return 7; }
};
// Each N makes a distinct type, a cheap way to get many kinds to ask about.
template <int N>
struct Kind : Component {};
// The comma fold adds the kinds from left to right, one component per number in the sequence.
template <int... N>
void addKinds(GameObject& o, std::integer_sequence<int, N...>) {
    (o.addComponent<Kind<N>>(), ...);
}
template <int... N>
bool eachKindFound(GameObject& o, std::integer_sequence<int, N...>) {
    // The && fold stops at the first kind that is not found.
    return ((o.getComponent<Kind<N>>() != nullptr) && ...);
}
}  // namespace

TEST(Lifecycle, ComponentsFoundByTypeBaseAndInterface) {
    Scene scene;
    GameObject& plain = scene.create("plain");
    GameObject& boar = scene.create("boar");
    // Gives the numbers 0 to 39, so forty component types on one object.
    auto kinds = std::make_integer_sequence<int, 40>();
    addKinds(plain, kinds);
    Boar& added = boar.addComponent<Boar>();
    // The first round has to work the answers out; later rounds ask again after many other types
    // have been looked up.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(eachKindFound(plain, kinds));
        EXPECT_EQ(plain.getComponent<Animal>(), nullptr);
        EXPECT_EQ(plain.getComponent<Listener>(), nullptr);
        EXPECT_EQ(boar.getComponent<Kind<3>>(), nullptr);
        EXPECT_EQ(boar.getComponent<Animal>(), &added);
        EXPECT_EQ(boar.getComponent<Boar>(), &added);
        // ASSERT rather than EXPECT, because the next line dereferences the result.
        ASSERT_NE(boar.getComponent<Listener>(), nullptr);
        EXPECT_EQ(boar.getComponent<Listener>()->heard(), 7);
        // The cast adjusts the address to the Listener part, so a lookup that returned the
        // component's address unadjusted would be caught.
        EXPECT_EQ(boar.getComponent<Listener>(), static_cast<Listener*>(&added));
    }
    Boar loose;  // made outside any object: answered all the same
    EXPECT_TRUE(isA<Animal>(loose));
    EXPECT_TRUE(isA<Listener>(loose));
    EXPECT_FALSE(isA<Kind<3>>(loose));
}
