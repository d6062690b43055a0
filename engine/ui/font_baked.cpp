// The font's atlas as tools/bake/fontbake makes it at build time, so a start-up reads the
// glyphs instead of rasterising their distance fields.
//
// The bytes, little-endian:
//   header  "SWFA", u16 version, u16 atlas side, f32 glyph pixels, f32 distance range,
//           f32 ascent, f32 descent, u32 glyph count
//   glyphs  per glyph, code points rising: u32 code point, u16 x, u16 y (atlas pixels of the
//           box's bottom-left), u16 width, u16 height, i16 offset x, i16 offset y, f32 advance
//   pixels  every glyph's box in glyph order, rows bottom first; each byte is the pixel less
//           the gradient guess left + below - below-left (clamped to 0..255), modulo 256.
//           Distances change smoothly, so the residues are small and pack tightly.
#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

constexpr char kMagic[4] = {'S', 'W', 'F', 'A'};
constexpr uint16_t kVersion = 1;
constexpr size_t kHeaderBytes = 4 + 2 + 2 + 4 * 4 + 4;
constexpr size_t kGlyphBytes = 4 + 2 * 6 + 4;

// Reads little-endian values from a byte range; past the end it reads zeros and notes it.
struct Reader {
    const uint8_t* at = nullptr;
    const uint8_t* end = nullptr;
    bool overrun = false;

    template <class T>
    T next() {
        T value{};
        if (size_t(end - at) < sizeof(T)) {
            overrun = true;
            at = end;
            return value;
        }
        std::memcpy(&value, at, sizeof(T));  // the targets are little-endian like the file
        at += sizeof(T);
        return value;
    }
};

struct BakedBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// Undoes the gradient guess of one box, writing it into the atlas.
void decodeBox(const BakedBox& box, const uint8_t* residues, std::vector<uint8_t>& atlas) {
    for (int row = 0; row < box.height; ++row)
        for (int col = 0; col < box.width; ++col) {
            int guess = Font::bakedGuess(atlas, box.x, box.y, col, row);
            atlas[size_t(box.y + row) * Font::atlasSize + size_t(box.x + col)] =
                uint8_t(guess + *residues++);
        }
}

}  // namespace

int Font::bakedGuess(const std::vector<uint8_t>& atlas, int boxX, int boxY, int col, int row) {
    auto pixel = [&](int c, int r) -> int {
        return atlas[size_t(boxY + r) * atlasSize + size_t(boxX + c)];
    };
    int left = col > 0 ? pixel(col - 1, row) : 0;
    int below = row > 0 ? pixel(col, row - 1) : 0;
    int corner = col > 0 && row > 0 ? pixel(col - 1, row - 1) : 0;
    return std::clamp(left + below - corner, 0, 255);
}

bool Font::loadBaked(const uint8_t* bytes, size_t size) {
    auto refuse = [](const char* why) {
        logWarning("FONT", "the baked atlas ", why, "; text is not drawn (rebuild the game)");
        return false;
    };
    Reader in{bytes, bytes + size};
    if (size < kHeaderBytes || std::memcmp(bytes, kMagic, 4) != 0) return refuse("is not one");
    in.at += 4;
    if (in.next<uint16_t>() != kVersion) return refuse("has another version");
    const int side = in.next<uint16_t>();
    const float pixels = in.next<float>(), range = in.next<float>();
    if (side != atlasSize || pixels != glyphPixels || range != distanceRange)
        return refuse("was made for other font settings");
    const float ascent = in.next<float>(), descent = in.next<float>();
    const uint32_t count = in.next<uint32_t>();
    if (count == 0 || count > (size - kHeaderBytes) / kGlyphBytes) return refuse("is cut short");

    std::vector<uint32_t> points(count);
    std::vector<Glyph> glyphs(count);
    std::vector<BakedBox> boxes(count);
    size_t pixelBytes = 0;
    for (uint32_t i = 0; i < count; ++i) {
        points[i] = in.next<uint32_t>();
        BakedBox& b = boxes[i];
        b = {in.next<uint16_t>(), in.next<uint16_t>(), in.next<uint16_t>(), in.next<uint16_t>()};
        Glyph& g = glyphs[i];
        g.offset = {float(in.next<int16_t>()), float(in.next<int16_t>())};
        g.advance = in.next<float>();
        if (i > 0 && points[i] <= points[i - 1]) return refuse("has its code points out of order");
        if (b.x + b.width > atlasSize || b.y + b.height > atlasSize)
            return refuse("has a glyph outside the atlas");
        if (b.width == 0 || b.height == 0) {
            g.offset = Vec2(0.0f);  // blank glyph (space): advance only, as load makes it
            continue;
        }
        g.uvMin = Vec2(float(b.x), float(b.y)) / float(atlasSize);
        g.uvMax = Vec2(float(b.x + b.width), float(b.y + b.height)) / float(atlasSize);
        g.size = {float(b.width), float(b.height)};
        pixelBytes += size_t(b.width) * size_t(b.height);
    }
    if (in.overrun || size_t(in.end - in.at) != pixelBytes)
        return refuse("has a pixel block of the wrong size");

    std::vector<uint8_t> atlas(size_t(atlasSize) * atlasSize, 0);
    const uint8_t* residues = in.at;
    for (const BakedBox& box : boxes) {
        decodeBox(box, residues, atlas);
        residues += size_t(box.width) * size_t(box.height);
    }
    ascent_ = ascent;
    descent_ = descent;
    codePoints_ = std::move(points);
    glyphs_ = std::move(glyphs);
    atlas_ = std::move(atlas);
    return true;
}

}  // namespace engine
