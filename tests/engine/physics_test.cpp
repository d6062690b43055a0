// Contacts and casts: which shapes touch, who hears about it and when, movers that sweep, and
// rays, seen through a probe component that records what it is told.
//
// [SECTION] index
//   which shapes touch            every shape pair, turned and scaled; bounds
//   when and to whom              enter once, trigger or solid, bodies, layers, switched off
//   callbacks that change things  retiring either side, adding colliders
//   continuous colliders          thin parts, first along the path, where a sweep starts
//   casts                         nearest, masks, triggers, inside, unlimited, segments
//   forget and clear
#include <gtest/gtest.h>

#include <string_view>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/pool/pool.h"

using namespace engine;

namespace {

// Records every contact report its object hears; `then` runs after each one.
struct Ear : Component {
    std::vector<Collider*> triggers;
    std::vector<Collision> collisions;
    std::function<void(Collider& other)> then;
    void onTriggerEnter(Collider& other) override {
        triggers.push_back(&other);
        if (then) then(other);
    }
    void onCollisionEnter(const Collision& collision) override {
        collisions.push_back(collision);
        if (then) then(*collision.collider);
    }
    size_t heard() const { return triggers.size() + collisions.size(); }
};

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PhysicsTest : public testing::Test {
protected:
    std::unique_ptr<Scene> world = std::make_unique<Scene>();
    Scene& scene() { return *world; }
    Physics& physics() { return world->system<Physics>(); }
    // Starts again from an empty scene, for tables of cases.
    void restart() { world = std::make_unique<Scene>(); }
    void pass() { physics().step(Time::fixedDeltaTime); }

    // An object at `at` with an Ear; a body unless `body` is false.
    GameObject& thing(const char* name, Vec3 at, bool body = true, Transform* parent = nullptr) {
        GameObject& object = scene().create(name, parent);
        object.transform().setPosition(at);
        if (body) object.addComponent<Rigidbody>();
        object.addComponent<Ear>();
        return object;
    }
    static BoxCollider& box(GameObject& object, Vec3 size = Vec3(1.0f)) {
        auto& collider = object.addComponent<BoxCollider>();
        collider.size = size;
        return collider;
    }
    static SphereCollider& sphere(GameObject& object, float radius) {
        auto& collider = object.addComponent<SphereCollider>();
        collider.radius = radius;
        return collider;
    }
    static CapsuleCollider& capsule(GameObject& object, float radius, float height,
                                    CapsuleCollider::Axis axis) {
        auto& collider = object.addComponent<CapsuleCollider>();
        collider.radius = radius;
        collider.height = height;
        collider.axis = axis;
        return collider;
    }
    static Ear& ear(GameObject& object) { return *object.getComponent<Ear>(); }
};

}  // namespace

// [SECTION] which shapes touch

TEST_F(PhysicsTest, EveryShapePairOverlapsExactly) {
    using Axis = CapsuleCollider::Axis;
    using Build = std::function<void(GameObject & mover, GameObject & still)>;
    struct OverlapCase {
        const char* name;
        Build build;
        bool touches;
    };
    auto at = [](GameObject& o, Vec3 p) { o.transform().setPosition(p); };
    auto turn = [](GameObject& o, Vec3 degrees) { o.transform().setEulerAngles(degrees); };
    // Two unit boxes turned 45 degrees about crossing axes, one above the other by `height`
    // (their edges meet at 1.414), inside a frame turned off the world's axes.
    auto edgeOverEdge = [](GameObject& lower, GameObject& upper, float height) {
        GameObject& frame = lower.scene().create("frame");
        frame.transform().setEulerAngles({20, 30, 10});
        for (GameObject* o : {&lower, &upper}) o->transform().setParent(&frame.transform(), false);
        lower.transform().setLocalEulerAngles({45, 0, 0});
        upper.transform().setLocalEulerAngles({0, 0, 45});
        upper.transform().setLocalPosition({0, height, 0});
    };
    const OverlapCase cases[] = {
        // A unit box turned 45 degrees reaches 0.707 from its centre along x.
        {"box-box turned, corner in",
         [&](GameObject& m, GameObject& s) {
             box(m), box(s), at(s, {1.2f, 0, 0}), turn(s, {0, 45, 0});
         },
         true},
        {"box-box turned, corner out",
         [&](GameObject& m, GameObject& s) {
             box(m), box(s), at(s, {1.25f, 0, 0}), turn(s, {0, 45, 0});
         },
         false},
        // Edge across edge in a turned frame: only an edge-by-edge axis can part them.
        {"box-box edge over edge, apart",
         [&](GameObject& m, GameObject& s) { box(m), box(s), edgeOverEdge(m, s, 1.42f); }, false},
        {"box-box edge over edge, in",
         [&](GameObject& m, GameObject& s) { box(m), box(s), edgeOverEdge(m, s, 1.40f); }, true},
        {"box-box faces touching",
         [&](GameObject& m, GameObject& s) {
             box(m), box(s), at(s, {1.0f, 0, 0});
         },
         true},
        {"box-box just apart",
         [&](GameObject& m, GameObject& s) {
             box(m), box(s), at(s, {1.001f, 0, 0});
         },
         false},
        {"box-box edges touching",
         [&](GameObject& m, GameObject& s) {
             box(m), box(s), at(s, {1.0f, 1.0f, 0});
         },
         true},
        // Near the corner the bounds overlap while the shapes do not.
        {"box-sphere at the corner, apart",
         [&](GameObject& m, GameObject& s) {
             box(m), sphere(s, 0.5f), at(s, {0.9f, 0.9f, 0});
         },
         false},
        {"box-sphere at the corner, in",
         [&](GameObject& m, GameObject& s) {
             box(m), sphere(s, 0.5f), at(s, {0.8f, 0.8f, 0});
         },
         true},
        {"box-sphere touching a face",
         [&](GameObject& m, GameObject& s) {
             box(m), sphere(s, 0.5f), at(s, {0, 1.0f, 0});
         },
         true},
        {"box-sphere centre inside",
         [&](GameObject& m, GameObject& s) {
             box(m, Vec3(4.0f)), sphere(s, 0.1f), at(s, {0.5f, 0, 0});
         },
         true},
        {"box-capsule lying above",
         [&](GameObject& m, GameObject& s) {
             box(m), capsule(s, 0.25f, 2.0f, Axis::X), at(s, {0, 0.7f, 0});
         },
         true},
        {"box-capsule lying higher",
         [&](GameObject& m, GameObject& s) {
             box(m), capsule(s, 0.25f, 2.0f, Axis::X), at(s, {0, 0.8f, 0});
         },
         false},
        // Across the box's top edge, its middle within 0.09 of the edge and its ends far off.
        {"box-capsule across an edge",
         [&](GameObject& m, GameObject& s) {
             box(m), capsule(s, 0.1f, 4.0f, Axis::Z), at(s, {0.5f + 0.06f, 0.5f + 0.06f, 0});
         },
         true},
        {"box-capsule across an edge, apart",
         [&](GameObject& m, GameObject& s) {
             box(m), capsule(s, 0.1f, 4.0f, Axis::Z), at(s, {0.5f + 0.08f, 0.5f + 0.08f, 0});
         },
         false},
        {"sphere-sphere touching",
         [&](GameObject& m, GameObject& s) {
             sphere(m, 0.5f), sphere(s, 0.5f), at(s, {0, 0, 1.0f});
         },
         true},
        {"sphere-sphere apart",
         [&](GameObject& m, GameObject& s) {
             sphere(m, 0.5f), sphere(s, 0.5f), at(s, {0, 0, 1.01f});
         },
         false},
        {"sphere-capsule at the side",
         [&](GameObject& m, GameObject& s) {
             sphere(m, 0.5f), capsule(s, 0.5f, 3.0f, Axis::Y), at(s, {0.99f, 1.0f, 0});
         },
         true},
        {"sphere-capsule past the cap",
         [&](GameObject& m, GameObject& s) {
             sphere(m, 0.5f), capsule(s, 0.5f, 3.0f, Axis::Y), at(s, {0.9f, 1.9f, 0});
         },
         false},
        {"capsule-capsule crossed",
         [&](GameObject& m, GameObject& s) {
             capsule(m, 0.5f, 3.0f, Axis::X), capsule(s, 0.5f, 3.0f, Axis::Z), at(s, {0, 0.99f, 0});
         },
         true},
        {"capsule-capsule crossed, apart",
         [&](GameObject& m, GameObject& s) {
             capsule(m, 0.5f, 3.0f, Axis::X), capsule(s, 0.5f, 3.0f, Axis::Z), at(s, {0, 1.01f, 0});
         },
         false},
        {"capsule-capsule end to end",
         [&](GameObject& m, GameObject& s) {
             capsule(m, 0.5f, 3.0f, Axis::Y), capsule(s, 0.5f, 3.0f, Axis::Y), at(s, {0, 3.0f, 0});
         },
         true},
        {"capsule-capsule side by side, apart",
         [&](GameObject& m, GameObject& s) {
             capsule(m, 0.5f, 3.0f, Axis::Y), capsule(s, 0.5f, 3.0f, Axis::Y),
                 at(s, {1.01f, 0.5f, 0});
         },
         false},
        // Scaled with its object: half-extent 1 along x reaches from 1.4 to 0.4.
        {"box scaled with its object",
         [&](GameObject& m, GameObject& s) {
             box(m), box(s), at(s, {1.4f, 0, 0}), s.transform().setLocalScale({2, 1, 1});
         },
         true},
        // Centre (0, 0, 2) of an object turned 90 degrees about y lands at x = 2.
        {"box centre turned away",
         [&](GameObject& m, GameObject& s) {
             box(m), box(s).center = {0, 0, 2}, turn(s, {0, 90, 0});
         },
         false},
        {"box centre turned onto the other",
         [&](GameObject& m, GameObject& s) {
             box(m), box(s).center = {0, 0, 2}, at(s, {-1.5f, 0, 0}), turn(s, {0, 90, 0});
         },
         true},
        {"sphere under a scaled parent",
         [&](GameObject& m, GameObject& s) {
             box(m), at(s, {0, 3, 0}), s.transform().setLocalScale(Vec3(3.0f));
             GameObject& child = s.scene().create("ball", &s.transform());
             child.transform().setLocalPosition({0, -0.8f, 0});  // world y 0.6, radius 0.3
             sphere(child, 0.1f);
         },
         true},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        GameObject& mover = thing("mover", {0, 0, 0});
        GameObject& still = thing("still", {0, 0, 0}, false);
        c.build(mover, still);
        pass();
        EXPECT_EQ(ear(mover).collisions.size(), c.touches ? 1u : 0u);
    }
}

