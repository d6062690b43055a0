// World labels and bars: the frame pass projects them to the screen for the backend to draw
// flat over the scene, drops what the camera cannot see and puts far ones first.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/core.h"
#include "engine/render/render.h"

using namespace engine;

namespace {

// The constructor leaves one active camera tagged MainCamera in the scene; tests add labels and
// bars, then call collect to run the frame pass. Collected entries point at components that the
// scene owns, so they stay valid no longer than the fixture.
class OverlayTest : public ::testing::Test {
protected:
    OverlayTest() {
        GameObject& object = scene.create("camera");
        object.setTag("MainCamera");
        camera = &object.addComponent<Camera>();
        scene.build();
    }
    // The default text is not empty because a label with empty text is left out of the frame,
    // which would make position tests fail for the wrong reason.
    WorldLabel& label(Vec3 at, const char* text = "12.50") {
        GameObject& o = scene.create("label");
        o.transform().setPosition(at);
        auto& l = o.addComponent<WorldLabel>();
        l.text = text;
        return l;
    }
    WorldBar& bar(Vec3 at) {
        GameObject& o = scene.create("bar");
        o.transform().setPosition(at);
        return o.addComponent<WorldBar>();
    }
    FrameData collect(Vec2 screen) {
        FrameData frame;
        // The size goes in twice, cut to whole pixels on the scene and as floats to the pass.
        // Tests that compare with worldToScreenPoint, which is given no size, need the two to
        // agree.
        scene.screen() = {int(screen.x), int(screen.y)};
        collectFrame(scene, screen, frame);
        return frame;
    }
    Scene scene;
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(OverlayTest, LabelsAndBarsLandWhereTheCameraSeesTheirObjects) {
    // The depths 10, 25 and 40 are far enough apart for a depth below 11 to pick out the first
    // point, the one on the camera's axis.
    const Vec3 points[] = {{0, 0, 10}, {3, -2, 25}, {-4, 5, 40}};
    camera->transform().setPosition({0, 0, 0});
    for (Vec3 p : points) {
        label(p);
        bar(p + Vec3(0, 0.5f, 0));
    }
    FrameData frame = collect({1080, 1920});
    ASSERT_EQ(frame.labels.size(), 3u);
    ASSERT_EQ(frame.bars.size(), 3u);
    // The pass reorders entries by depth, so each one is checked against the object it points to
    // and not against points by index.
    for (const ScreenLabel& s : frame.labels) {
        Vec3 expected = camera->worldToScreenPoint(s.label->transform().position());
        EXPECT_NEAR(s.position.x, expected.x, 0.05f);
        EXPECT_NEAR(s.position.y, expected.y, 0.05f);
        EXPECT_NEAR(s.depth, expected.z, 1e-3f);
    }
    for (const ScreenBar& s : frame.bars) {
        Vec3 expected = camera->worldToScreenPoint(s.bar->transform().position());
        EXPECT_NEAR(s.position.x, expected.x, 0.05f);
        EXPECT_NEAR(s.position.y, expected.y, 0.05f);
    }
    // The one straight ahead is in the middle of the screen.
    auto ahead = std::find_if(frame.labels.begin(), frame.labels.end(),
                              [](const ScreenLabel& s) { return s.depth < 11.0f; });
    // Stops the test before the end iterator could be dereferenced. The middle of a 1080 by 1920
    // screen is 540, 960.
    ASSERT_NE(ahead, frame.labels.end());
    EXPECT_NEAR(ahead->position.x, 540.0f, 0.05f);
    EXPECT_NEAR(ahead->position.y, 960.0f, 0.05f);
}

TEST_F(OverlayTest, FarOnesComeFirstSoNearOnesCoverThem) {
    // Created at 10, 40, 20, so neither creation order nor its reverse would give the expected 40,
    // 20, 10.
    label({0, 0, 10});
    label({0, 0, 40});
    label({0, 0, 20});
    FrameData frame = collect({720, 1280});
    ASSERT_EQ(frame.labels.size(), 3u);
    EXPECT_GT(frame.labels[0].depth, frame.labels[1].depth);
    EXPECT_GT(frame.labels[1].depth, frame.labels[2].depth);
}

TEST_F(OverlayTest, WhatTheCameraCannotSeeIsDropped) {
    camera->transform().setPosition({0, 10, 0});
    camera->transform().setEulerAngles({30, 180, 0});  // looking down toward -z
    struct Case {
        Vec3 at;
        bool seen;
        const char* what;
    };
    // Forward is about (0, -0.5, -0.87) in this pose, and depth is its dot product with the offset
    // from (0, 10, 0). The first case gives 5 + 10.4 = 15.4, ahead; the second gives 5 - 10.4 =
    // -5.4, behind.
    const Case cases[] = {
        {{0, 0, -12}, true, "ahead and below"},
        {{0, 0, 12}, false, "behind the camera"},
        {{0, 10, 0.1f}, false, "inside the near plane"},
        {{400, 0, -12}, false, "far off to one side"},
        {{0, 9, -30}, true, "far ahead, just below the horizon"},
    };
    for (const Case& c : cases) {
        WorldLabel& l = label(c.at);
        WorldBar& b = bar(c.at);
        FrameData frame = collect({1080, 1920});
        EXPECT_EQ(frame.labels.size(), c.seen ? 1u : 0u) << c.what;
        EXPECT_EQ(frame.bars.size(), c.seen ? 1u : 0u) << c.what;
        // The scene is shared by the cases, so this pair must go inactive or the next frame would
        // count it too.
        l.gameObject().setActive(false);
        b.gameObject().setActive(false);
    }
}

TEST_F(OverlayTest, SizesFollowTheScreenHeightAndHiddenOnesStayOut) {
    WorldLabel& shown = label({0, 0, 10});
    WorldLabel& empty = label({0, 0, 10}, "");
    WorldBar& off = bar({0, 0, 10});
    off.setEnabled(false);
    // The factor 0.5625 keeps the screen at 9 to 16, for example 540 by 960, so the height is what
    // sets the scale.
    for (float height : {1920.0f, 960.0f, 2400.0f}) {
        FrameData frame = collect({height * 0.5625f, height});
        ASSERT_EQ(frame.labels.size(), 1u) << "an empty label draws nothing";
        EXPECT_EQ(frame.labels[0].label, &shown);
        EXPECT_FLOAT_EQ(frame.labels[0].scale, height / kReferenceHeight);
        EXPECT_TRUE(frame.bars.empty()) << "a disabled bar draws nothing";
    }
    (void)empty;
}

TEST_F(OverlayTest, WithoutACameraNothingIsProjected) {
    label({0, 0, 10});
    // This is the scene's one camera; the label stands where it would otherwise be seen.
    camera->gameObject().setActive(false);
    FrameData frame = collect({1080, 1920});
    EXPECT_TRUE(frame.labels.empty());
}
