// Where UI elements land on the screen: the canvas fit, anchors, pivots, nesting and turns.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/core.h"
#include "engine/ui/placement_cache.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

// Checks where placeUi puts elements, comparing bounds, centres and hit tests with pixel values
// worked out by hand. Screen y grows upwards from the bottom-left corner, and the canvas scale is
// the smaller of width / 1080 and height / 1920 inside the safe area. The tests build their
// rectangles with element() under the fixture's one canvas. The last test instead runs
// UiPlacementCache beside a fresh placeUi and expects both to agree after each change.
void expectNear(Vec2 a, Vec2 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

class UiLayoutTest : public ::testing::Test {
protected:
    UiLayoutTest() : canvas(scene.create("canvas")) { canvas.addComponent<Canvas>(); }
    // The offset becomes the local position, which runs from the anchor to the pivot. In the
    // top-right case the anchor is (1080, 1920), the offset puts the pivot at (1060, 1890), and
    // the 200 x 100 size extends left and down from there to (860, 1790).
    GameObject& element(GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size,
                        Vec2 offset) {
        GameObject& o = scene.create("e", &parent.transform());
        auto& r = o.addComponent<RectTransform>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.pivot = pivot;
        // This is added to the span between the anchors, not a plain size: anchors 0 to 1 on a
        // 1080 canvas with -40 give a width of 1040. With equal anchors the span is zero and it is
        // the size itself.
        r.sizeDelta = size;
        o.transform().setLocalPosition({offset.x, offset.y, 0});
        return o;
    }
    // Has to be declared before canvas, whose reference is initialised from scene.create().
    Scene scene;
    GameObject& canvas;
};

}  // namespace

TEST_F(UiLayoutTest, AnchorsPivotsAndSizesOnScreensOfEveryShape) {
    struct Case {
        Vec2 screen, anchorMin, anchorMax, pivot, size, offset;
        Vec2 expectMin, expectMax;  // screen pixels
    };
    // On the 540 x 960 screen the scale is 0.5, so offset (40, 20) lands at (20, 10) and the 200 x
    // 100 size becomes 100 x 50, ending at (120, 60). On 1920 x 1920 the scale is 1, and the
    // left-middle anchor is (0, 960).
    const Case cases[] = {
        // the reference screen: canvas units are pixels
        {{1080, 1920},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {490, 935},
         {590, 985}},
        // top-right corner, pivot on the corner, moved in
        {{1080, 1920}, {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-20, -30}, {860, 1790}, {1060, 1890}},
        // half size phone: everything halves
        {{540, 960}, {0, 0}, {0, 0}, {0, 0}, {200, 100}, {40, 20}, {20, 10}, {120, 60}},
        // a wider screen than 9:16 fits the height and grows the canvas sideways
        {{1920, 1920}, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {100, 100}, {0, 0}, {0, 910}, {100, 1010}},
        // stretched across the top with an inset height
        {{1080, 1920}, {0, 1}, {1, 1}, {0.5f, 1}, {-40, 150}, {0, 0}, {20, 1770}, {1060, 1920}},
    };
    for (const Case& c : cases) {
        GameObject& e = element(canvas, c.anchorMin, c.anchorMax, c.pivot, c.size, c.offset);
        Rect r = placeUi(e, c.screen).screenBounds();
        expectNear(r.min, c.expectMin);
        expectNear(r.max, c.expectMax);
        e.setActive(false);
    }
}