TEST_F(PhysicsTest, BoundsFollowTheObjectsScaleAndTurn) {
    GameObject& animal = thing("animal", {1, 0, 5});
    BoxCollider& collider = box(animal, {1, 2, 4});
    collider.center = {0, 1, 0};
    animal.transform().setLocalScale(Vec3(2.0f));
    animal.transform().setEulerAngles({0, 90, 0});
    Bounds bounds = collider.bounds();
    expectNear(bounds.center, {1, 2, 5});
    expectNear(bounds.size(), {8, 4, 2});
}

// [SECTION] when and to whom

TEST_F(PhysicsTest, EnterOnceWhileOverlappingAndAgainAfterParting) {
    GameObject& mover = thing("mover", {0, 0, 0});
    box(mover);
    GameObject& wall = thing("wall", {0.8f, 0, 0}, false);
    box(wall);
    pass();
    pass();
    mover.transform().setPosition({0.1f, 0, 0});
    pass();
    EXPECT_EQ(ear(mover).collisions.size(), 1u) << "once, however long they stay together";
    EXPECT_EQ(ear(wall).collisions.size(), 1u) << "both sides hear";
    EXPECT_EQ(physics().touchingPairCount(), 1);
    mover.transform().setPosition({-2, 0, 0});
    pass();
    EXPECT_EQ(physics().touchingPairCount(), 0);
    mover.transform().setPosition({0, 0, 0});
    pass();
    EXPECT_EQ(ear(mover).collisions.size(), 2u) << "again after they parted";
}

TEST_F(PhysicsTest, SolidContactTellsEachSideTheOtherThePointAndItsNormal) {
    GameObject& ball = thing("ball", {0, 0.95f, 0});
    SphereCollider& ballShape = sphere(ball, 0.5f);
    GameObject& floor = thing("floor", {0, 0, 0}, false);
    BoxCollider& floorShape = box(floor);
    pass();
    ASSERT_EQ(ear(ball).collisions.size(), 1u);
    ASSERT_EQ(ear(floor).collisions.size(), 1u);
    const Collision& toBall = ear(ball).collisions[0];
    EXPECT_EQ(toBall.collider, &floorShape);
    expectNear(toBall.point, {0, 0.5f, 0});
    expectNear(toBall.normal, {0, 1, 0});
    const Collision& toFloor = ear(floor).collisions[0];
    EXPECT_EQ(toFloor.collider, &ballShape);
    expectNear(toFloor.normal, {0, -1, 0});
}

TEST_F(PhysicsTest, TriggerAndSolidPairsReportTheirOwnWay) {
    struct PairCase {
        const char* name;
        bool firstBody, firstTrigger, secondBody, secondTrigger;
        size_t triggers, collisions;  // heard by each side
    };
    const PairCase cases[] = {
        {"body and scenery, solid", true, false, false, false, 0, 1},
        {"body and scenery trigger", true, false, false, true, 1, 0},
        {"body trigger and scenery", true, true, false, false, 1, 0},
        {"two body triggers", true, true, true, true, 1, 0},
        {"two bodies, solid", true, false, true, false, 0, 1},
        {"scenery and scenery", false, false, false, false, 0, 0},
        {"scenery and scenery trigger", false, false, false, true, 0, 0},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        GameObject& first = thing("first", {0, 0, 0}, c.firstBody);
        sphere(first, 0.5f).isTrigger = c.firstTrigger;
        GameObject& second = thing("second", {0, 0, 0.5f}, c.secondBody);
        sphere(second, 0.5f).isTrigger = c.secondTrigger;
        pass();
        for (GameObject* side : {&first, &second}) {
            EXPECT_EQ(ear(*side).triggers.size(), c.triggers);
            EXPECT_EQ(ear(*side).collisions.size(), c.collisions);
        }
    }
}

