// Spawning reuses pooled instances and keeps the counts right.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/pool/pool.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {
// Shows whether the template's build function ran: the field stays 0 on a bare component, and only
// the arrow's build function sets it to 7.
struct Marker : Component {
    int builtValue = 0;
};

// Googletest makes a new fixture for each test, so the scene, its pool and the build count start
// afresh and no instance carries over from one test to the next.
struct PoolTest : ::testing::Test {
    Scene scene;
    // Goes up once per arrow built and not when one is reused, which is how the tests tell the two
    // apart. Boars have no build function and leave it alone.
    int builds = 0;
    const Template* arrow = nullptr;
    const Template* boar = nullptr;
    void SetUp() override {
        // The address of the returned template is kept for the whole test, so it has to stay valid
        // while further templates are added.
        arrow = &pool().add({"arrow", fromEuler({0, 90, 0}), Vec3(1.0f), [this](GameObject& o) {
                                       ++builds;
                                       o.addComponent<Marker>().builtValue = 7;
                                   }});
        // The scale differs from 1, so a respawn that reset it to one instead of to the template's
        // own value would be noticed.
        boar = &pool().add({"boar", {}, Vec3(2.0f), nullptr});
    }
    Pool& pool() { return scene.system<Pool>(); }
    GameObject& spawnArrow(Vec3 at = Vec3(0.0f), Transform* parent = nullptr) {
        return pool().spawn(*arrow, at, Quat(1, 0, 0, 0), parent);
    }
};
}  // namespace

