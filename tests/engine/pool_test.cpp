// Spawning reuses pooled instances and keeps the counts right.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/pool/pool.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {
struct Marker : Component {
    int builtValue = 0;
};

struct PoolTest : ::testing::Test {
    Scene scene;
    int builds = 0;
    const Template* arrow = nullptr;
    const Template* boar = nullptr;
    void SetUp() override {
        arrow = &scene.system<engine::Pool>().add({"arrow", fromEuler({0, 90, 0}), Vec3(1.0f), [this](GameObject& o) {
                                       ++builds;
                                       o.addComponent<Marker>().builtValue = 7;
                                   }});
        boar = &scene.system<engine::Pool>().add({"boar", {}, Vec3(2.0f), nullptr});
    }
    GameObject& spawnArrow(Vec3 at = Vec3(0.0f), Transform* parent = nullptr) {
        return scene.system<engine::Pool>().spawn(*arrow, at, Quat(1, 0, 0, 0), parent);
    }
};
}  // namespace

TEST_F(PoolTest, SpawnPlacesAnActiveBuiltInstance) {
    GameObject& a = spawnArrow({1, 2, 3});
    EXPECT_TRUE(a.activeInHierarchy());
    EXPECT_EQ(a.transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(a.getComponent<Marker>()->builtValue, 7);
    EXPECT_EQ(scene.system<engine::Pool>().activeCount(*arrow), 1);
}

TEST_F(PoolTest, DespawnedInstancesAreReusedBeforeNewOnesAreBuilt) {
    GameObject& a = spawnArrow();
    GameObject& b = spawnArrow();
    EXPECT_NE(&a, &b);
    scene.system<engine::Pool>().despawn(a);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_EQ(scene.system<engine::Pool>().activeCount(*arrow), 1);
    GameObject& c = spawnArrow();
    EXPECT_EQ(&c, &a);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(scene.system<engine::Pool>().instanceCount(*arrow), 2);
}

TEST_F(PoolTest, CountsArePerTemplateAndDespawnAllClearsThem) {
    spawnArrow();
    spawnArrow();
    scene.system<engine::Pool>().spawn(*boar, Vec3(0.0f), Quat(1, 0, 0, 0));
    EXPECT_EQ(scene.system<engine::Pool>().activeCount(*arrow), 2);
    EXPECT_EQ(scene.system<engine::Pool>().activeCount(*boar), 1);
    scene.system<engine::Pool>().despawnAll();
    EXPECT_EQ(scene.system<engine::Pool>().activeCount(*arrow), 0);
    EXPECT_EQ(scene.system<engine::Pool>().activeCount(*boar), 0);
}

TEST_F(PoolTest, DespawnTwiceOrOfAForeignObjectChangesNothing) {
    GameObject& a = spawnArrow();
    scene.system<engine::Pool>().despawn(a);
    scene.system<engine::Pool>().despawn(a);
    EXPECT_EQ(scene.system<engine::Pool>().activeCount(*arrow), 0);
    GameObject& stranger = scene.create("stranger");
    scene.system<engine::Pool>().despawn(stranger);
    EXPECT_TRUE(stranger.activeSelf());
}

TEST_F(PoolTest, SpawnUnderAParentAndBackUnderThePoolRoot) {
    GameObject& holder = scene.create("holder");
    holder.transform().setPosition({10, 0, 0});
    GameObject& a = spawnArrow({11, 0, 0}, &holder.transform());
    EXPECT_EQ(a.transform().parent(), &holder.transform());
    EXPECT_NEAR(a.transform().localPosition().x, 1.0f, 1e-5f);
    scene.system<engine::Pool>().despawn(a);
    EXPECT_EQ(holder.transform().childCount(), 0);
}

TEST_F(PoolTest, RespawnRestoresTheTemplateScale) {
    GameObject& b = scene.system<engine::Pool>().spawn(*boar, Vec3(0.0f), Quat(1, 0, 0, 0));
    b.transform().setLocalScale(b.transform().localScale() * 1.3f);  // a boss grew
    scene.system<engine::Pool>().despawn(b);
    GameObject& again = scene.system<engine::Pool>().spawn(*boar, Vec3(0.0f), Quat(1, 0, 0, 0));
    EXPECT_EQ(again.transform().localScale(), Vec3(2.0f));
}

TEST_F(PoolTest, ARespawnedInstanceDoesNotResumeItsOldTween) {
    GameObject& a = spawnArrow();
    scene.system<engine::Tweens>().move(a.transform(), {10, 0, 0}, 1.0f);
    scene.tick(1.0f / 60.0f);
    scene.system<engine::Pool>().despawn(a);
    GameObject& again = spawnArrow({0, 5, 0});
    ASSERT_EQ(&again, &a);
    for (int i = 0; i < 90; ++i) scene.tick(1.0f / 60.0f);
    EXPECT_EQ(again.transform().position(), Vec3(0, 5, 0));
}

TEST_F(PoolTest, ADestroyedInstanceIsNeverHandedOutAgain) {
    GameObject& a = spawnArrow();
    scene.destroy(a);
    scene.tick(1.0f / 60.0f);
    EXPECT_EQ(scene.system<engine::Pool>().activeCount(*arrow), 0);
    scene.system<engine::Pool>().despawn(a);  // refused: the pool no longer knows it
    GameObject& b = spawnArrow();
    EXPECT_NE(&b, &a);
    EXPECT_TRUE(b.activeInHierarchy());
}
