// A world under an interface panel, and cameras over the interface drawing models into parts
// of the screen: a model preview filling the panel, and a small inset over it that draws
// later. Saves one picture and checks the pixels that masks, viewports and the drawing order
// decide.
//   preview_camera WORKDIR        exit 77 when there is no display to draw on
#include <cstdio>
#include <string>
#include <vector>

#include "engine/backends/platform.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "shot_check.h"

using namespace engine;

namespace {

const glm::ivec2 kShot{540, 960};
constexpr int kPreview = 20;  // the panel's model
constexpr int kInset = 21;    // the inset's model
const Color kGround{0.3f, 0.7f, 0.3f, 1}, kBackdrop{0.45f, 0.5f, 0.6f, 1},
    kRed{0.9f, 0.2f, 0.2f, 1}, kPanel{0.2f, 0.12f, 0.3f, 1}, kYellow{1.0f, 0.85f, 0.1f, 1},
    kBlue{0.15f, 0.35f, 0.95f, 1}, kWhite{1, 1, 1, 1}, kOrange{1.0f, 0.5f, 0.0f, 1};

// Screen pixels ((0, 0) bottom-left) as fractions of the shot.
ViewportRect fractions(Vec2 from, Vec2 size) {
    return {from / Vec2(kShot), size / Vec2(kShot)};
}

struct PreviewScreen {
    Scene scene;

    GameObject& box(Vec3 at, Vec3 size, Color color, int layer) {
        GameObject& o = scene.create("box");
        o.setLayer(layer);
        o.transform().setPosition(at);
        o.addComponent<MeshRenderer>(share(makeBox(size)), makeMaterial(color, true));
        return o;
    }
    WorldBar& bar(Vec3 at, Color fill, int layer) {
        GameObject& o = scene.create("bar");
        o.setLayer(layer);
        o.transform().setPosition(at);
        WorldBar& b = o.addComponent<WorldBar>();
        b.fillColor = fill;
        b.size = {120, 40};
        return b;
    }
    Camera& camera(Vec3 at, uint32_t mask) {
        GameObject& o = scene.create("camera");
        o.transform().setPosition(at);
        Camera& c = o.addComponent<Camera>();
        c.cullingMask = mask;
        return c;
    }

    PreviewScreen() {
        scene.screen() = {kShot.x, kShot.y};
        Environment& air = scene.create("air").addComponent<Environment>();
        air.atmosphere.fogStart = 150.0f;  // no fog on what is checked
        air.atmosphere.fogEnd = 300.0f;

        // The world: ground, a backdrop, a red box right of the panel, two world bars (one the
        // panel covers, one beside it).
        GameObject& ground = scene.create("ground");
        ground.transform().setPosition({0, 0, 0});
        ground.addComponent<MeshRenderer>(share(makePlane({200, 200})),
                                          makeMaterial(kGround, true));
        box({0, 10, 30}, {200, 40, 1}, kBackdrop, 0);
        box({2.5f, 3, 0}, {1, 1, 1}, kRed, 0);
        bar({-1.44f, 0.83f, 0}, kOrange, 0);
        bar({2.53f, 0.83f, 0}, kOrange, 0);
        Camera& main = camera({0, 3, -10}, kEveryLayer & ~(1u << kPreview) & ~(1u << kInset));
        main.gameObject().setTag("MainCamera");

        // The interface: a panel in the middle, 300 x 400 pixels from (120, 280).
        GameObject& canvas = scene.create("canvas");
        canvas.addComponent<Canvas>();
        GameObject& panel = scene.create("panel", &canvas.transform());
        panel.addComponent<RectTransform>().place({0.5f, 0.5f}, {600, 800});
        panel.addComponent<Image>().color = kPanel;

        // The inset: 120 pixels square around (320, 440), over the preview's lower right. Its
        // blue slab, wider than its view, stands 10 m off, farther than the preview's yellow
        // box, so only its own cleared depth lets it show there. Enabled first, it still draws
        // after the preview, by its depth.
        box({20, 3, 0}, {30, 2.4f, 1}, kBlue, kInset);
        Camera& inset = camera({20, 3, -10}, 1u << kInset);
        inset.overInterface = true;
        inset.depth = 2;
        inset.viewport = fractions({260, 380}, {120, 120});

        // The preview: a yellow box where the main camera would see it left of the panel, a
        // white bar above it, both on the preview's layer, drawn into the panel's rectangle.
        box({-2.5f, 3, 0}, {1, 1, 1}, kYellow, kPreview);
        bar({-2.5f, 4.2f, 0}, kWhite, kPreview);
        Camera& preview = camera({-2.5f, 3, -3}, 1u << kPreview);
        preview.overInterface = true;
        preview.depth = 1;
        Rect shown = placeUi(panel, Vec2(kShot)).screenBounds();
        preview.viewport = fractions(shown.min, shown.size());
    }
};

// Checks the colour at a screen pixel ((0, 0) bottom-left; the file starts at the top).
void expectColor(const shots::Picture& p, const char* what, glm::ivec2 pixel, Color expected) {
    shots::expectColor(cat(what, " at (", pixel.x, ", ", pixel.y, ")"),
                       p.at({pixel.x, p.height - 1 - pixel.y}),
                       {expected.r, expected.g, expected.b});
}

}  // namespace

int main(int argc, char** argv) {
    if (int refused = shots::openWindow(argc, "preview_camera", kShot)) return refused;
    const std::string file = std::string(argv[1]) + "/preview.png";
    PreviewScreen screen;
    screen.scene.build();
    screen.scene.tick(1.0f / 60.0f);
    drawFrame(screen.scene, kShot);
    std::string problem = saveScreenshot(file);
    closePlatform();
    shots::Picture p;
    if (!problem.empty() || !p.load(file)) {
        std::printf("FAIL  the picture cannot be written or read: %s\n", problem.c_str());
        return 1;
    }
    expectColor(p, "the world's box beside the panel", {478, 480}, kRed);
    expectColor(p, "the world's ground below", {500, 150}, kGround);
    expectColor(p, "the preview's model is not in the world", {62, 480}, kBackdrop);
    expectColor(p, "the panel over the world", {140, 660}, kPanel);
    expectColor(p, "a world bar beside the panel", {480, 300}, kOrange);
    expectColor(p, "a world bar under the panel is covered", {150, 300}, kPanel);
    expectColor(p, "the preview's model over the panel", {230, 480}, kYellow);
    expectColor(p, "the preview draws no sky: the panel around its model", {160, 600}, kPanel);
    expectColor(p, "the preview's bar over the panel", {270, 619}, kWhite);
    expectColor(p, "the inset, drawn after, over the preview's model", {310, 440}, kBlue);
    expectColor(p, "the inset draws no sky either", {275, 480}, kYellow);
    expectColor(p, "the inset's slab is cut to its viewport", {395, 440}, kPanel);
    return shots::exitCode();
}
