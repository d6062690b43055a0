// What each camera gathers: only what stands on the layers of its mask (the light and the
// environment light every camera), labels placed within its viewport, and the main camera's
// view for collectFrame whatever other cameras there are.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/render.h"

using namespace engine;

namespace {

// Builds a scene seen by two cameras, a preview one that draws only layer 20 and a main one that
// draws every layer but that, and checks the FrameData gathered from it. The fixture makes the
// cameras and the objects, and a table of renderer kinds puts each kind through the same steps. A
// test places objects, collects a frame for one camera and counts or measures what it holds. The
// last two tests count how often a shared mesh source runs, first when cameras draw and then when
// meshes are made ahead.
constexpr int kPreviewLayer = 20;
// The preview's one bit is cleared here, so the two masks never overlap and an object on any layer
// from 0 to 31 is drawn by exactly one of the cameras.
const uint32_t kWorldMask = kEveryLayer & ~(1u << kPreviewLayer);

// gtest builds a new fixture for each test, so a mask or viewport changed in one test does not
// reach the next.
class CullingTest : public ::testing::Test {
protected:
    CullingTest() {
        // The same size that collect passes on. The pixels and aspect ratios expected below are
        // worked out from this portrait screen.
        scene.screen() = {1080, 1920};
        // The preview camera comes first, so collectFrame must find the main one by its tag.
        preview = &camera("preview", 1u << kPreviewLayer);
        preview->overInterface = true;
        preview->depth = 1;
        main = &camera("main", kWorldMask);
        main->gameObject().setTag("MainCamera");
        scene.build();
    }
    Camera& camera(const char* name, uint32_t mask) {
        Camera& c = scene.create(name).addComponent<Camera>();
        c.cullingMask = mask;
        return c;
    }
    GameObject& object(int layer, Vec3 at) {
        GameObject& o = scene.create("thing");
        o.setLayer(layer);
        o.transform().setPosition(at);
        return o;
    }
    FrameData collect(const Camera& c) {
        // Each call fills a frame of its own, so counts from one collection never add to
        // another's.
        FrameData frame;
        collectCamera(scene, c, {1080, 1920}, frame);
        return frame;
    }
    Scene scene;
    // Both pointers lead into `scene` and are set in the constructor, so they are good only while
    // the fixture lives.
    Camera* main = nullptr;
    Camera* preview = nullptr;
};

// One kind of renderer: how to put one on an object and how much of it a frame holds.
struct Kind {
    const char* name;
    std::function<void(GameObject&)> add;
    // Lines, trails and particles are all counted in `effects`, so objects of one kind must be
    // gone before the next kind is counted.
    std::function<size_t(const FrameData&)> amount;
};

const Kind kKinds[] = {
    {"mesh",
     [](GameObject& o) {
         o.addComponent<MeshRenderer>(share(makeBox(Vec3(1.0f))), makeMaterial({}));
     },
     [](const FrameData& f) { return f.opaque.size(); }},
    {"shadow", [](GameObject& o) { o.addComponent<BlobShadow>(); },
     [](const FrameData& f) { return f.shadows.size(); }},
    {"line",
     [](GameObject& o) {
         Vec3 at = o.transform().position();
         o.addComponent<LineRenderer>().setPositions(at, at + Vec3(1, 0, 0));
     },
     [](const FrameData& f) { return f.effects.size(); }},
    {"trail",
     [](GameObject& o) {
         auto& trail = o.addComponent<TrailRenderer>();
         trail.update();  // a point here, and the head a metre on
         // The move comes after the point is laid down, so the trail's two ends lie 1 apart and
         // not on one spot.
         o.transform().setPosition(o.transform().position() + Vec3(1, 0, 0));
     },
     [](const FrameData& f) { return f.effects.size(); }},
    {"particles", [](GameObject& o) { o.addComponent<ParticleSystem>().emit(3); },
     [](const FrameData& f) { return f.effects.size(); }},
    {"label", [](GameObject& o) { o.addComponent<WorldLabel>().text = "7"; },
     [](const FrameData& f) { return f.labels.size(); }},
    {"bar", [](GameObject& o) { o.addComponent<WorldBar>(); },
     [](const FrameData& f) { return f.bars.size(); }},
};

}  // namespace