TEST_F(PhysicsTest, LayersKeptApartNeverTouchButCastsStillSeeThem) {
    physics().setLayerCollision(3, 4, false);
    physics().setLayerCollision(3, 40, false);  // no such layer: nothing changes
    EXPECT_FALSE(physics().layersCollide(4, 3));
    EXPECT_TRUE(physics().layersCollide(3, 3));
    GameObject& spear = thing("spear", {0, 0, 0});
    spear.setLayer(3);
    box(spear);
    GameObject& part = thing("part", {0.5f, 0, 0});
    part.setLayer(4);
    box(part);
    GameObject& other = thing("other", {-0.6f, 0, 0});
    other.setLayer(5);
    box(other);
    pass();
    EXPECT_EQ(ear(spear).heard(), 1u) << "only the one on layer 5";
    EXPECT_EQ(ear(part).heard(), 0u);
    ASSERT_TRUE(physics().raycast({10, 0, 0}, {-1, 0, 0}, kInfinity, 1u << 4).has_value());
    physics().setLayerCollision(4, 3, true);
    pass();
    EXPECT_EQ(ear(spear).heard(), 2u) << "a new pair once the layers may touch";

    // A still collider that changes its own layer, with nothing moving.
    physics().setLayerCollision(3, 6, false);
    GameObject& post = thing("post", {0, 0.6f, 0}, false);
    post.setLayer(6);
    box(post);
    pass();
    pass();
    ASSERT_EQ(ear(spear).heard(), 2u);
    post.setLayer(-1);  // no layer: touches every layer
    pass();
    EXPECT_EQ(ear(spear).heard(), 3u) << "the post left the layer kept apart";
}

// An animal: a body at the root with a trigger volume, and parts that are bodies of their own.
TEST_F(PhysicsTest, OneBodyNeverTouchesItselfAndItsObjectHearsItsColliders) {
    GameObject& animal = thing("animal", {0, 0, 0});
    box(animal, Vec3(3.0f)).isTrigger = true;
    GameObject& head = thing("head", {0, 0.5f, 1}, true, &animal.transform());
    sphere(head, 0.4f);
    GameObject& leg = thing("leg", {0, -0.5f, 0.5f}, true, &animal.transform());
    capsule(leg, 0.2f, 1.0f, CapsuleCollider::Axis::Y);
    // A child collider without a body of its own belongs to the animal's body.
    GameObject& tail = thing("tail", {0, 0, -1}, false, &animal.transform());
    box(tail, Vec3(0.4f));
    pass();
    EXPECT_EQ(ear(animal).heard(), 0u) << "its own parts are no contacts";
    EXPECT_EQ(ear(head).heard(), 0u);
    EXPECT_EQ(ear(leg).heard(), 0u);

    GameObject& spear = thing("spear", {0, 0, -1.1f});
    box(spear, {0.1f, 0.1f, 0.4f});
    pass();
    // The spear meets the trigger volume and the tail; the animal hears both (the tail's as
    // its body), the tail only its own.
    EXPECT_EQ(ear(spear).triggers.size(), 1u);
    EXPECT_EQ(ear(spear).collisions.size(), 1u);
    EXPECT_EQ(ear(animal).triggers.size(), 1u);
    EXPECT_EQ(ear(animal).collisions.size(), 1u);
    EXPECT_EQ(ear(tail).collisions.size(), 1u);

    spear.transform().setPosition({0, 0.5f, 1.3f});
    pass();
    EXPECT_EQ(ear(head).collisions.size(), 1u);
    EXPECT_EQ(ear(animal).collisions.size(), 1u) << "a part with its own body keeps its contacts";
    EXPECT_EQ(head.getComponent<SphereCollider>()->attachedRigidbody(),
              head.getComponent<Rigidbody>());
    EXPECT_EQ(tail.getComponent<BoxCollider>()->attachedRigidbody(),
              animal.getComponent<Rigidbody>());
}

TEST_F(PhysicsTest, TheProjectileFindsTheAnimalFromThePartItTouched) {
    struct Animal : Component {};
    GameObject& animal = thing("animal", {0, 0, 0});
    Animal& whole = animal.addComponent<Animal>();
    GameObject& model = scene().create("model", &animal.transform());
    GameObject& head = thing("head", {0, 0, 0}, true, &model.transform());
    EXPECT_EQ(head.getComponentInParent<Animal>(), &whole);
    EXPECT_EQ(animal.getComponentInParent<Animal>(), &whole) << "its own first";
    EXPECT_EQ(head.getComponentInParent<Rigidbody>(), head.getComponent<Rigidbody>());
    EXPECT_EQ(scene().create("stray").getComponentInParent<Animal>(), nullptr);
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsTakePartInNothing) {
    GameObject& mover = thing("mover", {0, 0, 0});
    box(mover);
    GameObject& off = thing("off", {0.5f, 0, 0}, false);
    BoxCollider& offShape = box(off);
    offShape.setEnabled(false);
    GameObject& asleep = thing("asleep", {-0.5f, 0, 0}, false);
    box(asleep);
    asleep.setActive(false);
    pass();
    EXPECT_EQ(ear(mover).heard(), 0u);
    EXPECT_EQ(physics().colliderCount(), 1);
    // From either side a ray finds the mover, not the two that are off.
    EXPECT_NEAR(physics().raycast({10, 0, 0}, {-1, 0, 0})->distance, 9.5f, 1e-4f);
    EXPECT_NEAR(physics().raycast({-10, 0, 0}, {1, 0, 0})->distance, 9.5f, 1e-4f);
    // Back while still overlapping: each reports its enter then.
    offShape.setEnabled(true);
    asleep.setActive(true);
    pass();
    EXPECT_EQ(ear(mover).collisions.size(), 2u);
}

TEST_F(PhysicsTest, ARigidbodySwitchedOffLeavesItsCollidersStatic) {
    GameObject& crate = thing("crate", {0, 0, 0});
    box(crate);
    GameObject& wall = thing("wall", {0.5f, 0, 0}, false);
    box(wall);
    crate.getComponent<Rigidbody>()->setEnabled(false);
    pass();
    EXPECT_EQ(ear(crate).heard(), 0u) << "scenery with scenery";
    crate.getComponent<Rigidbody>()->setEnabled(true);
    pass();
    EXPECT_EQ(ear(crate).heard(), 1u);
}

// A projectile launched with a zero speed lands at a non-finite place: it must not hide the
// others' contacts, nor be hit by a cast, and it takes part again once it is back.
TEST_F(PhysicsTest, AColliderAtANonFinitePlaceTakesPartInNothing) {
    // In sweep order along z: the mover, the one that breaks, the wall.
    GameObject& mover = thing("mover", {0, 0, 0});
    box(mover);
    GameObject& broken = thing("broken", {0, 0, 1.2f});
    box(broken).continuous = true;
    GameObject& wall = thing("wall", {0, 0, 3}, false);
    box(wall);
    pass();
    float nan = std::nanf("");
    broken.transform().setPosition({nan, nan, nan});
    wall.transform().setPosition({0, 0, 0.6f});
    pass();
    EXPECT_EQ(ear(mover).heard(), 1u) << "the wall, though it came by the broken one";
    EXPECT_EQ(ear(broken).heard(), 0u);
    EXPECT_FALSE(physics().raycast({0, 0, -10}, {0, 0, -1}).has_value());
    EXPECT_EQ(physics().raycast({0, 0, -10}, {0, 0, 1})->collider,
              mover.getComponent<BoxCollider>());
    broken.transform().setPosition({0, 0, 1.2f});
    pass();
    EXPECT_EQ(ear(broken).heard(), 1u) << "back, it meets the wall (and sweeps from nowhere)";
}

// [SECTION] callbacks that change things

