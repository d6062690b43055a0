// Draws a screen of every interface widget in the window's GL, saves two pictures (the
// widgets; then the same screen under a tutorial overlay with a hole) and checks the pixels
// that the stencil, the looks of the controls and the hole decide.
//   ui_widgets WORKDIR        exit 77 when there is no display to draw on
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/backends/platform.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/ui/ButtonZfix.h"
#include "game/ui/Hole.h"
#include "game/ui/HoleImage.h"
#include "shot_check.h"

using namespace engine;

namespace {

const glm::ivec2 kShot{540, 960};  // half the reference canvas: canvas units / 2 = pixels
const Color kSky{0.55f, 0.75f, 0.95f, 1}, kPanel{0.16f, 0.14f, 0.26f, 1},
    kGreen{0.36f, 0.82f, 0.36f, 1}, kYellow{1.0f, 0.85f, 0.1f, 1}, kRow{0.95f, 0.45f, 0.3f, 1},
    kWhite{1, 1, 1, 1}, kDim{0.03f, 0.02f, 0.08f, 0.7f};

struct WidgetScreen {
    Scene scene;
    GameObject& canvas = scene.create("canvas");
    GameObject* overlay = nullptr;

    GameObject& element(GameObject& parent, const char* name, Vec2 anchor, Vec2 size,
                        Vec2 offset = Vec2(0.0f)) {
        GameObject& o = scene.create(name, &parent.transform());
        o.addComponent<RectTransform>().place(anchor, size);
        o.transform().setLocalPosition({offset.x, offset.y, 0});
        return o;
    }
    Image& panel(GameObject& o, Color color, float radius, float outline = 0.0f) {
        auto& image = o.addComponent<Image>();
        image.color = color;
        image.cornerRadius = radius;
        image.outlineColor = {1, 1, 1, 1};
        image.outlineWidth = outline;
        return image;
    }
    Label& text(GameObject& parent, const std::string& words, float size) {
        GameObject& o = scene.create("txt", &parent.transform());
        o.addComponent<RectTransform>().stretch();
        auto& label = o.addComponent<Label>();
        label.text = words;
        label.fontSize = size;
        label.outlineColor = {0.17f, 0.14f, 0.25f, 1};
        label.outlineWidth = size * 0.09f;
        return label;
    }
    Button& button(const char* name, Vec2 offset, const std::string& caption) {
        GameObject& o = element(canvas, name, {0.5f, 0.5f}, {300, 140}, offset);
        panel(o, kGreen, 70, 7);
        text(o, caption, 50);
        return o.addComponent<Button>();
    }

    WidgetScreen() {
        canvas.addComponent<Canvas>();
        canvas.addComponent<UiEvents>();
        panel(element(canvas, "sky", Vec2(0.5f), {4000, 4000}), kSky, 0).raycastTarget = false;
        text(element(canvas, "title", {0.5f, 1.0f}, {1000, 140}, {0, -110}), "Widgets", 90)
            .gameObject()
            .addComponent<TextAnimation>();

        // A rounded mask clipping rows that run past it, and a round mask inside it.
        GameObject& list = element(canvas, "list", {0.5f, 0.5f}, {700, 360}, {0, 540});
        panel(list, kPanel, 60);
        list.addComponent<Mask>();
        for (int i = 0; i < 4; ++i) {
            GameObject& row = element(list, "row", {0.5f, 1.0f}, {1000, 70}, {0, -20.0f - 100.0f * float(i)});
            panel(row, kRow, 0);
        }
        GameObject& lens = element(list, "lens", {1.0f, 0.5f}, {260, 260}, {-190, 0});
        panel(lens, kWhite, 130).color.a = 0.0f;
        lens.addComponent<Mask>().showMaskGraphic = false;
        panel(element(lens, "sun", Vec2(0.5f), {500, 500}, {-120, 0}), kYellow, 0);

        // Buttons: one to press, one held down, one disabled; a pulsing one.
        button("normal", {-340, 160}, "BUY");
        button("held", {0, 160}, "HELD").pressedTint = {0.6f, 0.6f, 0.6f, 1};
        button("disabled", {340, 160}, "OFF").interactable = false;
        button("pulse", {0, -20}, "NEW").gameObject().addComponent<game::ButtonZfix>();

        // Toggles off and on; the mark is the on graphic.
        for (int i = 0; i < 2; ++i) {
            GameObject& box = element(canvas, i ? "toggleOn" : "toggleOff", {0.5f, 0.5f},
                                      {140, 140}, {float(i) * 220.0f - 110.0f, -200});
            panel(box, kPanel, 30, 6);
            GameObject& mark = element(box, "mark", Vec2(0.5f), {80, 80});
            panel(mark, kWhite, 16);
            auto& toggle = box.addComponent<Toggle>();
            toggle.graphic = &mark;
            toggle.setIsOn(i == 1);
        }

        GameObject& note = element(canvas, "note", {0.5f, 0.0f}, {900, 400}, {0, 330});
        panel(note, {1, 0.96f, 0.9f, 1}, 40);
        Label& words = text(note, "Merge two equal hunters to make one of the next level, then "
                                  "stop the meter on red to throw hard.", 52);
        words.wrap = true;
        words.verticalAlign = VerticalAlign::Top;
        words.align = TextAlign::Left;
        words.color = {0.25f, 0.2f, 0.35f, 1};
        words.outlineWidth = 0.0f;

        // The tutorial overlay: a hole around the first button, the rest dimmed.
        overlay = &scene.create("tutorial", &canvas.transform());
        GameObject& hole = element(*overlay, "hole", {0.5f, 0.5f}, {340, 180}, {-340, 160});
        panel(hole, kWhite, 90);
        hole.addComponent<game::Hole>().showMaskGraphic = false;
        GameObject& dim = scene.create("dim", &hole.transform());
        dim.addComponent<RectTransform>().stretch(-3000.0f);
        dim.addComponent<game::HoleImage>().color = kDim;
        overlay->setActive(false);
    }