TEST_F(UiLayoutTest, ChildrenSitInTheirParentAndGroupsFillIt) {
    // Spans (100, 200) to (500, 500) on the reference screen.
    GameObject& panel = element(canvas, {0, 0}, {0, 0}, {0, 0}, {400, 300}, {100, 200});
    GameObject& group = scene.create("group", &panel.transform());  // no rect: fills the panel
    group.transform().setLocalPosition({10, 0, 0});
    // The group is the panel's area moved right by 10, so its bottom-right corner is (510, 200).
    // With anchor and pivot both there, the button spans (460, 200) to (510, 250), and x = 520
    // misses it.
    GameObject& button = element(group, {1, 0}, {1, 0}, {1, 0}, {50, 50}, {0, 0});
    UiPlacement p = placeUi(button, {1080, 1920});
    expectNear(p.screenBounds().min, {460, 200});
    expectNear(p.screenCenter(), {485, 225});
    EXPECT_TRUE(p.contains({470, 210}));
    EXPECT_FALSE(p.contains({520, 210}));
    // Has no canvas above it, which placeUi reports through onCanvas rather than by failing.
    GameObject& loose = scene.create("loose");
    EXPECT_FALSE(placeUi(loose, {1080, 1920}).onCanvas);
}

TEST_F(UiLayoutTest, TurnedAndScaledElementsHitWhereTheyAreDrawn) {
    GameObject& e = element(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 20}, {0, 0});
    e.transform().setLocalEulerAngles({0, 0, 90});
    // The scale acts along the element's own x axis, before the turn: 200 x 20 becomes 400 x 20,
    // then stands upright as 20 x 400 around (540, 960).
    e.transform().setLocalScale({2, 1, 1});
    UiPlacement p = placeUi(e, {1080, 1920});
    Rect r = p.screenBounds();  // 400 long, turned upright
    expectNear(r.min, {530, 760});
    expectNear(r.max, {550, 1160});
    // Both probes tell the turned shape from the unturned one, which would span x 340 to 740 and y
    // 950 to 970: it would miss (540, 1100) and hold (640, 960).
    EXPECT_TRUE(p.contains({540, 1100}));
    EXPECT_FALSE(p.contains({640, 960}));
}

