// Buttons and toggles: what a click does, when it comes, and how a held or disabled control
// is drawn.
#include <gtest/gtest.h>

#include "ui_test_support.h"

using namespace engine;
using uitest::CanvasScene;

namespace {

// Drives toggles and buttons with simulated touches and mouse input, then checks their value,
// callbacks and drawn vertices. Input calls are followed by frame(), which ticks the scene so that
// the controls can react before anything is checked. The table tests build a fresh scene for each
// row, so a held finger or changed flag can't reach the next one. ToggleScene serves the toggle
// tests: a child square acts as the on graphic, and heard collects the values passed to the
// callback, in order.
struct ToggleScene : CanvasScene {
    // Members initialise in declaration order after the CanvasScene base, so box has to stay ahead
    // of toggle and mark, which are made from it.
    GameObject& box = square({500, 500}, 200);
    Toggle& toggle = box.addComponent<Toggle>();
    GameObject& mark = square({0, 0}, 120, &box);
    std::vector<bool> heard;

    ToggleScene() {
        toggle.graphic = &mark;
        // The lambda keeps this, so the scene has to stay at the address where it was built.
        toggle.onValueChanged = [this](bool on) { heard.push_back(on); };
    }
};

}  // namespace

TEST(UiToggle, ClicksAndCodeChangeTheValueAndOnlyChangesAreHeard) {
    struct Case {
        const char* what;
        bool startOn;
        // A plain function pointer is enough because the lambdas capture nothing; they reach the
        // scene through the parameter.
        void (*act)(ToggleScene&);
        bool endOn;
        std::vector<bool> heard;
    };
    const Case cases[] = {
        {"a click flips it on", false, [](ToggleScene& s) { s.tap({500, 500}); }, true, {true}},
        {"a click flips it off", true, [](ToggleScene& s) { s.tap({500, 500}); }, false, {false}},
        {"two clicks, two changes", false,
         [](ToggleScene& s) {
             // Each tap is a full press and release, so the toggle goes on and then off: it ends
             // where it started, yet heard holds true, false.
             s.tap({500, 500});
             s.tap({500, 500});
         },
         false, {true, false}},
        {"set from code fires", false, [](ToggleScene& s) { s.toggle.setIsOn(true); }, true,
         {true}},
        {"set to the same value is silent", true, [](ToggleScene& s) { s.toggle.setIsOn(true); },
         true, {}},
        {"a tap beside it does nothing", false, [](ToggleScene& s) { s.tap({800, 500}); }, false,
         {}},
        {"not interactable: no click", false,
         [](ToggleScene& s) {
             s.toggle.interactable = false;
             s.tap({500, 500});
         },
         false, {}},
    };
    for (const Case& c : cases) {
        ToggleScene s;
        // Starting from on goes through setIsOn, which itself calls the listener; clearing heard
        // afterwards leaves only what act causes.
        s.toggle.setIsOn(c.startOn);
        s.heard.clear();
        c.act(s);
        EXPECT_EQ(s.toggle.isOn(), c.endOn) << c.what;
        EXPECT_EQ(s.heard, c.heard) << c.what;
        EXPECT_EQ(s.mark.activeSelf(), c.endOn) << c.what << ": the on graphic follows the value";
    }
}

TEST(UiToggle, AListenerThatHidesTheToggleSeesTheNewValue) {
    ToggleScene s;
    // Replaces the recording listener from the constructor, so this one has to push to heard
    // itself.
    s.toggle.onValueChanged = [&](bool on) {
        s.heard.push_back(on);
        // Deactivates the toggle's own object while its change is still being reported; the press
        // must be let go all the same, which the last two checks confirm.
        s.box.setActive(false);  // a settings panel closing itself
    };
    s.tap({500, 500});
    EXPECT_EQ(s.heard, std::vector<bool>{true});
    EXPECT_EQ(s.events->pressed(), nullptr);
    EXPECT_FALSE(s.toggle.isPressed());
}