TEST_F(CullingTest, EachCameraDrawsOnlyTheLayersOfItsMask) {
    for (const Kind& kind : kKinds) {
        // Both objects stand 10 ahead of the cameras, one on each side, so only the mask can keep
        // either out of a frame.
        GameObject& world = object(0, {-1, 0, 10});
        GameObject& model = object(kPreviewLayer, {1, 0, 10});
        kind.add(world);
        // One object may put more than one entry into a frame, so the count for a single object is
        // measured here and used as the yardstick below.
        size_t one = kind.amount(collect(*main));
        // Without this, a kind that draws nothing would pass the later checks as 0 == 0.
        ASSERT_GT(one, 0u) << kind.name << ": the main camera sees the world's";
        EXPECT_EQ(kind.amount(collect(*preview)), 0u) << kind.name;
        kind.add(model);
        EXPECT_EQ(kind.amount(collect(*main)), one) << kind.name << ": not the preview's";
        EXPECT_EQ(kind.amount(collect(*preview)), one) << kind.name << ": only the preview's";
        scene.destroy(world);
        scene.destroy(model);
        // A frame passes after the two are destroyed, since a leftover model would break the next
        // kind's check that the preview starts at 0.
        scene.tick(1.0f / 60.0f);
    }
}

TEST_F(CullingTest, TheLightAndTheEnvironmentLightEveryCamera) {
    // The light and the environment both stand on the preview's layer, which the main mask leaves
    // out, so the main camera passes only if the mask is not applied to them.
    GameObject& sun = object(kPreviewLayer, {0, 10, 0});
    sun.transform().setEulerAngles({90, 0, 0});  // straight down
    sun.addComponent<Light>().color = {1.0f, 0.5f, 0.25f, 1.0f};
    GameObject& air = object(kPreviewLayer, {0, 0, 0});
    air.addComponent<Environment>().atmosphere.fogStart = 12.0f;
    for (const Camera* c : {main, preview}) {
        FrameData frame = collect(*c);
        EXPECT_NEAR(frame.lightDirection.y, -1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(frame.lightColor.g, 0.5f);
        EXPECT_FLOAT_EQ(frame.atmosphere.fogStart, 12.0f);
    }
}

// A 32-bit mask has no bit for layer 32 or -7, and shifting by such a number is undefined in C++.
// The table asks that such layers be drawn only when all the bits are set: kWorldMask is one bit
// short, so it refuses them.
TEST(CullingMask, LayersOutsideTheThirtyTwoOnlyACameraOfEveryLayerDraws) {
    Scene scene;
    Camera& camera = scene.create("camera").addComponent<Camera>();
    struct Case {
        uint32_t mask;
        int layer;
        bool drawn;
    };
    const Case cases[] = {
        {kEveryLayer, 0, true},  {kEveryLayer, 31, true}, {kWorldMask, kPreviewLayer, false},
        {kWorldMask, 31, true},  {1u << 31, 31, true},    {1u << 31, 30, false},
        {0u, 0, false},          {kEveryLayer, 32, true}, {kEveryLayer, -1, true},
        {kWorldMask, 32, false}, {kWorldMask, -7, false},
    };
    for (const Case& c : cases) {
        camera.cullingMask = c.mask;
        EXPECT_EQ(camera.drawsLayer(c.layer), c.drawn) << std::hex << c.mask << " " << c.layer;
    }
}

TEST_F(CullingTest, LabelsLandWithinTheViewportOfTheirCamera) {
    // With every layer drawn, both labels pass the mask and only the viewport can drop one.
    preview->cullingMask = kEveryLayer;
    preview->viewport = {{0.5f, 0.5f}, {0.5f, 0.5f}};  // 540 x 960 from (540, 960)
    WorldLabel& ahead = object(0, {0, 0, 10}).addComponent<WorldLabel>();
    ahead.text = "ahead";
    // Through the preview it lands on the screen (near x = 229), but well left of the
    // viewport.
    WorldLabel& aside = object(0, {-7, 0, 10}).addComponent<WorldLabel>();
    aside.text = "aside";
    FrameData frame = collect(*preview);
    ASSERT_EQ(frame.labels.size(), 1u);
    EXPECT_EQ(frame.labels[0].label, &ahead);
    // A point straight ahead lands in the middle of the viewport: 540 + 540 / 2 = 810 across and
    // 960 + 960 / 2 = 1440 up or down the screen.
    EXPECT_NEAR(frame.labels[0].position.x, 810.0f, 0.05f);
    EXPECT_NEAR(frame.labels[0].position.y, 1440.0f, 0.05f);
    // The scale comes from the full 1920 of the screen, not from the viewport's 960.
    EXPECT_FLOAT_EQ(frame.labels[0].scale, 1920.0f / kReferenceHeight) << "the screen's scale";
    // The camera's own conversion must agree with the label, which shows that both count pixels
    // from the screen's corner and not from the viewport's.
    Vec3 expected = preview->worldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(frame.labels[0].position.x, expected.x, 0.05f);
    EXPECT_NEAR(frame.labels[0].position.y, expected.y, 0.05f);
}

TEST_F(CullingTest, AFrameCarriesItsCamerasViewportAndPlace) {
    preview->viewport = {{0.25f, 0.5f}, {0.5f, 0.25f}};
    FrameData over = collect(*preview);
    EXPECT_TRUE(over.hasCamera);
    EXPECT_TRUE(over.overInterface);
    // Fractions of the screen become pixels: 0.25 * 1080 = 270 and 0.5 * 1920 = 960 for the
    // origin, 0.5 * 1080 = 540 and 0.25 * 1920 = 480 for the size.
    EXPECT_EQ(over.viewport.origin, glm::ivec2(270, 960));
    EXPECT_EQ(over.viewport.size, glm::ivec2(540, 480));
    // Its projection has the viewport's shape: x is squeezed by 480 / 540 against y.
    EXPECT_NEAR(over.projection[0][0] / over.projection[1][1], 480.0f / 540.0f, 1e-5f);

    FrameData frame;
    collectFrame(scene, {1080, 1920}, frame);
    EXPECT_FALSE(frame.overInterface) << "collectFrame is the main camera's view";
    EXPECT_EQ(frame.viewport.size, glm::ivec2(1080, 1920));
    EXPECT_NEAR(frame.projection[0][0] / frame.projection[1][1], 1920.0f / 1080.0f, 1e-5f);
}

// A mesh made when first drawn: only a camera that draws its layer makes it, once for every
// renderer that shares it.
TEST_F(CullingTest, AMeshMadeWhenFirstDrawnIsMadeByTheFirstCameraThatDrawsIt) {
    int made = 0;
    // The source counts its own runs through a reference, so `made` has to outlive it.
    MeshSourceRef box = meshSource([&made] {
        ++made;
        return makeBox(Vec3(1.0f));
    });
    auto& renderer = object(0, {0, 0, 10}).addComponent<MeshRenderer>(box, makeMaterial({}));
    auto& twin = object(0, {1, 0, 10}).addComponent<MeshRenderer>(box, makeMaterial({}));
    scene.tick(1.0f / 60.0f);
    EXPECT_EQ(made, 0) << "nothing drew it yet";
    EXPECT_TRUE(collect(*preview).opaque.empty());
    EXPECT_EQ(made, 0) << "the preview does not draw its layer";
    EXPECT_EQ(collect(*main).opaque.size(), 2u);
    // The second collection asks for the same meshes again, and the count below must still be 1.
    EXPECT_EQ(collect(*main).opaque.size(), 2u);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(renderer.mesh, twin.mesh);
}

// Made ahead of a draw, as a start-up step does: one new mesh a call, each made once.
TEST_F(CullingTest, MeshesMadeAheadComeOneAtATimeAndOnlyOnce) {
    int made = 0;
    auto counted = [&made](float size) {
        // `size` is captured by copy because the source runs after this lambda has returned, while
        // `made` is shared by both sources.
        return meshSource([&made, size] {
            ++made;
            return makeBox(Vec3(size));
        });
    };
    MeshSourceRef small = counted(1.0f), large = counted(2.0f);
    auto& a = object(0, {0, 0, 10}).addComponent<MeshRenderer>(small, makeMaterial({}));
    auto& b = object(0, {1, 0, 10}).addComponent<MeshRenderer>(small, makeMaterial({}));
    auto& c = object(0, {2, 0, 10}).addComponent<MeshRenderer>(large, makeMaterial({}));
    MeshRef first = makeNextMeshAhead(scene);
    EXPECT_EQ(first, a.mesh);
    EXPECT_EQ(made, 1);
    // This call passes over b, which gets the mesh already made for a, and makes the large one for
    // c.
    MeshRef second = makeNextMeshAhead(scene);
    EXPECT_EQ(second, c.mesh) << "the renderer sharing the first only took it";
    EXPECT_EQ(b.mesh, first);
    // Null means that no mesh is left to make, so a caller can loop until it gets one.
    EXPECT_EQ(makeNextMeshAhead(scene), nullptr);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(collect(*main).opaque.size(), 3u);
    EXPECT_EQ(made, 2) << "a drawn frame makes nothing again";
}
