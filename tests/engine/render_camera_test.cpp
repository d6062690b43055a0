// The camera's conversions between screen pixels and the world, which aiming and touch use,
// its viewport and the order in which cameras draw.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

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

// [SECTION] viewports, drawing order

TEST(CameraViewport, FractionsBecomeWholePixelsOnTheScreen) {
    Scene scene;
    Camera& camera = scene.create("camera").addComponent<Camera>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vec2 origin, size;
        glm::ivec2 pixelOrigin, pixelSize;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0}, {1, 1}, {0, 0}, {1080, 1920}, "the whole screen"},
        {{0.5f, 0.25f}, {0.5f, 0.5f}, {540, 480}, {540, 960}, "a quarter"},
        {{0.1f, 0.1f}, {0.3333f, 0.3333f}, {108, 192}, {360, 640}, "rounded to pixels"},
        {{0.75f, -0.5f}, {0.5f, 1.0f}, {810, 0}, {270, 960}, "cut where it leaves the screen"},
        {{1.2f, 0.0f}, {0.5f, 1.0f}, {1080, 0}, {0, 1920}, "right of the screen: empty"},
        {{0.2f, 0.2f}, {-0.1f, 0.5f}, {216, 384}, {0, 960}, "a negative width: empty"},
        {{nan, 0.0f}, {0.5f, 1.0f}, {0, 0}, {0, 1920}, "not a number: empty"},
    };
    for (const Case& c : cases) {
        camera.viewport = {c.origin, c.size};
        PixelRect r = camera.pixelRect({1080, 1920});
        EXPECT_EQ(r.origin, c.pixelOrigin) << c.what;
        EXPECT_EQ(r.size, c.pixelSize) << c.what;
        EXPECT_EQ(r.empty(), c.pixelSize.x == 0 || c.pixelSize.y == 0) << c.what;
    }
}

TEST_F(CameraTest, ConversionsWorkWithinTheViewport) {
    camera->viewport = {{0.5f, 0.25f}, {0.5f, 0.25f}};  // 540 x 480 pixels from (540, 480)
    pose({2, 1, -3}, {10, 30, 0});
    // Straight ahead lands on the viewport's centre, the view's top edge on its top edge.
    Vec3 forward = camera->transform().forward(), up = camera->transform().up(),
         right = camera->transform().right();
    Vec3 ahead = camera->worldToScreenPoint(Vec3(2, 1, -3) + forward * 10.0f);
    EXPECT_NEAR(ahead.x, 810.0f, 0.05f);
    EXPECT_NEAR(ahead.y, 720.0f, 0.05f);
    float tan30 = std::tan(glm::radians(30.0f));
    Vec3 top = camera->worldToScreenPoint(Vec3(2, 1, -3) + (forward + up * tan30) * 10.0f);
    EXPECT_NEAR(top.y, 960.0f, 0.1f);
    // The width follows the viewport's shape (540 by 480), not the screen's.
    float across = tan30 * 540.0f / 480.0f;
    Vec3 edge = camera->worldToScreenPoint(Vec3(2, 1, -3) + (forward + right * across) * 10.0f);
    EXPECT_NEAR(edge.x, 1080.0f, 0.1f);
    // Pixels of the viewport cast back onto the points they show.
    for (Vec3 p : {Vec3(2, 1, -3) + forward * 4.0f + right, Vec3(6, -1, 9), Vec3(-1, 3, 12)}) {
        Vec3 pixel = camera->worldToScreenPoint(p);
        Ray ray = camera->screenPointToRay({pixel.x, pixel.y});
        EXPECT_LT(distanceToRay(ray, p), 1e-3f);
    }
    // The viewport's corner is the view's corner.
    Ray corner = camera->screenPointToRay({540, 480});
    Ray centre = camera->screenPointToRay({810, 720});
    EXPECT_NEAR(glm::dot(centre.direction, forward), 1.0f, 1e-5f);
    Vec3 d = corner.direction / glm::dot(corner.direction, forward);
    EXPECT_NEAR(glm::dot(d, up), -tan30, 1e-4f);
    EXPECT_NEAR(glm::dot(d, right), -across, 1e-4f);
}

TEST(CameraOrder, UnderTheInterfaceFirstThenOverItEachInRisingDepth) {
    Scene scene;
    struct cameraCase {
        const char* name;
        float depth;
        bool over;
        bool active;
    };
    const cameraCase cameras[] = {
        {"preview", 5, true, true}, {"world", 0, false, true},  {"sky", -1, false, true},
        {"badge", 2, true, true},   {"gone", -5, false, false}, {"minimap", 0, false, true},
        {"tooltip", 2, true, true},
    };
    for (const cameraCase& s : cameras) {
        GameObject& o = scene.create(s.name);
        Camera& c = o.addComponent<Camera>();
        c.depth = s.depth;
        c.overInterface = s.over;
        o.setActive(s.active);
    }
    scene.build();
    std::vector<Camera*> order;
    Camera::inDrawOrder(scene, order);
    std::vector<std::string> names;
    for (const Camera* c : order) names.push_back(c->gameObject().name());
    // Equal depths keep the order the cameras were enabled in.
    EXPECT_EQ(names,
              (std::vector<std::string>{"sky", "world", "minimap", "badge", "tooltip", "preview"}));
    Scene other;
    Camera::inDrawOrder(other, order);
    EXPECT_TRUE(order.empty()) << "another scene's cameras are not this one's";
}

TEST(CameraMain, ASecondCameraLeavesTheMainOneAsItWas) {
    // The preview camera may come first, draw later and be enabled earlier: main stays the
    // tagged one, and without a tag the first enabled one, as before.
    Scene scene;
    GameObject& preview = scene.create("preview");
    Camera& second = preview.addComponent<Camera>();
    second.overInterface = true;
    second.depth = 10;
    second.viewport = {{0.2f, 0.3f}, {0.6f, 0.3f}};
    GameObject& world = scene.create("world");
    Camera& first = world.addComponent<Camera>();
    scene.build();
    EXPECT_EQ(Camera::main(scene), &second) << "untagged: the first enabled";
    world.setTag("MainCamera");
    EXPECT_EQ(Camera::main(scene), &first);
    preview.setActive(false);
    preview.setActive(true);
    EXPECT_EQ(Camera::main(scene), &first);
}
