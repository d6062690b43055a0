// Bakes the interface font at build time: rasterises the glyphs the game shows with the
// engine's own Font::load and writes them, in the layout engine/ui/font_baked.cpp reads, as a
// C++ source that defines the bytes.
//
//   fontbake OUT.cpp      (the font is the one engine::defaultFontPath names)
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/ui/ui.h"

namespace {

struct Writer {
    std::vector<uint8_t> bytes;

    template <class T>
    void put(T value) {
        size_t at = bytes.size();
        bytes.resize(at + sizeof(T));
        std::memcpy(&bytes[at], &value, sizeof(T));  // the build machine is little-endian too
    }
};

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

Box boxOf(const engine::Font::Glyph& g) {
    if (g.size.x <= 0.0f || g.size.y <= 0.0f) return {};
    const float side = float(engine::Font::atlasSize);
    return {int(g.uvMin.x * side + 0.5f), int(g.uvMin.y * side + 0.5f), int(g.size.x),
            int(g.size.y)};
}

// The residues of one box against the gradient guess the reader undoes.
void putResidues(const Box& box, const std::vector<uint8_t>& atlas, Writer& out) {
    for (int row = 0; row < box.height; ++row)
        for (int col = 0; col < box.width; ++col) {
            int pixel = atlas[size_t(box.y + row) * engine::Font::atlasSize + size_t(box.x + col)];
            out.bytes.push_back(
                uint8_t(pixel - engine::Font::bakedGuess(atlas, box.x, box.y, col, row)));
        }
}

std::vector<uint8_t> bake(const engine::Font& font) {
    using engine::Font;
    Writer out;
    for (char c : {'S', 'W', 'F', 'A'}) out.put(c);
    out.put(uint16_t(1));
    out.put(uint16_t(Font::atlasSize));
    out.put(Font::glyphPixels);
    out.put(Font::distanceRange);
    out.put(font.ascent());
    out.put(font.descent());
    out.put(uint32_t(font.codePoints().size()));
    for (uint32_t point : font.codePoints()) {
        const Font::Glyph& g = font.glyph(point);
        Box b = boxOf(g);
        out.put(point);
        for (int v : {b.x, b.y, b.width, b.height}) out.put(uint16_t(v));
        out.put(int16_t(g.offset.x));
        out.put(int16_t(g.offset.y));
        out.put(g.advance);
    }
    for (uint32_t point : font.codePoints())
        putResidues(boxOf(font.glyph(point)), font.atlas(), out);
    return out.bytes;
}

bool writeSource(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path + ".tmp", std::ios::binary);
    out << "// Made by tools/bake/fontbake from the interface font; do not edit.\n"
           "#include <cstddef>\n"
           "namespace engine {\n"
           "extern const unsigned char kBakedFontAtlas[];\n"
           "extern const size_t kBakedFontAtlasSize;\n"
           "const unsigned char kBakedFontAtlas[] = {\n";
    char number[8];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(number, sizeof number, "%u,", unsigned(bytes[i]));
        out << number << (i % 32 == 31 ? "\n" : "");
    }
    out << "};\nconst size_t kBakedFontAtlasSize = " << bytes.size()
        << ";\n}  // namespace engine\n";
    out.close();
    if (!out) return false;
    return std::rename((path + ".tmp").c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fontbake OUT.cpp\n";
        return 2;
    }
    engine::Font font;
    if (!font.load(engine::defaultFontPath())) return 1;  // Font::load said why
    std::vector<uint8_t> bytes = bake(font);
    engine::Font check;
    if (!check.loadBaked(bytes.data(), bytes.size()) || check.atlas() != font.atlas()) {
        std::cerr << "fontbake: the baked atlas does not read back as the font\n";
        return 1;
    }
    if (!writeSource(argv[1], bytes)) {
        std::cerr << "fontbake: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