// A spear (a body) meets a pooled target (scenery) and its first listener acts; a second
// listener on the spear and the target's own listener hear only while both still take part.
TEST_F(PhysicsTest, CallbacksMayRetireEitherSide) {
    struct CallbackCase {
        const char* name;
        std::function<void(Scene&, GameObject& spear, GameObject& target)> act;
        size_t laterHears, targetHears;
    };
    const CallbackCase cases[] = {
        {"despawns the target",
         [](Scene& s, GameObject&, GameObject& t) { s.system<Pool>().despawn(t); }, 0, 0},
        // Destroying waits for the end of the frame: the target still takes part till then.
        {"destroys the target", [](Scene& s, GameObject&, GameObject& t) { s.destroy(t); }, 1, 1},
        {"deactivates the target", [](Scene&, GameObject&, GameObject& t) { t.setActive(false); },
         0, 0},
        {"despawns itself", [](Scene&, GameObject& s, GameObject&) { s.setActive(false); }, 0, 0},
        {"disables its collider",
         [](Scene&, GameObject& s, GameObject&) {
             s.getComponent<BoxCollider>()->setEnabled(false);
         },
         0, 0},
        {"disables only its listener",
         [](Scene&, GameObject& s, GameObject&) { s.getComponent<Ear>()->setEnabled(false); }, 1,
         1},
    };
    for (const CallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        const Template& kind =
            scene().system<Pool>().add({"target", {}, Vec3(1.0f), [](GameObject& o) {
                                            o.addComponent<Ear>();
                                            o.addComponent<BoxCollider>();
                                        }});
        GameObject& target = scene().system<Pool>().spawn(kind, {0, 0, 0}, Quat(1, 0, 0, 0));
        GameObject& spear = thing("spear", {0, 0, 0.3f});
        box(spear, Vec3(0.2f));
        Ear& later = spear.addComponent<Ear>();
        ear(spear).then = [&, act = c.act](Collider&) { act(scene(), spear, target); };
        pass();
        EXPECT_EQ(ear(spear).heard(), 1u);
        EXPECT_EQ(later.heard(), c.laterHears);
        EXPECT_EQ(ear(target).heard(), c.targetHears);
        pass();
        EXPECT_EQ(ear(spear).heard(), 1u) << "nothing new on the next pass";
        scene().tick(0.0f);  // the end of a frame, where the destroyed go
    }
}

TEST_F(PhysicsTest, AColliderAddedByACallbackWaitsForTheNextPass) {
    GameObject& spear = thing("spear", {0, 0, 0});
    box(spear);
    GameObject& wall = thing("wall", {0.5f, 0, 0}, false);
    box(wall);
    GameObject* extra = nullptr;
    ear(spear).then = [&](Collider&) {
        if (extra) return;
        extra = &thing("extra", {0, 0, 0}, false);
        box(*extra);
    };
    pass();
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(ear(spear).heard(), 1u);
    EXPECT_EQ(ear(*extra).heard(), 0u);
    pass();
    EXPECT_EQ(ear(spear).heard(), 2u);
    EXPECT_EQ(ear(*extra).heard(), 1u);
}

TEST_F(PhysicsTest, ARespawnedAnimalReportsAgain) {
    auto& pool = scene().system<Pool>();
    const Template& kind = pool.add({"boar", {}, Vec3(1.0f), [](GameObject& o) {
                                         o.addComponent<Rigidbody>();
                                         o.addComponent<Ear>();
                                         o.addComponent<SphereCollider>();
                                     }});
    GameObject& wall = thing("wall", {0, 0, 0}, false);
    box(wall);
    GameObject& boar = pool.spawn(kind, {0, 0, 0}, Quat(1, 0, 0, 0));
    pass();
    EXPECT_EQ(ear(boar).heard(), 1u);
    pool.despawn(boar);
    EXPECT_EQ(physics().touchingPairCount(), 0) << "a retired collider forgets its pairs";
    EXPECT_EQ(&pool.spawn(kind, {0, 0, 0}, Quat(1, 0, 0, 0)), &boar);
    pass();
    EXPECT_EQ(ear(boar).heard(), 2u);
}

// [SECTION] continuous colliders

TEST_F(PhysicsTest, AFastMoverNeverPassesThroughAThinPart) {
    using Shape = std::function<void(GameObject & part)>;
    struct SweepCase {
        const char* name;
        Shape shape;
        bool sphereMover;
    };
    const SweepCase cases[] = {
        {"thin box",
         [](GameObject& p) {
             box(p, {2, 2, 0.02f});
         },
         false},
        {"small sphere", [](GameObject& p) { sphere(p, 0.03f); }, false},
        {"thin capsule across",
         [](GameObject& p) { capsule(p, 0.01f, 3, CapsuleCollider::Axis::X); }, false},
        {"turned thin box",
         [](GameObject& p) {
             box(p, {2, 2, 0.02f}), p.transform().setEulerAngles({0, 30, 20});
         },
         false},
        {"sphere mover, thin box",
         [](GameObject& p) {
             box(p, {2, 2, 0.02f});
         },
         true},
        {"sphere mover, thin capsule",
         [](GameObject& p) { capsule(p, 0.01f, 3, CapsuleCollider::Axis::Y); }, true},
    };
    for (bool continuous : {false, true}) {
        for (const SweepCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (continuous ? ", continuous" : ", discrete"));
            restart();
            // A part at z = 5 and a spear that jumps from z = 4.4 to 5.6 between two passes.
            GameObject& part = thing("part", {0, 0, 5}, false);
            c.shape(part);
            GameObject& spear = thing("spear", {0, 0, 4.4f});
            Collider& shape = c.sphereMover ? static_cast<Collider&>(sphere(spear, 0.05f))
                                            : box(spear, {0.05f, 0.05f, 0.3f});
            shape.continuous = continuous;
            pass();
            spear.transform().setPosition({0, 0, 5.6f});
            pass();
            ASSERT_EQ(ear(spear).collisions.size(), continuous ? 1u : 0u);
            if (!continuous) continue;
            // Where it first touched: the near side of the part, facing the spear.
            const Collision& hit = ear(spear).collisions[0];
            EXPECT_LT(hit.point.z, 5.0f);
            EXPECT_GT(hit.point.z, 4.9f);
            EXPECT_LT(hit.normal.z, -0.5f);
        }
    }
}

// Passes where nothing moves stand on the last one's pairs; they must still end a contact that
// only the last pass's path made, and see what changed meanwhile.
TEST_F(PhysicsTest, PassesAtRestKeepTheirPairsAndStillSeeChanges) {
    GameObject& wall = thing("wall", {0, 0, 5}, false);
    box(wall, {2, 2, 0.02f});
    GameObject& spear = thing("spear", {0, 0, 4.4f});
    box(spear, Vec3(0.1f)).continuous = true;
    pass();
    spear.transform().setPosition({0, 0, 5.6f});  // through the wall along its path
    pass();
    ASSERT_EQ(ear(spear).collisions.size(), 1u);
    for (int i = 0; i < 3; ++i) pass();  // at rest beyond it
    spear.transform().setPosition({0, 0, 4.4f});  // back through it
    pass();
    EXPECT_EQ(ear(spear).collisions.size(), 2u) << "the path alone touched: a new contact";

    GameObject& crate = thing("crate", {0, 0, 0});
    box(crate);
    pass();
    GameObject& rock = thing("rock", {0, 0, 3}, false);
    BoxCollider& stone = box(rock);
    pass();
    for (int i = 0; i < 3; ++i) pass();
    EXPECT_EQ(ear(crate).heard(), 0u);
    stone.size = Vec3(6.0f);  // grows over the crate while nothing moves
    pass();
    pass();
    EXPECT_EQ(ear(crate).collisions.size(), 1u) << "once, and not again at rest";
    stone.isTrigger = true;
    stone.size = Vec3(1.0f);
    pass();
    stone.size = Vec3(6.0f);
    pass();
    EXPECT_EQ(ear(crate).triggers.size(), 1u) << "a trigger now";
}

