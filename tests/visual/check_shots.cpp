// Checks the pictures the visual smoke script took: not blank, the board and the landscape
// where the cameras put them, and the coin counter drawn with the coins it was given.
//   check_shots MENU.png BATTLE.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

struct Hsv {
    float h = 0, s = 0, v = 0;  // degrees, 0-1, 0-1
};

Hsv at(const Picture& p, int x, int y) {
    const unsigned char* c = &p.rgb[(size_t(y) * size_t(p.width) + size_t(x)) * 3];
    float r = c[0] / 255.0f, g = c[1] / 255.0f, b = c[2] / 255.0f;
    float hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
    float h = 0;
    if (d > 1e-5f) {
        if (hi == r)
            h = 60.0f * std::fmod((g - b) / d, 6.0f);
        else if (hi == g)
            h = 60.0f * ((b - r) / d + 2.0f);
        else
            h = 60.0f * ((r - g) / d + 4.0f);
    }
    if (h < 0) h += 360.0f;
    return {h, hi > 0 ? d / hi : 0.0f, hi};
}

using Kind = std::function<bool(Hsv)>;
const Kind wood = [](Hsv c) {
    return c.h >= 15 && c.h <= 45 && c.s > 0.25f && c.s < 0.8f && c.v > 0.35f;
};
const Kind lockedGrey = [](Hsv c) { return c.s < 0.18f && c.v > 0.25f && c.v < 0.8f; };
const Kind grass = [](Hsv c) { return c.h >= 65 && c.h <= 150 && c.s > 0.3f && c.v > 0.3f; };
const Kind dirt = [](Hsv c) {
    return c.h >= 18 && c.h <= 50 && c.s > 0.2f && c.s < 0.65f && c.v > 0.45f;
};
const Kind gold = [](Hsv c) { return c.h >= 30 && c.h <= 60 && c.s > 0.55f && c.v > 0.75f; };
const Kind white = [](Hsv c) { return c.s < 0.15f && c.v > 0.88f; };

// Share of the pixels of a region (fractions of the picture, from the top-left) of one kind.
float share(const Picture& p, float x0, float y0, float x1, float y1, const Kind& kind) {
    int count = 0, total = 0;
    for (int y = int(y0 * float(p.height)); y < int(y1 * float(p.height)); ++y)
        for (int x = int(x0 * float(p.width)); x < int(x1 * float(p.width)); ++x, ++total)
            if (kind(at(p, x, y))) ++count;
    return total ? float(count) / float(total) : 0.0f;
}

int failures = 0;

void expect(bool ok, const std::string& what) {
    std::printf("%s  %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

void expectShare(const Picture& p, const char* picture, const char* what, float x0, float y0,
                 float x1, float y1, const Kind& kind, float least) {
    float s = share(p, x0, y0, x1, y1, kind);
    char line[256];
    std::snprintf(line, sizeof line, "%s: %s (%.0f%% of the region, at least %.0f%%)", picture,
                  what, s * 100.0f, least * 100.0f);
    expect(s >= least, line);
}

// Not blank: many colours, and no single colour covers most of the picture.
void expectNotBlank(const Picture& p, const char* picture) {
    std::vector<int> buckets(4096, 0);
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
        ++buckets[size_t((p.rgb[i] >> 4) << 8 | (p.rgb[i + 1] >> 4) << 4 | (p.rgb[i + 2] >> 4))];
    int used = int(std::count_if(buckets.begin(), buckets.end(), [](int n) { return n > 0; }));
    int biggest = *std::max_element(buckets.begin(), buckets.end());
    float top = float(biggest) / float(p.width * p.height);
    expect(used > 200 && top < 0.5f, std::string(picture) + ": not blank (" + std::to_string(used) +
                                         " colours, the commonest on " +
                                         std::to_string(int(top * 100)) + "%)");
}

// How wide the white text of the coin label is, in pixels, within a band of the picture.
int whiteTextWidth(const Picture& p, float x0, float y0, float x1, float y1) {
    int left = -1, right = -1;
    for (int x = int(x0 * float(p.width)); x < int(x1 * float(p.width)); ++x) {
        int column = 0;
        for (int y = int(y0 * float(p.height)); y < int(y1 * float(p.height)); ++y)
            column += white(at(p, x, y));
        if (column >= 2) {
            if (left < 0) left = x;
            right = x;
        }
    }
    return left < 0 ? 0 : right - left + 1;
}

bool load(const char* path, Picture& out) {
    int channels = 0;
    unsigned char* data = stbi_load(path, &out.width, &out.height, &channels, 3);
    if (!data) {
        std::printf("FAIL  %s cannot be read: %s\n", path, stbi_failure_reason());
        return false;
    }
    out.rgb.assign(data, data + size_t(out.width) * size_t(out.height) * 3);
    stbi_image_free(data);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::printf("usage: check_shots MENU.png BATTLE.png\n");
        return 2;
    }
    Picture menu, battle;
    if (!load(argv[1], menu) || !load(argv[2], battle)) return 1;
    expectNotBlank(menu, "menu");
    expectNotBlank(battle, "battle");

    // The main menu looks down on the board: three open wooden areas in the row by the wall,
    // the twelve locked ones grey below them.
    expectShare(menu, "menu", "open areas in the first row", 0.22f, 0.28f, 0.78f, 0.33f, wood,
                0.5f);
    expectShare(menu, "menu", "locked areas below", 0.2f, 0.36f, 0.8f, 0.72f, lockedGrey, 0.45f);
    expectShare(menu, "menu", "the coin of the coin counter", 0.61f, 0.035f, 0.7f, 0.085f, gold,
                0.35f);
    int coins = whiteTextWidth(menu, 0.7f, 0.035f, 0.96f, 0.085f);
    expect(coins >= 50 && coins <= 140,
           "menu: the coin label shows four digits (" + std::to_string(coins) + " pixels wide)");

    // The battle looks over the board at the field: grass beside the lanes, the middle lane's
    // dirt, the first board row at the bottom, and a landscape above the field.
    expectShare(battle, "battle", "grass beside the lanes", 0.02f, 0.3f, 0.14f, 0.55f, grass, 0.5f);
    expectShare(battle, "battle", "dirt of the middle lane", 0.45f, 0.4f, 0.55f, 0.55f, dirt, 0.5f);
    expectShare(battle, "battle", "open areas at the bottom", 0.1f, 0.77f, 0.9f, 0.85f, wood, 0.4f);
    expectShare(battle, "battle", "trees and meadow beyond the field", 0.0f, 0.12f, 1.0f, 0.3f,
                grass, 0.3f);
    float coin = share(battle, 0.61f, 0.035f, 0.7f, 0.085f, gold);
    expect(coin < 0.05f, "battle: the menu's coin counter is hidden (" +
                             std::to_string(int(coin * 100)) + "% gold where it stood)");
    return failures == 0 ? 0 : 1;
}
