// Meshes readied for the GPU before their first frame, in the pieces a web start-up takes a
// task each, draw as the same meshes made at that frame do, pixel for pixel: a large one readied
// in full and uploaded ahead, or in part (the frame does the rest), and the coarser copies of
// far ones made ahead, all or some (and the same triangles drawn: a coarser copy made wrong
// may look alike a few pixels across).
//   meshes_ahead WORKDIR        exit 77 when there is no display to draw on
#include <cstdio>
#include <vector>

#include "engine/backends/gles/gles.h"
#include "engine/backends/platform.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "shot_check.h"

using namespace engine;

namespace {

const glm::ivec2 kShot{270, 480};

struct LumpScene {
    Scene scene;
    // Cut into chunks by the renderer (it has more than 4096 faces), wider than the view, so
    // the chunks out of it are left out: a face in the wrong chunk leaves a hole.
    MeshRef lump = share(makePlane({60, 60}, {64, 64}));
    MeshRef ball = share(makeSphere(1.0f, 24, 16));

    LumpScene() {
        scene.screen() = {kShot.x, kShot.y};
        scene.create("air").addComponent<Environment>().atmosphere.fogStart = 150.0f;
        GameObject& body = scene.create("ground");
        body.addComponent<MeshRenderer>(lump, makeMaterial(Color{0.8f, 0.5f, 0.3f, 1}, true));
        // Far enough off to be drawn from coarser copies, each farther than the last.
        for (float z : {0.0f, 20.0f, 50.0f}) {
            GameObject& figure = scene.create("figure");
            figure.transform().setPosition({6, 1, z});
            figure.addComponent<MeshRenderer>(ball, makeMaterial(Color{0.3f, 0.4f, 0.9f, 1}, true));
        }
        GameObject& eye = scene.create("camera");
        eye.transform().setPosition({6, 3, -24});
        eye.addComponent<Camera>().gameObject().setTag("MainCamera");
        scene.build();
        scene.tick(1.0f / 60.0f);
    }
};

struct Frame {
    std::vector<uint8_t> pixels;
    long triangles = 0;
    bool operator==(const Frame&) const = default;
};

// The frame a fresh renderer draws once `meshPieces` of the ground's readying were done ahead
// (and, when they all were, its upload too) and `viewPieces` of the far figures'.
Frame drawn(LumpScene& s, int meshPieces, int viewPieces) {
    GlesRenderer renderer;
    renderer.init();
    bool whole = false;
    for (int i = 0; i < meshPieces && !whole; ++i) whole = renderer.prepareAhead(s.lump);
    if (whole) renderer.uploadAhead(s.lump);
    bool views = false;
    for (int i = 0; i < viewPieces && !views; ++i)
        views = renderer.prepareViewsAhead(s.scene, kShot);
    renderer.render(s.scene, kShot);
    Frame frame{renderer.readPixels(), renderer.drawCounts().triangles};
    renderer.shutdown();
    return frame;
}

}  // namespace

int main(int argc, char**) {
    if (int refused = shots::openWindow(argc, "meshes_ahead", kShot)) return refused;
    LumpScene s;
    Frame atFirstFrame = drawn(s, 0, 0);
    // The ground fills the bottom of the frame; the sky is at its top.
    auto rgba = [&](int x, int y) {
        size_t at = (size_t(y) * size_t(kShot.x) + size_t(x)) * 4;
        return std::vector<uint8_t>(atFirstFrame.pixels.begin() + ptrdiff_t(at),
                                    atFirstFrame.pixels.begin() + ptrdiff_t(at + 4));
    };
    bool shown = atFirstFrame.pixels.size() == size_t(kShot.x) * size_t(kShot.y) * 4 &&
                 rgba(kShot.x / 2, 0) != rgba(kShot.x / 2, kShot.y - 1);
    std::printf("%s  the ground is drawn at first draw\n", shown ? "ok  " : "FAIL");
    int failures = shown ? 0 : 1;
    struct Case {
        const char* what;
        int meshPieces, viewPieces;
    };
    for (const Case& c :
         {Case{"the ground's bounds only", 1, 0}, Case{"the ground's bounds and chunks", 2, 0},
          Case{"all of the ground, then uploaded ahead", 99, 0},
          Case{"the far figures found, no copy made", 0, 1},
          Case{"one coarser copy of the far figures", 0, 2}, Case{"all of it", 99, 99}}) {
        bool same = drawn(s, c.meshPieces, c.viewPieces) == atFirstFrame;
        std::printf("%s  readied ahead, %s: the frame is the one made at first draw\n",
                    same ? "ok  " : "FAIL", c.what);
        failures += same ? 0 : 1;
    }
    closePlatform();
    return failures == 0 ? 0 : 1;
}