// Passes in which nothing joins or leaves work on from the last pass's sorted colliders and
// groups; a part that moves alone must still carry its group's bounds along, whether or not
// it passes others on the sweep axis.
TEST_F(PhysicsTest, APartThatMovesAloneStillMeetsWhatItReaches) {
    struct Case {
        const char* name;
        Vec3 to;  // where the animal's second part goes, the rest standing still
    };
    const Case cases[] = {
        {"ahead along the axis, keeping its place in the order", {0, 0, 9.6f}},
        {"behind every other collider on the axis", {0, 0, -9.6f}},
        {"sideways, off the axis", {9.6f, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        GameObject& animal = thing("animal", {0, 0, 0});
        GameObject& head = thing("head", {0, 0, 1}, true, &animal.transform());
        box(head);
        GameObject& tail = thing("tail", {0, 0, 2}, true, &animal.transform());
        box(tail);
        GameObject& posts = scene().create("posts");
        for (Vec3 at : {Vec3(0, 0, 10), Vec3(0, 0, -10), Vec3(10, 0, 2)})
            box(thing("post", at, false, &posts.transform()));
        pass();
        pass();  // the lists are kept from here on
        tail.transform().setPosition(c.to);
        pass();
        EXPECT_EQ(ear(tail).collisions.size(), 1u);
        EXPECT_EQ(ear(head).heard(), 0u);
    }
}

TEST_F(PhysicsTest, TheFirstPartAlongThePathIsTouchedFirst) {
    std::vector<std::string> order;
    // Flying toward -z it meets "first" at 0.8 before "second" at 0.4, the reverse of the
    // order along the axis.
    GameObject& spear = thing("spear", {0, 0, 1.2f});
    BoxCollider& tip = box(spear, Vec3(0.1f));
    tip.continuous = true;
    ear(spear).then = [&](Collider& other) { order.push_back(other.gameObject().name()); };
    for (auto [name, z] : {std::pair{"second", 0.4f}, std::pair{"first", 0.8f}})
        box(thing(name, {0, 0, z}), {1, 1, 0.02f});
    pass();
    spear.transform().setPosition({0, 0, 0});
    pass();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

    // Back where it started, touching nothing; then a spear that sticks in the first part
    // (its collider off) never hears of the second.
    spear.transform().setPosition({0, 0, 1.2f});
    pass();
    pass();
    order.clear();
    ear(spear).then = [&](Collider& other) {
        order.push_back(other.gameObject().name());
        tip.setEnabled(false);
    };
    spear.transform().setPosition({0, 0, 0});
    pass();
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    EXPECT_EQ(ear(*scene().find("second")).heard(), 1u) << "only from the first flight";
}

TEST_F(PhysicsTest, AMoverSweepsFromWhereItWasEnabledNotFromItsLastLife) {
    auto& pool = scene().system<Pool>();
    const Template& kind = pool.add({"spear", {}, Vec3(1.0f), [](GameObject& o) {
                                         o.addComponent<Rigidbody>();
                                         o.addComponent<Ear>();
                                         o.addComponent<BoxCollider>().continuous = true;
                                     }});
    GameObject& part = thing("part", {0, 0, 0}, false);
    box(part, {4, 4, 0.1f});
    // Thrown and moved on in the same frame, before any pass.
    GameObject& spear = pool.spawn(kind, {0, 0, -1}, Quat(1, 0, 0, 0));
    spear.transform().setPosition({0, 0, 1});
    pass();
    EXPECT_EQ(ear(spear).heard(), 1u);
    pool.despawn(spear);
    pool.spawn(kind, {0, 0, -10}, Quat(1, 0, 0, 0));
    pass();
    EXPECT_EQ(ear(spear).heard(), 1u) << "no path from z = 1 to z = -10 through the part";
}

TEST_F(PhysicsTest, PassesRunInTheFixedStepsOfAFrame) {
    GameObject& mover = thing("mover", {0, 0, 0});
    box(mover);
    GameObject& wall = thing("wall", {0.5f, 0, 0}, false);
    box(wall);
    scene().tick(Time::fixedDeltaTime);
    EXPECT_EQ(ear(mover).heard(), 1u);
}

// [SECTION] casts

TEST_F(PhysicsTest, CastsFindTheNearestHit) {
    // Along +z from the origin: a trigger at 3, a box on layer 5 at 5, a sphere at 10, a
    // standing capsule at 15 and a box very far off, all centred on the ray.
    GameObject& volume = thing("volume", {0, 0, 3}, false);
    BoxCollider& volumeShape = box(volume);
    volumeShape.isTrigger = true;
    GameObject& crate = thing("crate", {0, 0, 5}, false);
    BoxCollider& crateShape = box(crate);
    crate.setLayer(5);
    SphereCollider& ballShape = sphere(thing("ball", {0, 0, 10}, false), 1.0f);
    CapsuleCollider& poleShape =
        capsule(thing("pole", {0, 0, 15}, false), 0.5f, 4.0f, CapsuleCollider::Axis::Y);
    BoxCollider& farShape = box(thing("far", {0, 0, 1e5f}, false));

    struct CastCase {
        const char* name;
        Vec3 origin, direction;
        float maxDistance;
        uint32_t mask;
        Triggers triggers;
        Collider* expected;  // nullptr: no hit
        float distance;
        Vec3 normal;
    };
    const uint32_t notFive = kAllLayers & ~(1u << 5);
    const Vec3 ahead{0, 0, 1}, facing{0, 0, -1};
    const CastCase cases[] = {
        {"nearest, triggers passed",
         {0, 0, 0},
         ahead,
         kInfinity,
         kAllLayers,
         Triggers::Ignore,
         &crateShape,
         4.5f,
         facing},
        {"triggers hit",
         {0, 0, 0},
         ahead,
         kInfinity,
         kAllLayers,
         Triggers::Hit,
         &volumeShape,
         2.5f,
         facing},
        {"layer masked out",
         {0, 0, 0},
         {0, 0, 2},
         kInfinity,
         notFive,
         Triggers::Ignore,
         &ballShape,
         9.0f,
         facing},
        {"short of everything",
         {0, 0, 0},
         ahead,
         4.0f,
         kAllLayers,
         Triggers::Ignore,
         nullptr,
         0,
         {}},
        {"pointing away", {0, 0, 0}, facing, kInfinity, kAllLayers, Triggers::Hit, nullptr, 0, {}},
        {"starting inside the crate",
         {0, 0, 5},
         ahead,
         kInfinity,
         kAllLayers,
         Triggers::Ignore,
         &ballShape,
         4.0f,
         facing},
        {"starting inside the ball",
         {0, 0, 10},
         ahead,
         kInfinity,
         kAllLayers,
         Triggers::Ignore,
         &poleShape,
         4.5f,
         facing},
        {"capsule side",
         {-5, 0.5f, 15},
         {1, 0, 0},
         kInfinity,
         kAllLayers,
         Triggers::Ignore,
         &poleShape,
         4.5f,
         {-1, 0, 0}},
        {"capsule cap",
         {0, 10, 15},
         {0, -1, 0},
         kInfinity,
         kAllLayers,
         Triggers::Ignore,
         &poleShape,
         8.0f,
         {0, 1, 0}},
        {"capsule cap, slanting",
         {0, 10, 15 + 0.3f},
         {0, -1, 0},
         kInfinity,
         kAllLayers,
         Triggers::Ignore,
         &poleShape,
         8.1f,
         {0, 0.8f, 0.6f}},
        {"unlimited length",
         {0, 0, 20},
         ahead,
         kInfinity,
         kAllLayers,
         Triggers::Ignore,
         &farShape,
         1e5f - 20.5f,
         facing},
        {"limited length",
         {0, 0, 20},
         ahead,
         1000.0f,
         kAllLayers,
         Triggers::Ignore,
         nullptr,
         0,
         {}},
        {"zero direction",
         {0, 0, 0},
         {0, 0, 0},
         kInfinity,
         kAllLayers,
         Triggers::Hit,
         nullptr,
         0,
         {}},
        {"not a number",
         {0, 0, std::nanf("")},
         ahead,
         kInfinity,
         kAllLayers,
         Triggers::Hit,
         nullptr,
         0,
         {}},
    };
    for (const CastCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = physics().raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider, c.expected);
        float tolerance = c.distance * 1e-6f + 1e-4f;
        EXPECT_NEAR(hit->distance, c.distance, tolerance);
        expectNear(hit->point, c.origin + glm::normalize(c.direction) * c.distance, tolerance * 10);
        expectNear(hit->normal, c.normal);
    }
}

TEST_F(PhysicsTest, LinecastsStopAtTheirEnd) {
    GameObject& brick = thing("brick", {0, 0, 5}, false);
    BoxCollider& shape = box(brick);
    brick.transform().setEulerAngles({0, 45, 0});
    auto hit = physics().linecast({0, 0, 0}, {0, 0, 10});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &shape);
    EXPECT_NEAR(hit->distance, 5.0f - std::sqrt(0.5f), 1e-4f) << "the turned box's edge";
    EXPECT_FALSE(physics().linecast({0, 0, 0}, {0, 0, 4}).has_value());
    EXPECT_FALSE(physics().linecast({0, 0, 0}, {0, 0, 0}).has_value());
    EXPECT_FALSE(physics().linecast({0, 0, 0}, {0, 0, 10}, ~1u).has_value()) << "layer 0 masked";
}

