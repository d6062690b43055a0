// The font atlas baked at build time: it must draw exactly what rasterising the font file
// draws, and bytes that are not such an atlas are refused without touching the font.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/ui.h"

namespace engine {
// Loads the default font twice, once rasterised from its file and once from the byte array
// declared here, and requires equal metrics, atlas pixels and glyph records. The refusal test then
// spoils a copy of that array in one way per case and offers it to two fonts. The one already
// holding the good atlas must keep it, and the fresh one must stay unloaded.
extern const unsigned char kBakedFontAtlas[];
extern const size_t kBakedFontAtlasSize;
}  // namespace engine

using namespace engine;

namespace {

std::vector<uint8_t> bakedBytes() {
    // Pointers do not convert to uint8_t, so the braces pick the iterator-range constructor and
    // copy the whole array.
    return {kBakedFontAtlas, kBakedFontAtlas + kBakedFontAtlasSize};
}

constexpr size_t kGlyphTable = 28;  // header bytes before the first glyph
constexpr size_t kGlyphBytes = 20;

// Callers name T, which fixes how many bytes are overwritten. The copy works at unaligned offsets,
// but at + sizeof(T) must stay within the vector.
template <class T>
void poke(std::vector<uint8_t>& bytes, size_t at, T value) {
    std::memcpy(&bytes[at], &value, sizeof(T));
}

}  // namespace

TEST(FontBaked, ReadsBackAsTheRasterisedFont) {
    Font drawn;
    ASSERT_TRUE(drawn.load(defaultFontPath()));
    Font baked;
    ASSERT_TRUE(baked.loadBaked(kBakedFontAtlas, kBakedFontAtlasSize));
    EXPECT_EQ(baked.codePoints(), drawn.codePoints());
    EXPECT_EQ(baked.ascent(), drawn.ascent());
    EXPECT_EQ(baked.descent(), drawn.descent());
    // Compared inside EXPECT_TRUE so that a mismatch does not print both atlases.
    EXPECT_TRUE(baked.atlas() == drawn.atlas());
    for (uint32_t point : drawn.codePoints()) {
        const Font::Glyph &a = baked.glyph(point), &b = drawn.glyph(point);
        EXPECT_EQ(a.uvMin, b.uvMin) << point;
        EXPECT_EQ(a.uvMax, b.uvMax) << point;
        EXPECT_EQ(a.offset, b.offset) << point;
        EXPECT_EQ(a.size, b.size) << point;
        EXPECT_EQ(a.advance, b.advance) << point;
    }
}

TEST(FontBaked, RefusesBytesThatAreNoAtlasAndKeepsTheFontItHad) {
    setLogLevel(LogLevel::Error);
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    // A count of 1u << 30 glyphs at 20 bytes each is exactly 5 * 2^32, which 32-bit arithmetic
    // would wrap to 0. The out-of-order case writes to byte 48, the start of the second glyph. The
    // last case writes to 28 + 33 * 20 + 4 = 692, inside the glyph at index 33.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"header only", [](auto& b) { b.resize(kGlyphTable); }},
        {"another magic", [](auto& b) { b[0] = 'X'; }},
        {"another version", [](auto& b) { poke<uint16_t>(b, 4, 2); }},
        {"another atlas side", [](auto& b) { poke<uint16_t>(b, 6, Font::atlasSize * 2); }},
        {"another glyph size", [](auto& b) { poke<float>(b, 8, Font::glyphPixels * 2.0f); }},
        {"no glyphs", [](auto& b) { poke<uint32_t>(b, 24, 0); }},
        {"more glyphs than bytes", [](auto& b) { poke<uint32_t>(b, 24, 1u << 30); }},
        {"pixels cut short", [](auto& b) { b.pop_back(); }},
        {"pixels too many", [](auto& b) { b.push_back(0); }},
        {"code points out of order",
         [](auto& b) { poke<uint32_t>(b, kGlyphTable + kGlyphBytes, 0x7FFFFFFFu); }},
        {"glyph outside the atlas",
         [](auto& b) { poke<uint16_t>(b, kGlyphTable + 33 * kGlyphBytes + 4, Font::atlasSize - 4); }},
    };
    Font font;
    ASSERT_TRUE(font.loadBaked(kBakedFontAtlas, kBakedFontAtlasSize));
    const std::vector<uint8_t> atlasBefore = font.atlas();
    const float advanceBefore = font.glyph('A').advance;
    for (const Case& c : cases) {
        // A new copy for each case keeps one case's damage out of the next.
        std::vector<uint8_t> bytes = bakedBytes();
        c.spoil(bytes);
        EXPECT_FALSE(font.loadBaked(bytes.data(), bytes.size())) << c.name;
        EXPECT_TRUE(font.atlas() == atlasBefore) << c.name;
        EXPECT_EQ(font.glyph('A').advance, advanceBefore) << c.name;
        Font fresh;
        EXPECT_FALSE(fresh.loadBaked(bytes.data(), bytes.size())) << c.name;
        EXPECT_FALSE(fresh.loaded()) << c.name;
    }
    setLogLevel(LogLevel::Debug);
}