TEST(UiButton, APressThatSlidesOffStopsLookingPressedAndClicksOnlyIfItComesBack) {
    struct Case {
        const char* what;
        // Must hold at least one point, because the release happens at moves.back().
        std::vector<Vec2> moves;  // where the finger goes after pressing at the centre
        int clicks;
    };
    const Case cases[] = {
        {"stays on", {{520, 520}}, 1},
        {"slides off and lifts outside", {{700, 500}}, 0},
        {"slides onto another button", {{500, 900}}, 0},
        {"slides off and back", {{700, 500}, {510, 490}}, 1},
    };
    for (const Case& c : cases) {
        CanvasScene s;
        int clicks = 0, otherClicks = 0;
        // Covers 400 to 600 on both axes, so (520, 520) and (510, 490) are on it and (700, 500) is
        // off.
        GameObject& o = s.square({500, 500}, 200);
        Button& button = o.addComponent<Button>();
        button.onClick = [&] { ++clicks; };
        // Covers 800 to 1000 vertically, so the third row lifts right at its centre and still must
        // not click it.
        s.square({500, 900}, 200).addComponent<Button>().onClick = [&] { ++otherClicks; };
        s.scene.input().touchDown(2, {500, 500});
        s.frame();
        EXPECT_TRUE(button.isPressed()) << c.what;
        for (Vec2 p : c.moves) {
            s.scene.input().touchMove(2, p);
            s.frame();
            // The expected look comes from the element's own placement at each point: sliding to
            // (700, 500) gives false, and coming back to (510, 490) gives true again.
            EXPECT_EQ(button.isPressed(), placeUi(o, {1080, 1920}).contains(p)) << c.what;
        }
        s.scene.input().touchUp(2, c.moves.back());
        s.frame();
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_EQ(otherClicks, 0) << c.what << ": a press belongs to the control it began on";
        EXPECT_FALSE(button.isPressed()) << c.what;
    }
}

TEST(UiButton, TheMouseSlidesOffLikeAFinger) {
    CanvasScene s;
    int clicks = 0;
    Button& button = s.square({500, 500}, 200).addComponent<Button>();
    button.onClick = [&] { ++clicks; };
    // The pointer is moved before the button goes down, so the press begins on the square.
    s.scene.input().mouseMove({500, 500});
    s.scene.input().mouseButton(true);
    s.frame();
    s.scene.input().mouseMove({900, 500});
    s.frame();
    EXPECT_FALSE(button.isPressed());
    s.scene.input().mouseButton(false);
    s.frame();
    EXPECT_EQ(clicks, 0);
}

// The button's own image carries its look: tinted while held or disabled, zoomed while held;
// the transform itself is never touched, so tweens on it keep their values.
TEST(UiButton, HeldAndDisabledLooksTintItsImageAndHeldZoomsIt) {
    // Tints multiply the base per channel. Held: 0.2, 0.8, 0.4 times 0.5 gives 0.1, 0.4, 0.2.
    // Disabled: times 0.25 gives 0.05, 0.2, 0.1, and alpha 1 times 0.5 gives 0.5.
    const Color base{0.2f, 0.8f, 0.4f, 1.0f};
    const Color pressed{0.5f, 0.5f, 0.5f, 1.0f};
    const Color disabled{0.25f, 0.25f, 0.25f, 0.5f};
    struct Case {
        const char* what;
        bool interactable;
        bool hold;
        Color expect;
        // Half of the 200 square is 100; held, pressedScale 0.9 makes it 90. A disabled button
        // keeps 100 even when touched.
        float halfWidth;  // pixels, as drawn
    };
    const Case cases[] = {
        {"idle", true, false, base, 100.0f},
        {"held", true, true, {0.1f, 0.4f, 0.2f, 1.0f}, 90.0f},
        {"disabled", false, false, {0.05f, 0.2f, 0.1f, 0.5f}, 100.0f},
        {"disabled and touched", false, true, {0.05f, 0.2f, 0.1f, 0.5f}, 100.0f},
    };
    for (const Case& c : cases) {
        CanvasScene s;
        GameObject& o = s.square({500, 500}, 200, nullptr, base);
        GameObject& caption = s.square({0, 0}, 50, &o, {1, 1, 1, 1});
        Button& button = o.addComponent<Button>();
        button.interactable = c.interactable;
        button.pressedTint = pressed;
        button.disabledTint = disabled;
        button.pressedScale = 0.9f;
        // No touchUp follows, so the button is still held when the list is drawn.
        if (c.hold) {
            s.scene.input().touchDown(0, {500, 500});
            s.frame();
        }
        UiDrawList list = s.draw();
        // Two images of six vertices each are expected. The assert stops the test before vertices
        // 0 and 6 are read from a shorter list.
        ASSERT_GE(list.vertices.size(), 12u) << c.what;
        // A parent is drawn before its children, so vertex 0 belongs to the button's image and
        // vertex 6 starts the caption's.
        const UiVertex& background = list.vertices[0];
        EXPECT_TRUE(uitest::sameColor(background.color, c.expect)) << c.what;
        EXPECT_NEAR(background.shape.x, c.halfWidth, 1e-3f) << c.what;
        EXPECT_TRUE(uitest::sameColor(list.vertices[6].color, {1, 1, 1, 1}))
            << c.what << ": only the background is tinted";
        EXPECT_EQ(o.transform().localScale(), Vec3(1.0f)) << c.what;
        EXPECT_EQ(caption.transform().localScale(), Vec3(1.0f)) << c.what;
    }
}