// A path cast must give what a linecast on each segment in turn gives: the first segment
// that hits wins even when a later one passes nearer the start, and each segment keeps the
// linecast's own rules (masks, its start inside a collider, non-finite ends).
TEST_F(PhysicsTest, APathStopsAtTheFirstSegmentThatHits) {
    GameObject& near = thing("near", {0, 0, 1}, false);
    BoxCollider& nearShape = box(near, {1, 1, 0.2f});
    GameObject& far = thing("far", {4, 0, 4}, false);
    BoxCollider& farShape = box(far, {1, 1, 1});
    far.setLayer(3);
    const Vec3 nan(std::nanf(""));
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        uint32_t mask;
        Collider* collider;  // nullptr: no hit
        int segment;
    };
    std::vector<Vec3> longWay;  // 29 segments of a metre toward the far box, many runs of them
    for (int z = -20; z < 10; ++z) longWay.push_back({4, 0, float(z)});
    const std::vector<Case> cases = {
        {"a long way, met late", longWay, kAllLayers, &farShape, 23},
        {"round the near box to the far one", {{-2, 0, 0}, {-2, 0, 4}, {6, 0, 4}}, kAllLayers,
         &farShape, 1},
        {"the near box on the second segment", {{3, 0, -2}, {0, 0, -2}, {0, 0, 4}}, kAllLayers,
         &nearShape, 1},
        {"the far box's layer masked", {{-2, 0, 0}, {-2, 0, 4}, {6, 0, 4}}, ~(1u << 3), nullptr,
         0},
        {"starting inside the near box", {{0, 0, 1}, {0, 0, 3}}, kAllLayers, nullptr, 0},
        {"a non-finite point skips its segments", {{0, 0, -1}, nan, {4, 0, 2}, {4, 0, 6}},
         kAllLayers, &farShape, 2},
        {"a single point", {{0, 0, 0}}, kAllLayers, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto met = physics().linecastPath(c.points, c.mask);
        ASSERT_EQ(met.has_value(), c.collider != nullptr);
        if (!met) continue;
        EXPECT_EQ(met->hit.collider, c.collider);
        EXPECT_EQ(met->segment, c.segment);
        auto alone = physics().linecast(c.points[size_t(c.segment)],
                                        c.points[size_t(c.segment) + 1], c.mask);
        ASSERT_TRUE(alone.has_value());
        EXPECT_EQ(alone->collider, met->hit.collider);
        EXPECT_FLOAT_EQ(alone->distance, met->hit.distance);
    }
}

TEST_F(PhysicsTest, CastsSeeCollidersWhereTheyStoodAtTheLastPass) {
    GameObject& crate = thing("crate", {0, 0, 5}, false);
    box(crate);
    EXPECT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}).has_value()) << "seen once enabled";
    crate.transform().setPosition({10, 0, 5});
    EXPECT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}).has_value());
    pass();
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}).has_value());
}

// A box with no parent (a projectile in flight) is placed by its bounds alone and gets its
// shape only when a cast or a pair test asks: it must be the shape it had where the pass
// placed it, to the bit the shape of a parented twin at the same world pose, even when the
// box has moved, turned and changed its size since. A box flattened on one axis too.
TEST_F(PhysicsTest, AnUnparentedBoxIsCastAndTouchedAsItStoodAtItsPass) {
    for (Vec3 scale : {Vec3(1, 1.5f, 2), Vec3(1, 0, 2)}) {
        SCOPED_TRACE(scale.y);
        restart();
        GameObject& root = thing("root", {0, 0, 0}, false);
        GameObject& loose = thing("loose", {0.3f, 0.2f, 5}, false);
        GameObject& held = thing("held", {0.3f, 0.2f, 5}, false, &root.transform());
        GameObject* twins[] = {&loose, &held};
        BoxCollider* boxes[] = {&box(loose, {2, 1.5f, 1}), &box(held, {2, 1.5f, 1})};
        for (int i = 0; i < 2; ++i) {
            twins[i]->transform().setLocalRotation(fromEuler({20, 35, 10}));
            twins[i]->transform().setLocalScale(scale);
            twins[i]->setLayer(1 + i);
            boxes[i]->center = {0.1f, 0, 0.2f};
        }
        box(thing("part", {0.3f, 3, 5}), {4, 1, 4});
        pass();
        for (GameObject* twin : twins) twin->transform().setPosition({0.3f, 2.0f, 5});
        pass();
        ASSERT_EQ(ear(loose).collisions.size(), ear(held).collisions.size());
        ASSERT_TRUE(scale.y == 0.0f || ear(loose).collisions.size() == 1u);
        for (size_t k = 0; k < ear(loose).collisions.size(); ++k) {
            EXPECT_EQ(ear(loose).collisions[k].point, ear(held).collisions[k].point);
            EXPECT_EQ(ear(loose).collisions[k].normal, ear(held).collisions[k].normal);
        }

        for (int i = 0; i < 2; ++i) {
            twins[i]->transform().setPosition({0.3f, 2.0f, 30});
            twins[i]->transform().setLocalRotation(fromEuler({0, 80, 0}));
            boxes[i]->size = Vec3(0.1f);
            boxes[i]->center = Vec3(0.0f);
        }
        std::optional<RaycastHit> hits[2];
        for (int i = 0; i < 2; ++i)
            hits[i] = physics().raycast({0.3f, 1.9f, 0}, {0, 0, 1}, kInfinity, 1u << (1 + i));
        ASSERT_EQ(hits[0].has_value(), hits[1].has_value());
        ASSERT_TRUE(scale.y == 0.0f || hits[0].has_value());
        if (hits[0]) {
            EXPECT_LT(hits[0]->distance, 6.0f) << "where it stood at the pass";
            EXPECT_EQ(hits[0]->collider, boxes[0]);
            EXPECT_EQ(hits[0]->distance, hits[1]->distance);
            EXPECT_EQ(hits[0]->point, hits[1]->point);
            EXPECT_EQ(hits[0]->normal, hits[1]->normal);
        }
        if (scale.y == 0.0f) continue;
        pass();
        hits[0] = physics().raycast({0.3f, 2.0f, 0}, {0, 0, 1}, kInfinity, 1u << 1);
        ASSERT_TRUE(hits[0].has_value());
        EXPECT_GT(hits[0]->distance, 29.0f) << "placed again at the next pass";
    }
}

