// Transforms: Euler order, world and local poses, hierarchy paths and activity.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/core.h"
#include "engine/pool/pool.h"

using namespace engine;

namespace {
// Compares component by component; the default tolerance leaves room for float rounding in
// rotations and matrix products.
void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
}  // namespace

TEST(Euler, AxesFollowTheLeftHandedConvention) {
    struct Case {
        Vec3 euler;
        Vec3 forward;
    };
    // Angles are in degrees. A pitch of 30 turns (0, 0, 1) into (0, -sin 30, cos 30) = (0, -0.5,
    // 0.866).
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{30, 0, 0}, {0, -0.5f, 0.8660254f}},  // positive x tips the nose down
        {{-30, 0, 0}, {0, 0.5f, 0.8660254f}},
        {{0, 90, 0}, {1, 0, 0}},               // positive y turns right
        {{0, 0, 45}, {0, 0, 1}},               // roll keeps the forward axis
    };
    for (const Case& c : cases) expectNear(fromEuler(c.euler) * kForward, c.forward);
}

TEST(Euler, ZThenXThenYOrder) {
    // Rolling first, then pitching, then yawing: the up axis shows the order.
    Quat q = fromEuler({90, 90, 0});
    // Pitch carries up to +z, then yaw carries that to +x. Yawing first would leave up unchanged
    // and the pitch would end it at +z.
    expectNear(q * kUp, {1, 0, 0});
    expectNear(q * kForward, {0, -1, 0});
}

TEST(Euler, RoundTrip) {
    const Vec3 angles[] = {{10, 20, 30}, {350, 5, 0}, {0, 270, 180}, {45, 135, 300}, {89, 10, 0}};
    for (Vec3 a : angles) {
        Quat back = fromEuler(toEuler(fromEuler(a)));
        Quat q = fromEuler(a);
        // Compares rotations and not angles, because different Euler triples can describe one
        // rotation: 350 and -10 degrees are the same turn. A quaternion and its negative also mean
        // the same rotation, hence the absolute value of the dot product.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << a.x << " " << a.y << " " << a.z;
    }
}