    // Screen pixel of a canvas point, as the picture stores it (top row first).
    static glm::ivec2 pixel(Vec2 canvasPoint) {
        return {int(canvasPoint.x * 0.5f), kShot.y - 1 - int(canvasPoint.y * 0.5f)};
    }
};

// Colour of the picture at a canvas point.
Vec3 at(const shots::Picture& p, Vec2 canvasPoint) {
    return p.at(WidgetScreen::pixel(canvasPoint));
}

void expectColor(const shots::Picture& p, const char* picture, const char* what, Vec2 point,
                 Vec3 expected) {
    shots::expectColor(cat(picture, ": ", what), at(p, point), expected);
}

Vec3 rgb(Color c) {
    return {c.r, c.g, c.b};
}

// Colour `top` of opacity top.a over `below`.
Vec3 over(Color top, Vec3 below) {
    return rgb(top) * top.a + below * (1.0f - top.a);
}

bool shoot(WidgetScreen& screen, const std::string& file) {
    for (int i = 0; i < 10; ++i) screen.scene.tick(1.0f / 60.0f);
    drawFrame(screen.scene, kShot);
    std::string problem = saveScreenshot(file);
    if (!problem.empty()) std::printf("FAIL  %s\n", problem.c_str());
    return problem.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (int refused = shots::openWindow(argc, "ui_widgets", kShot)) return refused;
    const std::string widgets = std::string(argv[1]) + "/widgets.png";
    const std::string tutorial = std::string(argv[1]) + "/tutorial.png";
    WidgetScreen screen;
    screen.scene.screen() = {1080, 1920};
    // Hold the middle button down through the shots.
    screen.scene.input().touchDown(0, {540, 1120});
    bool shot = shoot(screen, widgets);
    screen.overlay->setActive(true);
    shot = shoot(screen, tutorial) && shot;
    closePlatform();
    shots::Picture a, b;
    if (!shot || !a.load(widgets) || !b.load(tutorial)) {
        std::printf("FAIL  the pictures cannot be read\n");
        return 1;
    }
    // Canvas points: the list's mask spans x 190..890, y 1320..1680; the lens is a circle of
    // radius 130 around (700, 1500); the rows run from x 40 to 1040.
    expectColor(a, "widgets", "a row inside the mask", {300, 1650}, rgb(kRow));
    expectColor(a, "widgets", "the same row past the mask is clipped", {120, 1650}, rgb(kSky));
    expectColor(a, "widgets", "the rounded corner clips too", {196, 1674}, rgb(kSky));
    expectColor(a, "widgets", "the lens shows the sun", {700, 1500}, rgb(kYellow));
    expectColor(a, "widgets", "the sun outside the lens is clipped", {540, 1500}, rgb(kPanel));
    expectColor(a, "widgets", "a button", {290, 1140}, rgb(kGreen));
    expectColor(a, "widgets", "the held button is tinted",  {630, 1140},
                rgb(kGreen) * 0.6f);
    expectColor(a, "widgets", "the disabled button is tinted", {970, 1140},
                over({kGreen.r * 0.6f, kGreen.g * 0.6f, kGreen.b * 0.6f, 0.7f}, rgb(kSky)));
    expectColor(a, "widgets", "the toggle that is off has no mark", {430, 760}, rgb(kPanel));
    expectColor(a, "widgets", "the toggle that is on shows its mark", {650, 760}, rgb(kWhite));
    expectColor(b, "tutorial", "the hole shows the button", {200, 1140}, rgb(kGreen));
    // The overlay now takes the finger's place: the held button no longer looks held.
    expectColor(b, "tutorial", "the button under the overlay is dimmed", {630, 1140},
                over(kDim, rgb(kGreen)));
    expectColor(b, "tutorial", "the sky is dimmed", {1000, 1900}, over(kDim, rgb(kSky)));
    return shots::exitCode();
}
