// Comfort on every screen: controls big enough for a thumb on a small phone, the whole
// settings row as a switch, and text that stands out from the panel under it.
#include <cmath>

#include "engine/tween/tween_animation.h"
#include "engine/ui/ui.h"
#include "game_test_support.h"

using namespace gametest;

namespace {

// Every control of the interface: its object and what it is.
std::vector<const engine::GameObject*> controlsBelow(const engine::GameObject& root) {
    std::vector<const engine::GameObject*> found;
    if (root.getComponent<engine::Selectable>()) found.push_back(&root);
    for (const engine::Transform* child : root.transform().children())
        for (const engine::GameObject* o : controlsBelow(child->gameObject())) found.push_back(o);
    return found;
}

// The control's press lands on it or on a control around it of at least that size.
bool insideALargerControl(const engine::GameObject& control, engine::Vec2 screen, float least) {
    for (const engine::Transform* up = control.transform().parent(); up; up = up->parent()) {
        if (!up->gameObject().getComponent<engine::Selectable>()) continue;
        engine::Vec2 size = engine::placeUi(up->gameObject(), screen).screenBounds().size();
        if (size.x >= least && size.y >= least) return true;
    }
    return false;
}

}  // namespace

TEST_F(gameFixture, EveryControlIsAtLeast48CssPixelsOnASmallPhone) {
    screen = {390, 844};  // CSS pixels of a small phone, one device pixel each
    start();
    const float least = 48.0f;
    engine::Vec2 size{390.0f, 844.0f};
    std::vector<const engine::GameObject*> controls = controlsBelow(*ui().canvasGrp);
    EXPECT_GT(controls.size(), 20u);
    for (const engine::GameObject* control : controls) {
        engine::Vec2 area = engine::placeUi(*control, size).screenBounds().size();
        bool big = area.x >= least - 0.5f && area.y >= least - 0.5f;
        EXPECT_TRUE(big || insideALargerControl(*control, size, least))
            << control->name() << " under " << control->transform().parent()->gameObject().name()
            << " is " << area.x << " x " << area.y << " CSS px";
    }
}

TEST_F(gameFixture, TheWholeSettingsRowFlipsItsSwitch) {
    start();
    ui().openSettingMenu();
    for (const char* name : {"musicToggle", "soundToggle", "vibrateToggle"}) {
        SCOPED_TRACE(name);
        engine::Transform* row = ui().settingMenuObj->transform().find(engine::cat("panel/", name, "Row"));
        auto* toggle = row->find(name)->gameObject().getComponent<engine::Toggle>();
        bool before = toggle->isOn();
        // A press on the row's caption, left of the switch.
        engine::Vec2 screen{float(scene().screen().width), float(scene().screen().height)};
        engine::Vec2 caption = engine::placeUi(row->find("caption")->gameObject(), screen).screenCenter();
        scene().input().touchDown(0, caption);
        frames(2);
        scene().input().touchUp(0, caption);
        frames(2);
        EXPECT_EQ(toggle->isOn(), !before);
    }
    EXPECT_FALSE(saved().isMusicOn);
    EXPECT_FALSE(saved().isSoundOn);
    EXPECT_FALSE(saved().isVibrateOn);
}

namespace {

double luminance(engine::Color c) {
    auto channel = [](float v) {
        return v <= 0.03928f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(engine::Color a, engine::Color b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The opaque panel a label is printed on: the nearest image at or above it.
const engine::Image* panelUnder(const engine::GameObject& label) {
    for (const engine::Transform* up = &label.transform(); up; up = up->parent())
        if (auto* image = up->gameObject().getComponent<engine::Image>(); image && image->color.a > 0.9f)
            return image;
    return nullptr;
}

}  // namespace

TEST_F(gameFixture, TextPrintedOnAPanelHasAContrastOfAtLeast4Point5) {
    start();
    int checked = 0;
    for (engine::Component* component : scene().components()) {
        auto* label = dynamic_cast<engine::Label*>(component);
        // Inked text (outlined) carries its own contrast; printed text must get it from the panel.
        if (!label || label->outlineColor.a > 0.0f || label->text.empty()) continue;
        const engine::Image* panel = panelUnder(label->gameObject());
        if (!panel) continue;
        ++checked;
        EXPECT_GE(contrast(label->color, panel->color), 4.5)
            << "'" << label->text << "' on " << panel->gameObject().name();
    }
    EXPECT_GT(checked, 5);
}

TEST_F(gameFixture, LessMotionTonesThePulsesDownWhenTheSystemAsks) {
    // The buy button's notice bobs up to 1.2 times its size; asked for less motion, barely.
    for (bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "less motion" : "full motion");
        device.setPrefersReducedMotion(reduce);
        start();
        saved().gameMoney = 1000;
        ui().refreshGameStatusUI();
        engine::Transform* notice =
            ui().mainMunGrp->transform().find("getHeroBtnBG/getHeroButton/iconUpdateNotice");
        float largest = 0.0f;
        for (int i = 0; i < 40; ++i) {
            frames(1);
            largest = std::max(largest, notice->localScale().x);
        }
        if (reduce) EXPECT_LT(largest, 1.06f);
        else EXPECT_GT(largest, 1.15f);
        engine::Transform* arrow = ui().gamestateGrp->transform().find("powerGrp/arrow");
        auto* sweep = arrow->gameObject().getComponent<engine::TweenAnimation>();
        EXPECT_GT(std::abs(sweep->endValue.x), 200.0f) << "the meter's sweep is the game, not a flourish";
    }
}

TEST_F(gameFixture, TheLessMotionSwitchTonesDownAndBackAndIsSaved) {
    start();
    saved().gameMoney = 1000;
    ui().refreshGameStatusUI();
    engine::Transform* notice =
        ui().mainMunGrp->transform().find("getHeroBtnBG/getHeroButton/iconUpdateNotice");
    auto largestOver = [&](int count) {
        float largest = 0.0f;
        for (int i = 0; i < count; ++i) {
            frames(1);
            largest = std::max(largest, notice->localScale().x);
        }
        return largest;
    };
    call("openSettingMenu");
    engine::Transform* row = ui().settingMenuObj->transform().find("panel/motionToggleRow");
    auto* toggle = row->find("motionToggle")->gameObject().getComponent<engine::Toggle>();
    EXPECT_FALSE(toggle->isOn());
    row->gameObject().getComponent<engine::Button>()->click();
    EXPECT_TRUE(saved().isReduceMotion);
    EXPECT_LT(largestOver(40), 1.06f);
    toggle->click();
    EXPECT_FALSE(saved().isReduceMotion);
    EXPECT_GT(largestOver(40), 1.15f) << "back as it was";
    toggle->click();
    scene().applicationPause(true);
    start();
    saved().gameMoney = 1000;
    ui().refreshGameStatusUI();
    notice = ui().mainMunGrp->transform().find("getHeroBtnBG/getHeroButton/iconUpdateNotice");
    EXPECT_LT(largestOver(40), 1.06f) << "the saved choice holds after a restart";
}
