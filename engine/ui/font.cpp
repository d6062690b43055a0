// TrueType glyphs as signed-distance bitmaps, so one atlas draws crisp text and outlines at
// every size.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_internal.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace engine {
namespace {

// Printable ASCII and the few symbols the screens draw (the slot's multiplication sign,
// ticks, stars, the pointing hand, crossed swords, lightning, gear, note, heart, arrows);
// kept in rising order for the lookup.
std::vector<uint32_t> atlasCodePoints() {
    std::vector<uint32_t> points;
    for (uint32_t c = 32; c < 127; ++c) points.push_back(c);
    for (uint32_t c : {0xD7u, 0x2022u, 0x2192u, 0x2248u, 0x25B2u, 0x25BCu, 0x2605u, 0x261Du, 0x2665u, 0x266Au,
                       0x266Bu, 0x2694u, 0x2699u, 0x26A1u, 0x2713u})
        points.push_back(c);
    return points;
}

}  // namespace

std::string defaultFontPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

bool Font::load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    stbtt_fontinfo info{};
    if (bytes.empty() ||
        !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
        logWarning("FONT", "[", path,
                   "] cannot be read; text is not drawn (install fonts-dejavu-core)");
        return false;
    }
    float scale = stbtt_ScaleForMappingEmToPixels(&info, glyphPixels);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    ascent_ = float(ascent) * scale;
    descent_ = float(-descent) * scale;

    std::vector<uint8_t> atlas(size_t(atlasSize) * atlasSize, 0);
    codePoints_ = atlasCodePoints();
    glyphs_.assign(codePoints_.size(), Glyph{});
    int penX = 1, penY = 1, rowHeight = 0;  // shelf packing, rows from the bottom
    const int padding = int(distanceRange);
    const float distScale = 128.0f / distanceRange;
    for (size_t i = 0; i < codePoints_.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, int(codePoints_[i]), &advance, &bearing);
        Glyph& g = glyphs_[i];
        g.advance = float(advance) * scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, int(codePoints_[i]), padding, 128,
                                                   distScale, &w, &h, &xoff, &yoff);
        if (!sdf) continue;  // blank glyph (space): advance only
        if (penX + w + 1 > atlasSize) {
            penX = 1;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        if (penY + h + 1 > atlasSize) {
            stbtt_FreeSDF(sdf, nullptr);
            logWarning("FONT", "atlas full at code point ", codePoints_[i]);
            break;
        }
        // The bitmap comes top row first; the atlas keeps the bottom row first like GL.
        for (int row = 0; row < h; ++row)
            std::copy_n(
                sdf + size_t(row) * size_t(w), w,
                atlas.begin() + ptrdiff_t(size_t(penY + h - 1 - row) * atlasSize + size_t(penX)));
        stbtt_FreeSDF(sdf, nullptr);
        g.uvMin = Vec2(float(penX), float(penY)) / float(atlasSize);
        g.uvMax = Vec2(float(penX + w), float(penY + h)) / float(atlasSize);
        g.offset = {float(xoff), float(-(yoff + h))};
        g.size = {float(w), float(h)};
        penX += w + 1;
        rowHeight = std::max(rowHeight, h);
    }
    atlas_ = std::move(atlas);
    return true;
}

const Font::Glyph& Font::glyph(uint32_t codePoint) const {
    static const Glyph none;
    if (glyphs_.empty()) return none;
    auto it = std::lower_bound(codePoints_.begin(), codePoints_.end(), codePoint);
    if (it == codePoints_.end() || *it != codePoint)
        it = std::lower_bound(codePoints_.begin(), codePoints_.end(), uint32_t('?'));
    return glyphs_[size_t(it - codePoints_.begin())];
}

float Font::measure(std::string_view text, float pixelSize) const {
    float width = 0.0f;
    for (size_t i = 0; i < text.size();) width += glyph(nextCodePoint(text, i)).advance;
    return width * pixelSize / glyphPixels;
}

namespace {

// The end of `line` without the spaces it ends with.
size_t trimmedEnd(std::string_view text, size_t start, size_t end) {
    while (end > start && text[end - 1] == ' ') --end;
    return end;
}

}  // namespace

bool Font::nextLine(std::string_view text, size_t& position, float pixelSize, float maxWidth,
                    std::string_view& line) const {
    if (position > text.size()) return false;
    const size_t start = position;
    const float k = pixelSize / glyphPixels;
    size_t space = std::string_view::npos;  // the last space a line may break at
    float width = 0.0f;
    // Wrapped lines end at their last letter, so spaces never push an aligned line aside.
    auto lineEnd = [&](size_t end) { return maxWidth > 0.0f ? trimmedEnd(text, start, end) : end; };
    for (size_t i = start; i < text.size();) {
        const size_t here = i;
        const uint32_t c = nextCodePoint(text, i);
        if (c == '\n') {
            line = text.substr(start, lineEnd(here) - start);
            position = i;
            return true;
        }
        width += glyph(c).advance * k;
        if (c == ' ') {
            if (here > start) space = here;
            continue;  // spaces may hang past the edge: they are not drawn at a break
        }
        if (maxWidth <= 0.0f || width <= maxWidth || here == start) continue;
        // Break before the word, or cut a word that alone is wider than the line.
        size_t end = space != std::string_view::npos ? space : here;
        line = text.substr(start, lineEnd(end) - start);
        position = end;
        while (position < text.size() && text[position] == ' ') ++position;
        if (position == text.size()) position = text.size() + 1;  // nothing but spaces left
        return true;
    }
    line = text.substr(start, lineEnd(text.size()) - start);
    position = text.size() + 1;
    return true;
}

}  // namespace engine
