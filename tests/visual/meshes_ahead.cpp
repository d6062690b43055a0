// A large mesh readied for the GPU before its first frame, in the pieces a web start-up takes a
// task each, draws as the same mesh made at that frame does, pixel for pixel: readied in full
// and uploaded ahead, readied in part (the frame does the rest), or not at all.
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

    LumpScene() {
        scene.screen() = {kShot.x, kShot.y};
        scene.create("air").addComponent<Environment>().atmosphere.fogStart = 150.0f;
        GameObject& body = scene.create("ground");
        body.addComponent<MeshRenderer>(lump, makeMaterial(Color{0.8f, 0.5f, 0.3f, 1}, true));
        GameObject& eye = scene.create("camera");
        eye.transform().setPosition({6, 3, -24});
        eye.addComponent<Camera>().gameObject().setTag("MainCamera");
        scene.build();
        scene.tick(1.0f / 60.0f);
    }
};

// The frame a fresh renderer draws once `pieces` of the mesh's readying were done ahead (and,
// when they all were, its upload too).
std::vector<uint8_t> drawn(LumpScene& s, int pieces) {
    GlesRenderer renderer;
    renderer.init();
    bool whole = false;
    for (int i = 0; i < pieces && !whole; ++i) whole = renderer.prepareAhead(s.lump);
    if (whole) renderer.uploadAhead(s.lump);
    renderer.render(s.scene, kShot);
    std::vector<uint8_t> pixels = renderer.readPixels();
    renderer.shutdown();
    return pixels;
}

}  // namespace

int main(int argc, char**) {
    if (int refused = shots::openWindow(argc, "meshes_ahead", kShot)) return refused;
    LumpScene s;
    std::vector<uint8_t> atFirstFrame = drawn(s, 0);
    // The ground fills the bottom of the frame; the sky is at its top.
    auto rgba = [&](int x, int y) {
        size_t at = (size_t(y) * size_t(kShot.x) + size_t(x)) * 4;
        return std::vector<uint8_t>(atFirstFrame.begin() + ptrdiff_t(at),
                                    atFirstFrame.begin() + ptrdiff_t(at + 4));
    };
    bool shown = atFirstFrame.size() == size_t(kShot.x) * size_t(kShot.y) * 4 &&
                 rgba(kShot.x / 2, 0) != rgba(kShot.x / 2, kShot.y - 1);
    std::printf("%s  the ground is drawn at first draw\n", shown ? "ok  " : "FAIL");
    int failures = shown ? 0 : 1;
    struct Case {
        const char* what;
        int pieces;
    };
    for (const Case& c : {Case{"its bounds only", 1}, Case{"its bounds and chunks", 2},
                          Case{"all of it, then uploaded ahead", 99}}) {
        bool same = drawn(s, c.pieces) == atFirstFrame;
        std::printf("%s  readied ahead, %s: the frame is the one made at first draw\n",
                    same ? "ok  " : "FAIL", c.what);
        failures += same ? 0 : 1;
    }
    closePlatform();
    return failures == 0 ? 0 : 1;
}