// A caller keeps a cast's answer while nothing changed in the region the cast went through;
// a change anywhere else must not cost it the answer, and a change inside it must.
TEST_F(PhysicsTest, ACastsRegionChangesOnlyWithWhatIsInIt) {
    const Bounds region{{0, 0, 5}, {1, 1, 5}};  // the ray from the origin up to z = 10
    struct Case {
        const char* name;
        void (*act)(GameObject& inside, GameObject& outside, Scene& scene);
        bool changed;
        int passes = 1;
    };
    const Case cases[] = {
        {"nothing happens", [](GameObject&, GameObject&, Scene&) {}, false},
        {"a collider elsewhere moves",
         [](GameObject&, GameObject& out, Scene&) { out.transform().setPosition({40, 0, 5}); }, false},
        {"a collider elsewhere joins",
         [](GameObject&, GameObject&, Scene& s) {
             GameObject& o = s.create("new");
             o.transform().setPosition({40, 0, 0});
             o.addComponent<BoxCollider>();
         },
         false, 0},
        {"a collider moves into it",
         [](GameObject&, GameObject& out, Scene&) { out.transform().setPosition({0, 0, 8}); }, true},
        {"a collider in it moves out",
         [](GameObject& in, GameObject&, Scene&) { in.transform().setPosition({30, 0, 0}); }, true},
        {"a collider in it grows",
         [](GameObject& in, GameObject&, Scene&) { in.getComponent<BoxCollider>()->size = {2, 2, 2}; },
         true},
        {"a collider in it turns trigger",
         [](GameObject& in, GameObject&, Scene&) { in.getComponent<BoxCollider>()->isTrigger = true; },
         true},
        {"a collider in it is switched off",
         [](GameObject& in, GameObject&, Scene&) { in.getComponent<BoxCollider>()->setEnabled(false); },
         true, 0},
        {"a collider joins in it, seen before any pass",
         [](GameObject&, GameObject&, Scene& s) {
             s.create("new").addComponent<BoxCollider>().center = {0, 0, 3};
         },
         true, 0},
        {"one moves into it among many changes elsewhere",
         [](GameObject&, GameObject& out, Scene& s) {
             for (int i = 0; i < 100; ++i) {
                 GameObject& o = s.create("far");
                 o.transform().setPosition({50.0f + float(i) * 3.0f, 0, 0});
                 o.addComponent<BoxCollider>();
             }
             out.transform().setPosition({0, 0, 8});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        GameObject& inside = thing("inside", {0, 0, 6}, false);
        box(inside);
        GameObject& outside = thing("outside", {20, 0, 5}, false);
        box(outside);
        pass();
        uint64_t seen = physics().castVersion();
        c.act(inside, outside, scene());
        for (int i = 0; i < c.passes; ++i) pass();
        EXPECT_EQ(physics().changedWithin(seen, region), c.changed);
    }
}

// An answer kept over passes in which only far colliders moved still holds; one older than
// the changes kept is taken as changed.
TEST_F(PhysicsTest, ACastsRegionKeepsItsAnswerOverManyPassesElsewhere) {
    const Bounds region{{0, 0, 5}, {1, 1, 5}};
    GameObject& far = thing("far", {20, 0, 0}, false);
    box(far);
    pass();
    uint64_t seen = physics().castVersion();
    for (int i = 1; i <= 5; ++i) {
        far.transform().setPosition({20.0f + float(i), 0, 0});
        pass();
        ASSERT_FALSE(physics().changedWithin(seen, region)) << "pass " << i;
        seen = physics().castVersion();  // the caller keeps its answer at the new version
    }
    // A change inside, then passes with changes elsewhere only: a caller that last looked
    // before all of them must still hear of the one inside.
    GameObject& comer = thing("comer", {0, 0, 4}, false);
    box(comer);
    pass();
    for (int i = 0; i < 3; ++i) {
        far.transform().setPosition({30.0f + float(i), 0, 0});
        pass();
    }
    EXPECT_TRUE(physics().changedWithin(seen, region));
}

// A collider that stands still keeps its placed shape between passes; any change of its own
// numbers or of a transform on its chain must place it again.
TEST_F(PhysicsTest, AStillColliderIsPlacedAgainWhenItsNumbersOrItsChainChange) {
    struct Case {
        const char* name;
        void (*act)(GameObject& base, GameObject& wall, BoxCollider& shape);
        Vec3 wallLocal{3, 0, 0};  // under the base at the origin: x from 2.5 to 3.5
        Vec3 wallSize{1, 1, 1};
    };
    const Case cases[] = {
        {"box grows", [](GameObject&, GameObject&, BoxCollider& c) { c.size = {6, 1, 1}; }},
        {"box centre moves", [](GameObject&, GameObject&, BoxCollider& c) { c.center = {-2.5f, 0, 0}; }},
        {"parent moves", [](GameObject& base, GameObject&, BoxCollider&) { base.transform().setPosition({-2.5f, 0, 0}); }},
        {"parent scales", [](GameObject& base, GameObject&, BoxCollider&) { base.transform().setLocalScale({0.15f, 1, 1}); }},
        {"wall turns with its parent",
         [](GameObject& base, GameObject&, BoxCollider&) { base.transform().setEulerAngles({0, 90, 0}); },
         {3, 0, 0}, {1, 1, 6.1f}},  // long along z; turned, along x through the probe
        {"wall moves to another parent",
         [](GameObject&, GameObject& wall, BoxCollider&) {
             GameObject& other = wall.scene().create("other");
             other.transform().setPosition({-2.5f, 0, 0});
             wall.transform().setParent(&other.transform(), false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        GameObject& probe = thing("probe", {0, 0, 0});
        sphere(probe, 0.5f);
        GameObject& base = scene().create("base");
        GameObject& wall = thing("wall", {0, 0, 0}, false, &base.transform());
        wall.transform().setLocalPosition(c.wallLocal);
        BoxCollider& shape = box(wall, c.wallSize);
        if (c.wallSize.z > 1.0f) {  // turning about its own middle
            base.transform().setPosition(c.wallLocal);
            wall.transform().setLocalPosition(Vec3(0.0f));
        }
        pass();
        pass();
        ASSERT_EQ(ear(probe).heard(), 0u);
        c.act(base, wall, shape);
        pass();
        EXPECT_EQ(ear(probe).heard(), 1u) << "the wall reached the probe";
        EXPECT_TRUE(physics().raycast({0.51f, 0, -3}, {0, 0, 1}).has_value()) << "casts see it there";
    }
}

// Only the colliders whose chain moved are placed again at a pass, so every way a chain can
// move one must reach it, and one that left must stop hearing of its old chain. The probe
// at the origin; the wall under root -> middle, at x = 3.
TEST_F(PhysicsTest, AColliderFollowsEveryMoveOfItsChainWhileItTakesPart) {
    struct Chain {
        GameObject &root, &middle, &wall;
        BoxCollider& shape;
        std::function<void()> pass;
    };
    struct Case {
        const char* name;
        std::function<void(Chain&)> act;
        bool reaches = true;  // the wall reaches the probe
        size_t contacts = 1;  // that the probe hears then
    };
    auto moveTop = [](Chain& c) { c.root.transform().setPosition({-2.5f, 0, 0}); };
    // Moves the top and destroys the wall from an update, after that frame's pass.
    struct Wrecker : Component {
        std::function<void()> then;
        void update() override {
            if (then) then();
            then = nullptr;
        }
    };
    const Case cases[] = {
        {"the top of a longer chain moves", moveTop},
        {"its parent moved under another that moves later",
         [&](Chain& c) {
             GameObject& other = c.root.scene().create("other");
             c.middle.transform().setParent(&other.transform(), true);
             c.pass();
             other.transform().setPosition({-2.5f, 0, 0});
         }},
        {"its old parent moves after it left",
         [&](Chain& c) {
             c.middle.transform().setParent(nullptr, true);
             c.pass();
             moveTop(c);
         },
         false},
        {"of two colliders on it, the newer leaves",
         [&](Chain& c) {
             box(c.wall).setEnabled(false);
             c.pass();
             moveTop(c);
         }},
        {"of two colliders on it, the older leaves",
         [&](Chain& c) {
             box(c.wall);
             c.pass();
             c.shape.setEnabled(false);
             moveTop(c);
         }},
        {"of three, the middle one leaves",
         [&](Chain& c) {
             BoxCollider& second = box(c.wall);
             box(c.wall);
             c.pass();
             second.setEnabled(false);
             c.shape.setEnabled(false);
             moveTop(c);
         }},
        {"of three, the middle one leaves and another collider takes its slot",
         [&](Chain& c) {
             BoxCollider& second = box(c.wall);
             box(c.wall);
             c.pass();
             second.setEnabled(false);
             box(thing("elsewhere", {0, 0, 50}, false));
             moveTop(c);
         },
         true, 2},
        {"switched off, moved, switched on",
         [&](Chain& c) {
             c.shape.setEnabled(false);
             moveTop(c);
             c.pass();
             c.shape.setEnabled(true);
         }},
        {"its object deactivated, moved and back",
         [&](Chain& c) {
             c.wall.setActive(false);
             moveTop(c);
             c.pass();
             c.wall.setActive(true);
         }},
        {"moved and destroyed in one frame",
         [&](Chain& c) {
             c.root.addComponent<Wrecker>().then = [&c, moveTop] {
                 moveTop(c);
                 c.wall.transform().setLocalPosition({2.0f, 0, 0});
                 c.wall.scene().destroy(c.wall);
             };
             c.root.scene().tick(Time::fixedDeltaTime);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        GameObject& probe = thing("probe", {0, 0, 0});
        sphere(probe, 0.5f);
        GameObject& root = scene().create("root");
        GameObject& middle = scene().create("middle", &root.transform());
        GameObject& wall = thing("wall", {3, 0, 0}, false, &middle.transform());
        BoxCollider& shape = box(wall);
        Chain chain{root, middle, wall, shape, [this] { pass(); }};
        pass();
        pass();
        ASSERT_EQ(ear(probe).heard(), 0u);
        c.act(chain);
        pass();
        EXPECT_EQ(ear(probe).heard(), c.reaches ? c.contacts : 0u);
        EXPECT_EQ(physics().raycast({0.51f, 0, -3}, {0, 0, 1}).has_value(), c.reaches)
            << "casts see it where the pass placed it";
    }
}

// [SECTION] forget and clear

// Colliders that leave between passes, some of them joined since the last one, in any order:
// casts and passes see exactly the others.
TEST_F(PhysicsTest, CollidersLeavingBetweenPassesTakeOnlyThemselvesAway) {
    std::vector<BoxCollider*> crates;
    auto add = [&](float x) { crates.push_back(&box(thing("crate", {x, 0, 5}, false))); };
    for (int i = 0; i < 6; ++i) add(float(i) * 3.0f);
    pass();
    add(18.0f);
    add(21.0f);
    for (int gone : {1, 7, 4, 0}) crates[size_t(gone)]->setEnabled(false);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "before the next pass" : "after it");
        EXPECT_EQ(physics().colliderCount(), 4);
        for (size_t i = 0; i < crates.size(); ++i) {
            auto hit = physics().raycast({float(i) * 3.0f, 0, 0}, {0, 0, 1});
            EXPECT_EQ(hit ? hit->collider : nullptr, crates[i]->enabled() ? crates[i] : nullptr)
                << "crate " << i;
        }
        pass();
    }
}

TEST_F(PhysicsTest, ForgetAndClearDropCollidersAndPairs) {
    GameObject& mover = thing("mover", {0, 0, 0});
    box(mover);
    GameObject& wall = thing("wall", {0.5f, 0, 0}, false);
    box(wall);
    pass();
    ASSERT_EQ(physics().touchingPairCount(), 1);
    physics().forget(wall);
    EXPECT_EQ(physics().touchingPairCount(), 0);
    EXPECT_EQ(physics().colliderCount(), 1);
    EXPECT_FALSE(physics().raycast({0.9f, 5, 0}, {0, -1, 0}).has_value());
    pass();
    EXPECT_EQ(ear(mover).heard(), 1u) << "a forgotten collider is in no pair";

    physics().clear();
    EXPECT_EQ(physics().colliderCount(), 0);
    EXPECT_FALSE(physics().raycast({0, 5, 0}, {0, -1, 0}).has_value());
    pass();
    EXPECT_EQ(ear(mover).heard(), 1u);
    // Switched off and on again, both take part again.
    for (GameObject* object : {&mover, &wall}) {
        object->setActive(false);
        object->setActive(true);
    }
    pass();
    EXPECT_EQ(ear(mover).heard(), 2u);
}

TEST_F(PhysicsTest, AReloadStartsFromNothing) {
    Scene reloading([](Scene& s) {
        GameObject& a = s.create("a");
        a.addComponent<Rigidbody>();
        a.addComponent<SphereCollider>();
        s.create("b").addComponent<SphereCollider>();
    });
    reloading.build();
    reloading.tick(Time::fixedDeltaTime);
    Physics& here = reloading.system<Physics>();
    EXPECT_EQ(here.colliderCount(), 2);
    EXPECT_EQ(here.touchingPairCount(), 1);
    reloading.requestReload();
    reloading.tick(Time::fixedDeltaTime);
    EXPECT_EQ(here.colliderCount(), 2) << "the rebuilt scene's own colliders";
    EXPECT_EQ(here.touchingPairCount(), 0);
    reloading.tick(Time::fixedDeltaTime);
    EXPECT_EQ(here.touchingPairCount(), 1);
}