TEST_F(PoolTest, SpawnPlacesAnActiveBuiltInstance) {
    GameObject& a = spawnArrow({1, 2, 3});
    EXPECT_TRUE(a.activeInHierarchy());
    EXPECT_EQ(a.transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(a.getComponent<Marker>()->builtValue, 7);
    EXPECT_EQ(pool().activeCount(*arrow), 1);
}

TEST_F(PoolTest, DespawnedInstancesAreReusedBeforeNewOnesAreBuilt) {
    GameObject& a = spawnArrow();
    GameObject& b = spawnArrow();
    EXPECT_NE(&a, &b);
    pool().despawn(a);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_EQ(pool().activeCount(*arrow), 1);
    GameObject& c = spawnArrow();
    // Two were built and one put away, so the third spawn must take that one: builds stays at 2
    // and so does the instance count.
    EXPECT_EQ(&c, &a);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(pool().instanceCount(*arrow), 2);
}

TEST_F(PoolTest, CountsArePerTemplateAndDespawnAllClearsThem) {
    spawnArrow();
    spawnArrow();
    pool().spawn(*boar, Vec3(0.0f), Quat(1, 0, 0, 0));
    EXPECT_EQ(pool().activeCount(*arrow), 2);
    EXPECT_EQ(pool().activeCount(*boar), 1);
    pool().despawnAll();
    EXPECT_EQ(pool().activeCount(*arrow), 0);
    EXPECT_EQ(pool().activeCount(*boar), 0);
}

TEST_F(PoolTest, DespawnTwiceOrOfAForeignObjectChangesNothing) {
    GameObject& a = spawnArrow();
    pool().despawn(a);
    // The second call must not count down again: the active count goes from 1 to 0 and stays
    // there.
    pool().despawn(a);
    EXPECT_EQ(pool().activeCount(*arrow), 0);
    GameObject& stranger = scene.create("stranger");
    pool().despawn(stranger);
    EXPECT_TRUE(stranger.activeSelf());
}

TEST_F(PoolTest, SpawnUnderAParentAndBackUnderThePoolRoot) {
    GameObject& holder = scene.create("holder");
    holder.transform().setPosition({10, 0, 0});
    // The position given to spawn is in world space even under a parent: 11 with the holder at 10
    // leaves a local x of 1.
    GameObject& a = spawnArrow({11, 0, 0}, &holder.transform());
    EXPECT_EQ(a.transform().parent(), &holder.transform());
    EXPECT_NEAR(a.transform().localPosition().x, 1.0f, 1e-5f);
    pool().despawn(a);
    EXPECT_EQ(holder.transform().childCount(), 0);
}

TEST_F(PoolTest, RespawnRestoresTheTemplateScale) {
    GameObject& b = pool().spawn(*boar, Vec3(0.0f), Quat(1, 0, 0, 0));
    // Scale 2 becomes 2.6; if it were kept, every reuse could start from the size the last one
    // ended with.
    b.transform().setLocalScale(b.transform().localScale() * 1.3f);  // a boss grew
    pool().despawn(b);
    GameObject& again = pool().spawn(*boar, Vec3(0.0f), Quat(1, 0, 0, 0));
    EXPECT_EQ(again.transform().localScale(), Vec3(2.0f));
}

TEST_F(PoolTest, ARespawnedInstanceDoesNotResumeItsOldTween) {
    GameObject& a = spawnArrow();
    scene.system<engine::Tweens>().move(a.transform(), {10, 0, 0}, 1.0f);
    scene.tick(1.0f / 60.0f);
    pool().despawn(a);
    GameObject& again = spawnArrow({0, 5, 0});
    // Stops the test here if another instance came out, as the check below would then prove
    // nothing about the old tween.
    ASSERT_EQ(&again, &a);
    // 90 ticks of 1/60 s make 1.5 s, longer than the tween's one second, so one still running
    // would have moved the instance off its spawn point.
    for (int i = 0; i < 90; ++i) scene.tick(1.0f / 60.0f);
    EXPECT_EQ(again.transform().position(), Vec3(0, 5, 0));
}

TEST_F(PoolTest, ADestroyedInstanceIsNeverHandedOutAgain) {
    // A handle rather than a reference, because it is tested after the object is destroyed and
    // must then read as false.
    ObjectHandle a = spawnArrow();
    scene.destroy(*a.get());
    scene.tick(1.0f / 60.0f);
    EXPECT_FALSE(a);
    EXPECT_EQ(pool().activeCount(*arrow), 0);
    EXPECT_EQ(pool().instanceCount(*arrow), 0) << "the pool forgot it";
    GameObject& b = spawnArrow();
    EXPECT_EQ(builds, 2) << "a fresh instance, not the destroyed one";
    EXPECT_TRUE(b.activeInHierarchy());
}

// A build function may register templates of its own (a hunter its spear, say); the pool's
// entries move then, and the spawn under way must not use the old ones.
TEST_F(PoolTest, ABuildThatAddsTemplatesSpawnsSafely) {
    const Template& quiver = pool().add({"quiver", {}, Vec3(1.0f), [this](GameObject&) {
        for (int i = 0; i < 64; ++i) pool().add({"arrow" + std::to_string(i), {}, Vec3(1.0f), nullptr});
    }});
    GameObject& made = pool().spawn(quiver, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    EXPECT_TRUE(made.activeInHierarchy());
    EXPECT_EQ(pool().activeCount(quiver), 1);
    EXPECT_EQ(pool().instanceCount(quiver), 1);
    EXPECT_NE(pool().find("arrow63"), nullptr);
}

// Which put-away instance comes out next decides the order their components run in, so it is
// always the earliest made, whatever order they were put away in, also once one of them was
// destroyed and the later ones moved down a place.
TEST_F(PoolTest, TheEarliestMadePutAwayInstanceComesOutFirst) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 6; ++i) made.push_back(&spawnArrow());
    // Numbers 0 and 3 stay out. The first put away is 4 and the last is 2, so getting 1 next rules
    // out both of those orders.
    for (int i : {4, 1, 5, 2}) pool().despawn(*made[size_t(i)]);
    EXPECT_EQ(&spawnArrow(), made[1]);
    // An active instance goes, the earliest one, so all the later ones move down while 2, 4 and 5
    // are still put away.
    scene.destroy(*made[0]);
    scene.tick(1.0f / 60.0f);
    EXPECT_EQ(&spawnArrow(), made[2]);
    // Put away last but made before 4 and 5, so it must come out ahead of them.
    pool().despawn(*made[3]);
    EXPECT_EQ(&spawnArrow(), made[3]);
    EXPECT_EQ(&spawnArrow(), made[4]);
    EXPECT_EQ(&spawnArrow(), made[5]);
    EXPECT_EQ(builds, 6);
    EXPECT_EQ(pool().activeCount(*arrow), 5);
    EXPECT_EQ(pool().instanceCount(*arrow), 5);
}

// Instances made ahead sleep until spawned, come out before any new one is built, earliest
// made first, and a smaller count than the pool holds builds nothing.
TEST_F(PoolTest, InstancesMadeAheadAreHandedOutBeforeAnyIsBuilt) {
    GameObject& first = spawnArrow();
    // The count is a total that includes instances in use: one is already active, so only two more
    // are built.
    pool().reserve(*arrow, 3);
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(pool().activeCount(*arrow), 1);
    pool().reserve(*arrow, 2);
    EXPECT_EQ(builds, 3);
    GameObject& second = spawnArrow({0, 1, 0});
    GameObject& third = spawnArrow();
    EXPECT_NE(&second, &first);
    EXPECT_NE(&third, &second);
    EXPECT_TRUE(second.activeInHierarchy());
    EXPECT_EQ(second.transform().position(), Vec3(0, 1, 0));
    EXPECT_EQ(second.getComponent<Marker>()->builtValue, 7);
    EXPECT_EQ(builds, 3);
    pool().despawn(first);
    pool().despawn(second);
    EXPECT_EQ(&spawnArrow(), &first);
    // Takes the second instance again. The third is still active, so the next spawn finds none put
    // away and makes the fourth build.
    spawnArrow();
    spawnArrow();
    EXPECT_EQ(builds, 4);
    EXPECT_EQ(pool().activeCount(*arrow), 4);
}
