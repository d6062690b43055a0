// Handles resolve to their object while it lives the life they were made in, and to nothing
// once it was destroyed, despawned (and maybe respawned as something else) or its scene was
// cleared; destroyed objects give their memory back.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/core.h"
#include "engine/pool/pool.h"
#include "engine/schedule/behaviour.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Hide : Component {};

struct HandleTest : ::testing::Test {
    Scene scene{[this](Scene& s) { build(s); }};
    const Template* animal = nullptr;

    void build(Scene& s) {
        animal = &s.system<Pool>().add({"animal", {}, Vec3(1.0f), [](GameObject& o) {
                                            o.addComponent<Hide>();
                                            o.scene().create("head", &o.transform());
                                        }});
    }
    void SetUp() override { scene.build(); }
    GameObject& spawn() { return scene.system<Pool>().spawn(*animal, Vec3(0.0f), Quat(1, 0, 0, 0)); }
};

}  // namespace

// What happened to a spawned animal, and whether handles made before still resolve: to the
// object, its transform, a component and a child alike.
TEST_F(HandleTest, AHandleResolvesOnlyInTheLifeItWasMadeIn) {
    struct Case {
        const char* name;
        std::function<void(Scene&, Pool&, GameObject&)> happen;
        bool resolves;
    };
    const Case cases[] = {
        {"live", [](Scene& s, Pool&, GameObject&) { s.tick(kFrame); }, true},
        {"deactivated", [](Scene& s, Pool&, GameObject& o) { o.setActive(false); s.tick(kFrame); },
         true},
        // Destroying waits for the end of the frame, and so does the end of the life.
        {"destroyed, frame not over", [](Scene& s, Pool&, GameObject& o) { s.destroy(o); }, true},
        {"destroyed", [](Scene& s, Pool&, GameObject& o) { s.destroy(o); s.tick(kFrame); }, false},
        {"destroyed, slot taken again",
         [](Scene& s, Pool&, GameObject& o) {
             uint32_t slot = o.id().slot;
             s.destroy(o);
             s.tick(kFrame);
             ASSERT_EQ(s.create("newcomer").id().slot, slot) << "the freed slot is reused";
         },
         false},
        {"despawned", [](Scene&, Pool& p, GameObject& o) { p.despawn(o); }, false},
        {"respawned as another animal",
         [](Scene&, Pool& p, GameObject& o) {
             p.despawn(o);
             const Template& kind = *p.find("animal");
             ASSERT_EQ(&p.spawn(kind, Vec3(5.0f), Quat(1, 0, 0, 0)), &o) << "the same instance";
         },
         false},
        {"scene reloaded",
         [](Scene& s, Pool&, GameObject&) {
             s.requestReload();
             s.tick(kFrame);
             // The rebuild fills the slots again: what sits there now is not the old animal.
             s.system<Pool>().spawn(*s.system<Pool>().find("animal"), Vec3(0.0f), Quat(1, 0, 0, 0));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.requestReload();
        scene.tick(kFrame);
        GameObject& object = spawn();
        Transform& head = *object.transform().find("head");
        ObjectHandle toObject = object;
        Handle<Transform> toTransform = object.transform();
        Handle<Hide> toComponent = object.getComponent<Hide>();
        Handle<Transform> toChild = head;
        c.happen(scene, scene.system<Pool>(), object);
        EXPECT_EQ(toObject.get() == &object, c.resolves);
        EXPECT_EQ(bool(toObject), c.resolves);
        EXPECT_EQ(bool(toTransform), c.resolves);
        EXPECT_EQ(bool(toComponent), c.resolves);
        EXPECT_EQ(bool(toChild), c.resolves) << "a child's life ends with its parent's";
    }
}

TEST_F(HandleTest, AHandleMadeAfterARespawnFollowsTheNewLife) {
    GameObject& object = spawn();
    ObjectHandle old = object;
    scene.system<Pool>().despawn(object);
    ObjectHandle sleeping = object;
    GameObject& again = spawn();
    ASSERT_EQ(&again, &object);
    ObjectHandle fresh = again;
    EXPECT_EQ(old, nullptr);
    EXPECT_EQ(fresh, &again);
    EXPECT_EQ(sleeping, &again) << "a pooled instance's next life begins when it sleeps";
}

TEST_F(HandleTest, EmptyHandlesResolveToNothing) {
    EXPECT_EQ(ObjectHandle(), nullptr);
    EXPECT_EQ(Handle<Hide>(nullptr), nullptr);
    ObjectHandle h = spawn();
    h.reset();
    EXPECT_FALSE(h);
}

// ---- memory of destroyed objects ----------------------------------------------------------

namespace {

// Makes an object with a component and destroys it during its own update, so the new
// component waits for a start that must never come.
struct Maker : Component {
    void update() override {
        if (made) return;
        made = true;
        GameObject& brief = scene().create("brief");
        brief.addComponent<Hide>();
        scene().destroy(brief);
    }
    bool made = false;
};

struct Caller : Behaviour {
    Caller() { bindOperation("later", [] {}); }
};

}  // namespace

TEST(HandleMemory, DestroyedObjectsAreFreedAtTheEndOfTheFrame) {
    Scene scene;
    GameObject& parent = scene.create("parent");
    scene.create("child", &parent.transform());
    scene.create("other");
    ASSERT_EQ(scene.objectCount(), 3u);
    scene.destroy(parent);
    EXPECT_EQ(scene.objectCount(), 3u) << "still there in the frame it was destroyed";
    scene.tick(kFrame);
    EXPECT_EQ(scene.objectCount(), 1u) << "the parent and its child went";
}

// Each of these read a freed object once destroyed objects gave their memory back (seen under
// the address sanitizer): a start queued for a component destroyed in the same frame, and a
// cancelled delayed call of a destroyed object looked at by the next retire.
TEST(HandleMemory, NothingReachesAFreedObjectAfterItsFrame) {
    Scene scene;
    scene.create("maker").addComponent<Maker>();
    scene.tick(kFrame);
    scene.tick(kFrame);
    EXPECT_EQ(scene.objectCount(), 1u);

    GameObject& doomed = scene.create("doomed");
    doomed.addComponent<Caller>().invoke("later", 5.0f);
    GameObject& retired = scene.create("retired");
    scene.destroy(doomed);
    scene.tick(kFrame);
    scene.retire(retired);
    scene.tick(kFrame);
    EXPECT_EQ(scene.objectCount(), 2u);
}
