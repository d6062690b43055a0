// Draws the page's app icons at build time: two crossed spears before a low sun on the
// forest's green, full-bleed, with everything that matters inside the central circle a
// maskable icon keeps. Flat colours, so the PNGs stay small.
//
//   iconbake OUT_DIR      writes OUT_DIR/icon-192.png and OUT_DIR/icon-512.png
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

struct Rgb {
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

Rgb hex(uint32_t value) {
    return {float((value >> 16) & 255) / 255.0f, float((value >> 8) & 255) / 255.0f,
            float(value & 255) / 255.0f};
}

Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

struct Point {
    float x = 0.0f, y = 0.0f;  // fractions of the icon, y down
};

// Distance from p to the segment a-b.
float segmentDistance(Point p, Point a, Point b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + dx * t), p.y - (a.y + dy * t));
}

// Whether p lies inside the spear head at the `tip` end of a shaft coming from `tail`.
bool inSpearHead(Point p, Point tail, Point tip) {
    float dx = tip.x - tail.x, dy = tip.y - tail.y, length = std::hypot(dx, dy);
    float ux = dx / length, uy = dy / length;
    float along = (p.x - tip.x) * ux + (p.y - tip.y) * uy;  // <= 0 behind the tip
    float across = std::fabs(-(p.x - tip.x) * uy + (p.y - tip.y) * ux);
    const float headLength = 0.18f, headWidth = 0.045f;  // a triangle, widest at its back
    return along <= 0.0f && along >= -headLength && across <= headWidth * -along / headLength;
}

// Colour of the picture at one point; the layers paint back to front.
Rgb shade(Point p) {
    Rgb color = hex(0x2f5d3a);  // sky of the forest
    if (std::hypot(p.x - 0.5f, p.y - 0.5f) < 0.25f) color = hex(0xf4c04a);  // the sun
    if (p.y > 0.66f + 0.05f * std::sin(p.x * 6.0f)) color = hex(0x1d3324);  // the ridge
    const Point spears[2][2] = {{{0.23f, 0.80f}, {0.74f, 0.24f}}, {{0.77f, 0.80f}, {0.26f, 0.24f}}};
    for (const auto& spear : spears) {
        // The shaft ends inside the head, so no round end shows past its point.
        Point shaftEnd{spear[0].x + (spear[1].x - spear[0].x) * 0.85f,
                       spear[0].y + (spear[1].y - spear[0].y) * 0.85f};
        if (segmentDistance(p, spear[0], shaftEnd) < 0.022f) color = hex(0x8a5a2b);
        if (inSpearHead(p, spear[0], spear[1])) color = hex(0xe6e9ec);
    }
    return color;
}

// The picture at `side` pixels, 4 x 4 samples a pixel for smooth edges.
std::vector<uint8_t> drawIcon(int side) {
    std::vector<uint8_t> rgb(size_t(side) * size_t(side) * 3);
    const int samples = 4;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            Rgb sum;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    Point p{(float(x) + (float(sx) + 0.5f) / samples) / float(side),
                            (float(y) + (float(sy) + 0.5f) / samples) / float(side)};
                    sum = mix(sum, shade(p), 1.0f / float(sy * samples + sx + 1));
                }
            uint8_t* out = &rgb[(size_t(y) * size_t(side) + size_t(x)) * 3];
            out[0] = uint8_t(std::lround(sum.r * 255.0f));
            out[1] = uint8_t(std::lround(sum.g * 255.0f));
            out[2] = uint8_t(std::lround(sum.b * 255.0f));
        }
    return rgb;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: iconbake OUT_DIR\n";
        return 2;
    }
    stbi_write_png_compression_level = 9;
    for (int side : {192, 512}) {
        std::string path = std::string(argv[1]) + "/icon-" + std::to_string(side) + ".png";
        std::vector<uint8_t> rgb = drawIcon(side);
        if (!stbi_write_png(path.c_str(), side, side, 3, rgb.data(), side * 3)) {
            std::cerr << "iconbake: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
