// The menus' display widgets: the tutorial overlay's hole (Hole and HoleImage) and the pulsing
// button (ButtonZfix).
#include <gtest/gtest.h>

#include <cmath>

#include "game/ui/ButtonZfix.h"
#include "game/ui/Hole.h"
#include "game/ui/HoleImage.h"
#include "tests/engine/ui_test_support.h"

using namespace engine;
using uitest::CanvasScene;

namespace {

// Each graphic has its own colour, so a colour read at a point tells which one shows there, and
// `commandOf` can find the dim's draw command by `kDim` alone.
const Color kButton{0.3f, 0.8f, 0.3f, 1}, kDim{0.05f, 0.05f, 0.1f, 0.7f};

// A buy button of 200 at (500, 500) and, over it, a tutorial overlay: a hole of 120 around
// the button's centre dimming everything else.
struct Tutorial : CanvasScene {
    // Members initialise in declaration order, so each object exists before the next one uses it
    // as parent: overlay, then the hole in it, then the dim in the hole.
    GameObject& buttonObject = square({500, 500}, 200, nullptr, kButton);
    int clicks = 0;
    GameObject& overlay = scene.create("tutorialUpdateGrp", &canvas.transform());
    GameObject& hole = square({500, 500}, 120, &overlay, {1, 1, 1, 1});
    game::Hole& holeMask = hole.addComponent<game::Hole>();
    GameObject& dim = scene.create("dim", &hole.transform());
    game::HoleImage& dimImage = dim.addComponent<game::HoleImage>();

    Tutorial() {
        buttonObject.addComponent<Button>().onClick = [this] { ++clicks; };
        // A side of 120 centred on 500 spans 440 to 560, while the button spans 400 to 600. That
        // leaves a ring of button outside the hole for the probes at 562 and 580.
        hole.getComponent<RectTransform>()->place(Vec2(0.0f), {120, 120});
        // The hole still cuts the mask but its own white square is not painted; otherwise the
        // probe in the hole would read white instead of the button's colour.
        holeMask.showMaskGraphic = false;
        dim.addComponent<RectTransform>().stretch(-3000.0f);  // far past every screen edge
        dimImage.color = kDim;
    }
};

Vec4 rgba(Color c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

TEST(Hole, TouchesInsideTheHoleReachTheControlBelowAndTheRestIsAbsorbed) {
    // `setUp` is a plain function pointer, so the lambdas in the table may capture nothing; each
    // gets the fixture it changes as its argument.
    struct Case {
        const char* what;
        Vec2 point;
        void (*setUp)(Tutorial&);
        int clicks;
        bool overInterface;
    };
    auto none = [](Tutorial&) {};
    const Case cases[] = {
        {"the hole's centre", {500, 500}, none, 1, true},
        {"just inside the hole", {559, 500}, none, 1, true},
        {"just outside the hole, still on the button", {562, 500}, none, 0, true},
        {"far from the hole", {900, 1500}, none, 0, true},
        {"overlay hidden: the button anywhere", {562, 500},
         [](Tutorial& t) { t.overlay.setActive(false); }, 1, true},
        {"overlay hidden: the field is free", {900, 1500},
         [](Tutorial& t) { t.overlay.setActive(false); }, 0, false},
        {"hole disabled: no hole, all absorbed", {500, 500},
         [](Tutorial& t) { t.holeMask.setEnabled(false); }, 0, true},
    };
    // Every case builds its own scene, so a hidden overlay, a disabled hole or a counted click
    // cannot leak into the next case.
    for (const Case& c : cases) {
        Tutorial t;
        c.setUp(t);
        // Being over an element is true both when the button is reached and when the overlay
        // absorbs the touch; only the click count below tells the two apart.
        EXPECT_EQ(t.events->isOverElement(c.point), c.overInterface) << c.what;
        t.tap(c.point);
        EXPECT_EQ(t.clicks, c.clicks) << c.what;
    }
}

TEST(HoleImage, DrawsOutsideItsEnclosingMaskWithTheMaskedStencilTurnedRound) {
    using C = UiStencil::Compare;
    using O = UiStencil::Operation;
    Tutorial t;
    for (int d = 1; d <= kMaxMaskDepth; ++d) {
        // Depth d sets the d lowest bits: depth 1 gives 1, depth 2 gives 3, depth 3 gives 7.
        uint8_t bits = uint8_t((1 << d) - 1);
        EXPECT_TRUE(t.dimImage.stencil(d) == (UiStencil{C::NotEqual, bits, bits, 0, O::Keep, true}))
            << d;
    }
    EXPECT_TRUE(t.dimImage.stencil(0) == UiStencil{}) << "no enclosing mask";
    t.dimImage.maskable = false;
    EXPECT_TRUE(t.dimImage.stencil(2) == UiStencil{}) << "masking off";
    t.dimImage.maskable = true;
    // From here a mask on the image's own object cancels the turned test, until that mask is
    // disabled again below.
    Mask& own = t.dim.addComponent<Mask>();
    EXPECT_TRUE(t.dimImage.stencil(2) == UiStencil{}) << "its own object carries a mask";
    own.setEnabled(false);
    EXPECT_EQ(t.dimImage.stencil(2).compare, C::NotEqual) << "a disabled own mask is no mask";
}

TEST(HoleImage, UnderAHoleItDimsEverythingButTheHole) {
    struct Probe {
        const char* what;
        Vec2 point;
        Vec4 expect;
    };
    const Probe probes[] = {
        {"in the hole: the button", {500, 500}, rgba(kButton)},
        {"the button outside the hole: dimmed", {580, 500}, rgba(kDim)},
        {"the field: dimmed", {900, 1500}, rgba(kDim)},
    };
    for (const Probe& p : probes) {
        Tutorial t;
        UiDrawList list = t.draw();
        EXPECT_EQ(uitest::colorAt(list, p.point), p.expect) << p.what;
        // Finding the command also proves that the dim was drawn at all, which the probe in the
        // hole cannot show by colour.
        const UiDrawCommand* dim = uitest::commandOf(list, kDim);
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->stencil.compare, UiStencil::Compare::NotEqual);
    }
    // Inside a second mask the numbers follow the depth: two bits, both read.
    Tutorial nested;
    // With the overlay masking too, the dim sits at depth 2 and compares with (1 << 2) - 1 = 3.
    // Only the hole lies inside both masks and holds 3, so the dim is left out there and drawn
    // elsewhere.
    nested.overlay.addComponent<RectTransform>().stretch();
    nested.overlay.addComponent<Mask>();
    UiDrawList list = nested.draw();
    const UiDrawCommand* dim = uitest::commandOf(list, kDim);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->stencil.reference, 3);
    EXPECT_EQ(dim->stencil.readMask, 3);
    EXPECT_EQ(uitest::colorAt(list, {900, 1500}), rgba(kDim));
    EXPECT_EQ(uitest::colorAt(list, {500, 500}), rgba(kButton));
}

