// The camera's conversions between screen pixels and the world, which aiming and touch use.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/core.h"
#include "engine/render/render.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        scene.screen() = {1080, 1920};
        GameObject& object = scene.create("camera");
        object.setTag("MainCamera");
        camera = &object.addComponent<Camera>();
        scene.build();
    }
    void pose(Vec3 position, Vec3 euler) {
        camera->transform().setPosition(position);
        camera->transform().setEulerAngles(euler);
    }
    Scene scene;
    Camera* camera = nullptr;
};

float distanceToRay(const Ray& ray, Vec3 p) {
    Vec3 d = p - ray.origin;
    return glm::length(d - ray.direction * glm::dot(d, ray.direction));
}

}  // namespace

TEST_F(CameraTest, ProjectedPointsCastBackOntoThemselves) {
    struct Case {
        Vec3 position, euler, point;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 10}},
        {{0, 0, 0}, {0, 0, 0}, {3, -2, 25}},
        {{0, 16, 60}, {48, 180, 0}, {-3, 0, 44.5f}},  // the board from the menu camera
        {{0, 14, 52}, {28, 180, 0}, {6, 0, -2}},      // a spawn point from the fight camera
        {{5, 3, -4}, {-10, 37, 15}, {9, 6, 20}},
        {{0, 2, 0}, {0, 0, 0}, {0.5f, 2, 0.31f}},  // just beyond the near plane
    };
    for (const Case& c : cases) {
        pose(c.position, c.euler);
        Vec3 screen = camera->worldToScreenPoint(c.point);
        Ray ray = camera->screenPointToRay({screen.x, screen.y});
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        float distance = glm::distance(c.position, c.point);
        EXPECT_LT(distanceToRay(ray, c.point), 1e-4f * distance + 1e-5f)
            << c.point.x << " " << c.point.y << " " << c.point.z;
        EXPECT_NEAR(screen.z, glm::dot(c.point - c.position, camera->transform().forward()), 1e-3f);
    }
}

TEST_F(CameraTest, PixelsStartAtTheBottomLeftAndRightIsPlusX) {
    pose({0, 0, 0}, {0, 0, 0});
    Vec3 ahead = camera->worldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 540.0f, 1e-2f);
    EXPECT_NEAR(ahead.y, 960.0f, 1e-2f);
    EXPECT_GT(camera->worldToScreenPoint({1, 0, 10}).x, 540.0f);  // left-handed: +x is right
    EXPECT_GT(camera->worldToScreenPoint({0, 1, 10}).y, 960.0f);  // up is up the screen
    // 60 degrees of vertical view: tan(30) * 10 metres up reaches the top edge.
    EXPECT_NEAR(camera->worldToScreenPoint({0, 10.0f * std::tan(glm::radians(30.0f)), 10}).y,
                1920.0f, 0.5f);
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAlongTheView) {
    pose({1, 2, 3}, {20, 45, 0});
    Ray center = camera->screenPointToRay({540, 960});
    Vec3 forward = camera->transform().forward();
    EXPECT_NEAR(glm::dot(center.direction, forward), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(center.origin - Vec3(1, 2, 3), forward), camera->nearClip, 1e-4f);
    Ray corner = camera->screenPointToRay({0, 0});
    EXPECT_LT(glm::dot(corner.direction, camera->transform().right()), 0.0f);
    EXPECT_LT(glm::dot(corner.direction, camera->transform().up()), 0.0f);
}

TEST(CameraMain, PrefersTheTaggedCameraAndSkipsInactiveOnes) {
    Scene scene;
    GameObject& other = scene.create("other");
    Camera& plain = other.addComponent<Camera>();
    GameObject& tagged = scene.create("main");
    tagged.setTag("MainCamera");
    Camera& main = tagged.addComponent<Camera>();
    scene.build();
    EXPECT_EQ(Camera::main(scene), &main);
    tagged.setActive(false);
    EXPECT_EQ(Camera::main(scene), &plain);
    plain.setEnabled(false);
    EXPECT_EQ(Camera::main(scene), nullptr);
    Scene elsewhere;
    EXPECT_EQ(Camera::main(elsewhere), nullptr);
}

TEST(CameraMain, ACameraOfASceneThatWentIsForgotten) {
    // A new scene may take the old one's address; a freed camera must not be found in it.
    auto gone = std::make_unique<Scene>();
    gone->create("main").addComponent<Camera>();
    gone->build();
    gone.reset();
    auto next = std::make_unique<Scene>();
    EXPECT_EQ(Camera::main(*next), nullptr);
}
