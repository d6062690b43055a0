/*
 * Checks saved screenshots by pixel: a test opens its window, loads its picture back as packed RGB
 * bytes, and each colour check that misses raises one shared count, which decides the exit code.
 */
#include "shot_check.h"

#include <cstdio>
#include <cstdlib>

#include "engine/backends/platform.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace shots {
namespace {
int failures = 0;
}  // namespace

int openWindow(int argc, const char* name, glm::ivec2 size) {
    if (argc != 2) {
        std::printf("usage: %s WORKDIR\n", name);
        return 2;
    }
    if (!std::getenv("DISPLAY")) {
        std::printf("no display: run under Xvfb (xvfb-run -a ctest --preset desktop)\n");
        return 77;
    }
    engine::setLogLevel(engine::LogLevel::Warning);
    return engine::initPlatform({size.x, size.y, name}) ? 0 : 1;
}

bool Picture::load(const std::string& path) {
    int channels = 0;
    // Forces three bytes a pixel whatever the file holds; `channels` only receives the file's own
    // count.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!data) return false;
    rgb.assign(data, data + size_t(width) * size_t(height) * 3);
    stbi_image_free(data);
    return true;
}

engine::Vec3 Picture::at(glm::ivec2 pixel) const {
    // Rows are packed without padding: at width 540, pixel (145, 389) starts at byte 630615. The
    // pixel must lie inside a loaded picture.
    const unsigned char* c = &rgb[(size_t(pixel.y) * size_t(width) + size_t(pixel.x)) * 3];
    return engine::Vec3(c[0], c[1], c[2]) / 255.0f;
}

void expectColor(const std::string& what, engine::Vec3 got, engine::Vec3 want, float tolerance) {
    // Strictly less, in every channel: at 0.06 a difference of 15/255 passes and 16/255 fails.
    bool ok = glm::all(glm::lessThan(glm::abs(got - want), engine::Vec3(tolerance)));
    std::printf("%s  %s: %.2f %.2f %.2f, expected %.2f %.2f %.2f\n", ok ? "ok  " : "FAIL",
                what.c_str(), got.r, got.g, got.b, want.r, want.g, want.b);
    if (!ok) ++failures;
}

int exitCode() {
    // Any number of failures gives 1, so a count of 77 cannot pass for the no-display code.
    return failures == 0 ? 0 : 1;
}

}  // namespace shots