TEST(ButtonZfix, PulsesBetweenItsStartSizeAndScaleTimesItAtSpeedASecond) {
    // A `scale` or `speed` of 0 stands for an unset field. `low` and `high` are absolute sizes: a
    // start of 2 with scale 1.5 pulses between 2 and 3.
    struct Case {
        const char* what;
        float startScale, scale, speed;
        float low, high, perSecond;
    };
    const Case cases[] = {
        {"unconfigured: 1.2 at 0.3", 1.0f, 0.0f, 0.0f, 1.0f, 1.2f, 0.3f},
        {"configured", 2.0f, 1.5f, 0.6f, 2.0f, 3.0f, 0.6f},
    };
    for (const Case& c : cases) {
        Scene scene;
        GameObject& o = scene.create("getHeroButton");
        // The size is set before the component is added, because the pulse takes its range from
        // the size it starts at.
        o.transform().setLocalScale({c.startScale, c.startScale, 1.0f});
        auto& pulse = o.addComponent<game::ButtonZfix>();
        pulse.scale = c.scale;
        pulse.speed = c.speed;
        const float step = c.perSecond * uitest::kFrame;
        // The direction starts at -1 because the first frame shrinks; that frame is then not
        // counted as a turn.
        float low = 1e9f, high = 0.0f, previous = c.startScale;
        int turns = 0, direction = -1;
        for (int i = 0; i < 600; ++i) {
            scene.tick(uitest::kFrame);
            Vec3 s = o.transform().localScale();
            if (i == 0) {
                EXPECT_NEAR(s.x, c.startScale - step, 1e-5f) << c.what << ": shrinks first";
            }
            EXPECT_EQ(s.x, s.y) << c.what;
            EXPECT_EQ(s.z, 1.0f) << c.what;
            // The change is a full step in every frame, also where the pulse turns, so the size is
            // neither held nor clamped at the limits.
            EXPECT_NEAR(std::abs(s.x - previous), step, 1e-4f) << c.what;
            int now = s.x > previous ? 1 : -1;
            turns += now != direction;
            direction = now;
            previous = s.x;
            low = std::min(low, s.x);
            high = std::max(high, s.x);
        }
        // Turning happens only after a limit is passed, so the extremes may lie up to one step
        // beyond it; the very first frame already dips below the start size.
        EXPECT_NEAR(low, c.low, step + 1e-4f) << c.what;
        EXPECT_NEAR(high, c.high, step + 1e-4f) << c.what;
        EXPECT_GE(turns, 4) << c.what << ": it keeps pulsing";
        // The defaults are written back into the public fields, so an unset pulse reads 1.2 and
        // 0.3 after it has run.
        EXPECT_EQ(pulse.scale, c.scale == 0.0f ? 1.2f : c.scale) << c.what;
        EXPECT_EQ(pulse.speed, c.speed == 0.0f ? 0.3f : c.speed) << c.what;
    }
}
