// Touches and clicks on the interface: the topmost touchable element takes the press, the
// click comes on release inside, and the game can ask what the interface holds.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

const float kFrame = 1.0f / 60.0f;

class UiEventsTest : public ::testing::Test {
protected:
    UiEventsTest() : canvas(scene.create("canvas")) {
        canvas.addComponent<Canvas>();
        events = &canvas.addComponent<UiEvents>();
    }
    // A touchable square of `size` canvas units centred at `centre` (reference pixels).
    GameObject& square(Vec2 centre, float size, GameObject* parent = nullptr) {
        GameObject& o = scene.create("square", &(parent ? *parent : canvas).transform());
        o.addComponent<RectTransform>().place({0, 0}, {size, size});
        if (parent) o.getComponent<RectTransform>()->place({0.5f, 0.5f}, {size, size});
        o.transform().setLocalPosition({centre.x, centre.y, 0});
        o.addComponent<Image>();
        return o;
    }
    Button& button(GameObject& o, int& clicks) {
        auto& b = o.addComponent<Button>();
        b.onClick = [&clicks] { ++clicks; };
        return b;
    }
    void frame() { scene.tick(kFrame); }
    Scene scene;
    GameObject& canvas;
    UiEvents* events = nullptr;
};

}  // namespace

TEST_F(UiEventsTest, TheTopmostTouchableElementTakesThePress) {
    int below = 0;
    button(square({500, 500}, 200), below);
    GameObject& cover = square({500, 500}, 100);  // drawn later: on top, no button
    // A press on the cover reaches no button; beside it, the one below clicks.
    struct Case {
        Vec2 point;
        int belowClicks;
    };
    for (Case c : {Case{{500, 500}, 0}, Case{{420, 500}, 1}}) {
        below = 0;
        scene.input().touchDown(3, c.point);
        frame();
        scene.input().touchUp(3, c.point);
        frame();
        EXPECT_EQ(below, c.belowClicks) << c.point.x;
    }
    cover.getComponent<Image>()->raycastTarget = false;  // now a picture only
    below = 0;
    scene.input().touchDown(3, {500, 500});
    frame();
    scene.input().touchUp(3, {500, 500});
    frame();
    EXPECT_EQ(below, 1);
}

TEST_F(UiEventsTest, APressThatEndsOutsideOrIsCancelledNeverClicks) {
    int clicks = 0;
    button(square({500, 500}, 200), clicks);
    scene.input().touchDown(0, {500, 500});
    frame();
    scene.input().touchUp(0, {900, 900});
    frame();
    scene.input().touchDown(0, {500, 500});
    frame();
    scene.input().touchCancel(0, {500, 500});
    frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEventsTest, TheInterfaceSaysWhichFingerItHoldsAndWhatABegunTouchIsOver) {
    int clicks = 0;
    button(square({500, 500}, 200), clicks);
    scene.input().touchDown(7, {900, 1500});  // the field: nothing of the interface there
    scene.input().touchDown(4, {500, 500});
    frame();
    EXPECT_TRUE(events->isBegunTouchOverElement());
    EXPECT_EQ(events->capturedFinger(), 4);
    EXPECT_TRUE(events->isOverElement({450, 450}));
    EXPECT_FALSE(events->isOverElement({900, 1500}));
    frame();  // both touches stand still now: nothing has just begun
    EXPECT_FALSE(events->isBegunTouchOverElement());
    scene.input().touchUp(7, {900, 1500});  // another finger lifts: the press stays
    frame();
    EXPECT_EQ(events->capturedFinger(), 4);
    EXPECT_EQ(clicks, 0);
    scene.input().touchUp(4, {500, 500});
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events->capturedFinger(), UiEvents::kNoFinger);
}

TEST_F(UiEventsTest, TheMouseClicksWhenNoTouchIsDown) {
    int clicks = 0;
    button(square({500, 500}, 200), clicks);
    scene.input().mouseMove({500, 500});
    scene.input().mouseButton(true);
    frame();
    EXPECT_EQ(events->capturedFinger(), UiEvents::kMouse);
    scene.input().mouseButton(false);
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventsTest, HiddenOrNotInteractableButtonsTakeNoClick) {
    int clicks = 0;
    GameObject& o = square({500, 500}, 200);
    Button& b = button(o, clicks);
    b.interactable = false;
    for (int pass = 0; pass < 2; ++pass) {
        scene.input().touchDown(0, {500, 500});
        frame();
        scene.input().touchUp(0, {500, 500});
        frame();
        b.interactable = true;
        o.setActive(false);
    }
    EXPECT_EQ(clicks, 0);
}