TEST_F(UiLayoutTest, TheCanvasFitsAnyScreenShapeInsideItsSafeArea) {
    struct Case {
        const char* what;
        Vec2 screen;
        Insets safe;
        float scale;         // screen pixels per canvas unit
        Vec2 topRight;       // screen point of the canvas's top-right corner
        Vec2 bottomLeft;     // and of its bottom-left one
    };
    // Insets narrow the area before the fit. With 60 and 120 taken from 2400, the height is 2220
    // and the width still decides, so the scale is 1 and the canvas runs from y 60 to 2280.
    const Case cases[] = {
        {"reference phone", {1080, 1920}, {}, 1.0f, {1080, 1920}, {0, 0}},
        {"tall phone: fits the width", {1080, 2400}, {}, 1.0f, {1080, 2400}, {0, 0}},
        {"tablet: fits the height", {1536, 2048}, {}, 2048.0f / 1920.0f, {1536, 2048}, {0, 0}},
        {"landscape desktop", {1920, 1080}, {}, 1080.0f / 1920.0f, {1920, 1080}, {0, 0}},
        {"a notch and a home bar", {1080, 2400}, {0, 0, 60, 120}, 1.0f, {1080, 2280}, {0, 60}},
        {"side insets on a landscape phone", {2400, 1080}, {90, 90, 0, 0}, 1080.0f / 1920.0f,
         {2310, 1080}, {90, 0}},
        {"negative insets count as none", {1080, 1920}, {-50, -50, -50, -50}, 1.0f, {1080, 1920},
         {0, 0}},
    };
    // Stretched over the whole canvas with nothing added, so its bounds are the canvas corners.
    // One element serves all rows, as only the safe area and screen change.
    GameObject& full = element(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    for (const Case& c : cases) {
        canvas.getComponent<Canvas>()->safeArea = c.safe;
        EXPECT_NEAR(canvas.getComponent<Canvas>()->scaleFactor(c.screen), c.scale, 1e-4f) << c.what;
        Rect r = placeUi(full, c.screen).screenBounds();
        EXPECT_NEAR(r.max.x, c.topRight.x, 1e-2f) << c.what;
        EXPECT_NEAR(r.max.y, c.topRight.y, 1e-2f) << c.what;
        EXPECT_NEAR(r.min.x, c.bottomLeft.x, 1e-2f) << c.what;
        EXPECT_NEAR(r.min.y, c.bottomLeft.y, 1e-2f) << c.what;
    }
}

TEST_F(UiLayoutTest, InsetsLargerThanTheScreenLeaveAnEmptyCanvasNotABrokenOne) {
    auto& c = *canvas.getComponent<Canvas>();
    // The side insets add up to 1600, more than the 1080 width, so the width must stop at zero
    // instead of going negative. The 0 x 0 screen also tries a fit with no size to divide by.
    c.safeArea = {800, 800, 0, 0};
    for (Vec2 screen : {Vec2(1080, 1920), Vec2(0, 0)}) {
        Vec2 size = c.size(screen);
        EXPECT_TRUE(std::isfinite(size.x) && std::isfinite(size.y));
        EXPECT_EQ(size.x, 0.0f);
        GameObject& e = element(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // The point is the middle of the first screen, yet a rectangle of no width must not be
        // hit.
        EXPECT_FALSE(placeUi(e, screen).contains({540, 960}));
    }
}

// A kept placement must follow every change placeUi would see, stamped or not.
TEST_F(UiLayoutTest, AKeptPlacementFollowsEveryChangeUnderIt) {
    GameObject& panel = element(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0});
    GameObject& marker = element(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 60}, {10, 20});
    GameObject& elsewhere = element(canvas, {0, 0}, {0, 0}, {0, 0}, {30, 30}, {5, 5});
    struct changeCase {
        const char* change;
        // A std::function, because the changes capture the test's objects by reference.
        std::function<void()> make;
        Vec2 screen{1080, 1920};
    };
    // Changes are never undone, so each row starts from what the earlier ones left. The new parent
    // comes last: after it, the marker no longer hangs under the panel that other rows alter.
    const changeCase table[] = {
        {"nothing", [] {}},
        {"the element moved", [&] { marker.transform().setLocalPosition({-200, 90, 0}); }},
        {"a parent turned", [&] { panel.transform().setLocalEulerAngles({0, 0, 30}); }},
        {"a parent's anchors", [&] { panel.getComponent<RectTransform>()->anchorMin = {0.2f, 0.1f}; }},
        {"its own size", [&] { marker.getComponent<RectTransform>()->sizeDelta = {10, 300}; }},
        {"its own pivot", [&] { marker.getComponent<RectTransform>()->pivot = {0, 1}; }},
        {"the safe area", [&] { canvas.getComponent<Canvas>()->safeArea.top = 120; }},
        {"the reference size", [&] { canvas.getComponent<Canvas>()->referenceResolution = {720, 1280}; }},
        {"the screen", [] {}, {1280, 720}},
        {"a new parent", [&] { marker.transform().setParent(&elsewhere.transform(), false); }},
    };
    // Shared by all rows, so an entry left from before a change has the chance to be wrongly
    // reused.
    UiPlacementCache cache;
    for (const changeCase& c : table) {
        SCOPED_TRACE(c.change);
        // Stores the placement as it was before the change, at the usual screen size, so that the
        // next call has something to outdate.
        cache.place(marker, {1080, 1920});
        c.make();
        UiPlacement kept = cache.place(marker, c.screen), fresh = placeUi(marker, c.screen);
        // Centre, x axis and size are compared together because one alone can miss a change: a
        // turn about the centre shows only in the axis.
        expectNear(kept.screenCenter(), fresh.screenCenter());
        expectNear(kept.axisX, fresh.axisX);
        expectNear(kept.local.size(), fresh.local.size());
    }
    // A second element in the same cache must get its own placement, not the marker's.
    UiPlacement other = cache.place(elsewhere, {1080, 1920});
    expectNear(other.screenCenter(), placeUi(elsewhere, {1080, 1920}).screenCenter());
}