TEST(TransformTest, WorldAndLocalPosesThroughAParent) {
    Scene scene;
    GameObject& parent = scene.create("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale(Vec3(2.0f));
    GameObject& child = scene.create("child", &parent.transform());
    child.transform().setLocalPosition({0, 0, 1});
    // The parent's scale doubles (0, 0, 1) to (0, 0, 2), its yaw of 90 turns that to (2, 0, 0),
    // and its position adds 10 on x.
    expectNear(child.transform().position(), {12, 0, 0});
    child.transform().setPosition({10, 4, 0});
    // The reverse path: (10, 4, 0) less the parent's position is (0, 4, 0), the yaw leaves y
    // alone, and dividing by the scale of 2 gives (0, 2, 0).
    expectNear(child.transform().localPosition(), {0, 2, 0});
    // The direction keeps unit length although the parent is scaled by 2.
    expectNear(child.transform().forward(), {1, 0, 0});
}

TEST(TransformTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    Scene scene;
    GameObject& a = scene.create("a");
    a.transform().setPosition({5, 0, 0});
    GameObject& b = scene.create("b");
    b.transform().setPosition({1, 2, 3});
    // By default the world pose is kept and the local one recomputed: (1, 2, 3) - (5, 0, 0) = (-4,
    // 2, 3).
    b.transform().setParent(&a.transform());
    expectNear(b.transform().position(), {1, 2, 3});
    expectNear(b.transform().localPosition(), {-4, 2, 3});
    // Passing false keeps the local numbers instead, so (-4, 2, 3) becomes the world position once
    // there is no parent.
    b.transform().setParent(nullptr, false);
    expectNear(b.transform().position(), {-4, 2, 3});
}

TEST(TransformTest, AnObjectWithoutAParentIsARootOfItsScene) {
    // Pooled objects spawn by leaving the pool's root: the scene must find them at its top.
    Scene scene;
    GameObject& a = scene.create("a");
    GameObject& b = scene.create("b", &a.transform());
    b.transform().setParent(nullptr);
    EXPECT_EQ(scene.find("b"), &b);
    // Counting catches an object listed twice among the roots, which find alone would not show.
    EXPECT_EQ(std::count(scene.roots().begin(), scene.roots().end(), &b), 1);
    b.transform().setParent(&a.transform());
    // A bare name is looked up among the roots, so a child has to be reached by its path, as the
    // last check does.
    EXPECT_EQ(scene.find("b"), nullptr);
    EXPECT_EQ(std::count(scene.roots().begin(), scene.roots().end(), &b), 0);
    EXPECT_EQ(scene.find("a/b"), &b);
}

TEST(TransformTest, FindFollowsExactNames) {
    Scene scene;
    GameObject& root = scene.create("sceneGrp");
    GameObject& tribe = scene.create("BaseTribeGrp", &root.transform());
    GameObject& merge = scene.create("mergeArea", &tribe.transform());
    GameObject& area = scene.create("area3", &merge.transform());
    // A transform's search starts at its children, so the path leaves out its own name; the
    // scene's search starts at the roots and includes it.
    EXPECT_EQ(root.transform().find("BaseTribeGrp/mergeArea/area3"), &area.transform());
    EXPECT_EQ(scene.find("sceneGrp/BaseTribeGrp/mergeArea/area3"), &area);
    // A name must match in full: "area" is just a prefix of "area3". The next two checks cover
    // letter case and a missing step in the middle, and both give null.
    EXPECT_EQ(root.transform().find("BaseTribeGrp/mergeArea/area"), nullptr);
    EXPECT_EQ(root.transform().find("basetribegrp"), nullptr);
    EXPECT_EQ(root.transform().find("BaseTribeGrp/missing/area3"), nullptr);
}

TEST(TransformTest, ParentingIntoItsOwnSubtreeIsRefused) {
    Scene scene;
    GameObject& a = scene.create("a");
    GameObject& b = scene.create("b", &a.transform());
    // Accepting this would make a and b each other's parent, and a walk up parent() would never
    // end. The call is ignored, so both links must be as they were before.
    a.transform().setParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
}

TEST(TransformTest, ActiveInHierarchyFollowsTheParents) {
    Scene scene;
    GameObject& a = scene.create("a");
    GameObject& b = scene.create("b", &a.transform());
    a.setActive(false);
    // The object's own flag and its effective state are separate: switching the parent off leaves
    // the child's flag set, so the child comes back with the parent.
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(b.activeInHierarchy());
    a.setActive(true);
    EXPECT_TRUE(b.activeInHierarchy());
}

// The world matrix is kept between questions: every change along the chain, made after the
// last question, must show in the next answer (and bump the stamp); a write of the same value
// changes nothing.
TEST(TransformTest, KeptWorldPoseFollowsEveryChangeOnTheChain) {
    // A case makes one kind of change to a root, middle, leaf chain or beside it, and says whether
    // the leaf's world stamp must differ afterwards.
    struct Case {
        const char* name;
        void (*act)(Transform& root, Transform& middle, Transform& leaf, Transform& other);
        bool changes;
    };
    const Case cases[] = {
        {"leaf moved", [](Transform&, Transform&, Transform& l, Transform&) { l.setLocalPosition({1, 1, 1}); }, true},
        {"middle turned", [](Transform&, Transform& m, Transform&, Transform&) { m.setLocalEulerAngles({0, 45, 0}); }, true},
        {"root scaled", [](Transform& r, Transform&, Transform&, Transform&) { r.setLocalScale({2, 1, 3}); }, true},
        {"root placed in world", [](Transform& r, Transform&, Transform&, Transform&) { r.setPosition({-4, 0, 9}); }, true},
        {"middle turned in world", [](Transform&, Transform& m, Transform&, Transform&) { m.setRotation(fromEuler({30, 0, 10})); }, true},
        {"middle moved to another parent, pose kept locally",
         [](Transform&, Transform& m, Transform&, Transform& o) { m.setParent(&o, false); }, true},
        {"parent of the root's new parent moves",
         [](Transform& r, Transform&, Transform&, Transform& o) {
             // The root gets a new parent after the leaf's matrix was kept, and that parent then
             // moves. The change has to reach the leaf through a link that did not exist when the
             // matrix was computed.
             r.setParent(&o, true);
             o.setLocalPosition({0, -7, 0});
         },
         true},
        {"same values written again",
         [](Transform& r, Transform& m, Transform& l, Transform&) {
             // Writing back the value just read must count as no change on any of the three
             // levels, for position, rotation and scale alike.
             r.setLocalPosition(r.localPosition());
             m.setLocalRotation(m.localRotation());
             l.setLocalScale(l.localScale());
         },
         false},
        {"a sibling moves", [](Transform&, Transform& m, Transform&, Transform&) {
             // Adding a child to the leaf's own parent and moving it must not disturb the leaf's
             // kept matrix.
             m.gameObject().scene().create("sibling", &m).transform().setLocalPosition({5, 5, 5});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Transform& other = scene.create("other").transform();
        other.setLocalPosition({0, 3, 0});
        Transform& root = scene.create("root").transform();
        Transform& middle = scene.create("middle", &root).transform();
        Transform& leaf = scene.create("leaf", &middle).transform();
        root.setLocalPosition({1, 2, 3});
        middle.setLocalEulerAngles({10, 20, 30});
        leaf.setLocalPosition({0, 0, 2});
        leaf.transformPoint(Vec3(0.0f));  // kept from here on
        // Taken after the question above, so it marks the pose that was kept before the case acts.
        uint64_t before = leaf.worldStamp();
        c.act(root, middle, leaf, other);
        // Rebuilds the world matrix from local values alone, independent of the kept one. The walk
        // goes upwards, so each ancestor's translation * rotation * scale is multiplied on the
        // left of what lies below it.
        Mat4 expected(1.0f);
        for (const Transform* t = &leaf; t; t = t->parent())
            expected = glm::translate(Mat4(1.0f), t->localPosition()) *
                       glm::mat4_cast(t->localRotation()) *
                       glm::scale(Mat4(1.0f), t->localScale()) * expected;
        // In glm's column layout, column 3 of the matrix holds the translation.
        expectNear(leaf.position(), Vec3(expected[3]));
        expectNear(leaf.transformPoint({1, 0, 0}), Vec3(expected * Vec4(1, 0, 0, 1)));
        // Tests for difference and not for a step of one, so a change may advance the stamp more
        // than once.
        EXPECT_EQ(leaf.worldStamp() != before, c.changes);
    }
}

// A watcher hears of every watched transform whose world pose a write may have changed, and
// of no other: through a parent chain, after re-parenting (in both directions), after the
// watched one left, and not of a transform destroyed while it was logged. Root -> middle ->
// leaf (watched), and an unrelated "other"; `settle` takes the log and forgets it.
TEST(TransformTest, AMoveLogHearsOfEveryWatchedTransformAWriteMayMove) {
    // The transforms are references into the scene of the current case, so a Chain must not
    // outlive that scene.
    struct Chain {
        Transform &root, &middle, &leaf, &other;
        std::function<void()> settle;
    };
    struct Case {
        const char* name;
        std::function<void(Chain&)> act;
        bool heard;
    };
    const Case cases[] = {
        {"the leaf itself", [](Chain& c) { c.leaf.setLocalPosition({1, 0, 0}); }, true},
        {"the top of its chain", [](Chain& c) { c.root.setLocalEulerAngles({0, 30, 0}); }, true},
        {"the same value again", [](Chain& c) { c.root.setLocalPosition(c.root.localPosition()); }, false},
        {"an unrelated object", [](Chain& c) { c.other.setLocalPosition({1, 0, 0}); }, false},
        {"its chain moved under another", [](Chain& c) { c.middle.setParent(&c.other); }, true},
        {"the new parent, later", [](Chain& c) {
             c.middle.setParent(&c.other);
             // Forgets what the re-parenting logged, so that what is heard afterwards comes from
             // the later write alone.
             c.settle();
             c.other.setLocalPosition({2, 0, 0});
         }, true},
        {"the old parent, later", [](Chain& c) {
             c.middle.setParent(&c.other);
             c.settle();
             // The old parent is no longer above the leaf, so a watch still tied to it would show
             // up here as a false report.
             c.root.setLocalPosition({2, 0, 0});
         }, false},
        {"a parent made a root, then its old parent", [](Chain& c) {
             c.middle.setParent(nullptr);
             c.settle();
             c.root.setLocalPosition({2, 0, 0});
         }, false},
        {"no longer watched", [](Chain& c) {
             // Unwatching must hold for writes to an ancestor too, not just to the leaf itself.
             c.leaf.unwatch();
             c.root.setLocalPosition({2, 0, 0});
         }, false},
        {"a logged parent destroyed", [](Chain& c) {
             c.middle.setLocalPosition({3, 0, 0});  // logged for the leaf under it
             // The leaf leaves before its parent is destroyed, so it is alive to be reported when
             // the log is taken.
             c.leaf.setParent(&c.root);             // which leaves it, logging itself
             Scene& scene = c.middle.gameObject().scene();
             scene.destroy(c.middle.gameObject());
             scene.tick(1.0f / 60.0f);  // freed: the log must not hold it
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        MoveLog log;
        Transform& other = scene.create("other").transform();
        Transform& root = scene.create("root").transform();
        Transform& middle = scene.create("middle", &root).transform();
        Transform& leaf = scene.create("leaf", &middle).transform();
        // The key 7 is handed back by take for this transform. Watching must not log anything by
        // itself, since the cases that expect silence do not all settle first.
        leaf.watch(log, 7);
        Chain chain{root, middle, leaf, other, [&log] { log.take([](Transform&, int) {}); }};
        c.act(chain);
        int heard = 0;
        log.take([&](Transform& t, int key) {
            EXPECT_EQ(&t, &leaf);
            EXPECT_EQ(key, 7);
            ++heard;
        });
        // Checks whether the leaf was heard of, not how often, because some cases move it by more
        // than one write.
        EXPECT_EQ(heard > 0, c.heard);
        // The log is declared after the scene and is destroyed before it, so the leaf must stop
        // watching first. In the case that already unwatched, this is a second call and must do no
        // harm.
        leaf.unwatch();
    }
}
