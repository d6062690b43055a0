// Labels: lines broken to a width, and the block of lines placed at the top, middle or bottom
// of the label's rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_test_support.h"

using namespace engine;

namespace {

// Checks text in two steps: how Font::nextLine cuts a string into lines, and where a Label's drawn
// glyphs end up. lines() collects the pieces at size 50 until nextLine returns false; the loop has
// no step of its own because nextLine moves pos forward. extentOf() works back from the draw list
// to the block's height and row count. Both tests use the shared font and skip when it isn't
// loaded.
std::vector<std::string> lines(const Font& font, std::string_view text, float width) {
    std::vector<std::string> out;
    std::string_view line;
    for (size_t pos = 0; font.nextLine(text, pos, 50.0f, width, line);) out.emplace_back(line);
    return out;
}

// Bottom and top of the glyph quads of the label, canvas units (the reference screen).
struct Extent {
    // Starts inside out so that the first glyph replaces both values; an empty list leaves them
    // so, with rows at 0.
    float bottom = 1e9f, top = -1e9f;
    int rows = 0;  // distinct baselines
};

// Expects a list holding nothing but glyph quads of six vertices, where the first vertex lies on
// the lower edge and the third on the upper one.
Extent extentOf(const UiDrawList& list) {
    Extent e;
    std::vector<float> bottoms;
    for (size_t v = 0; v < list.vertices.size(); v += 6) {
        float lo = list.vertices[v].position.y, hi = list.vertices[v + 2].position.y;
        e.bottom = std::min(e.bottom, lo);
        e.top = std::max(e.top, hi);
        bool known = false;
        // Lower edges less than 20 units apart count as one row, because letters such as g reach
        // below the baseline. Rows of the label below are about 96 apart, so they stay distinct.
        for (float b : bottoms) known = known || std::abs(b - lo) < 20.0f;
        if (!known) bottoms.push_back(lo);
    }
    e.rows = int(bottoms.size());
    return e;
}

}  // namespace

TEST(UiText, LinesBreakBetweenWordsAtTheWidthAndAtLineBreaks) {
    const Font& font = uitest::testFont();
    if (!font.loaded()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    // Widths are measured at the size lines() uses, not written as numbers, so the cases don't
    // depend on the font's exact metrics. The extra 1.0f in the table keeps rounding from pushing
    // a fitting word down.
    const float word = font.measure("HHH", 50.0f);
    const float two = font.measure("HHH HHH", 50.0f);
    struct Case {
        const char* what;
        std::string_view text;
        float width;  // 0: no wrapping
        std::vector<std::string> expect;
    };
    // With room for three letters, eight are cut into 3, 3 and 2. In the last row not even one
    // letter fits, but each line must still take one, or the loop in lines() would never end.
    const Case cases[] = {
        {"no width: only line breaks", "HHH HHH\nH", 0.0f, {"HHH HHH", "H"}},
        {"a break at the end leaves an empty line", "HHH\n", 0.0f, {"HHH", ""}},
        {"empty text is one empty line", "", 0.0f, {""}},
        {"fits", "HHH HHH", two + 1.0f, {"HHH HHH"}},
        {"the third word goes down", "HHH HHH HHH", two + 1.0f, {"HHH HHH", "HHH"}},
        {"spaces at a break vanish", "HHH    HHH", word + 1.0f, {"HHH", "HHH"}},
        {"a word wider than the line is cut", "HHHHHHHH", word + 1.0f, {"HHH", "HHH", "HH"}},
        {"line breaks still break", "HHH HHH\nHHH", word + 1.0f, {"HHH", "HHH", "HHH"}},
        {"spaces after the last break add no line", "HHH HHH   ", word + 1.0f, {"HHH", "HHH"}},
        {"a width below one letter still moves on", "HH", 1.0f, {"H", "H"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(font, c.text, c.width), c.expect) << c.what;
}

TEST(UiText, AWrappedLabelStaysInItsWidthAndItsBlockSitsWhereItsAlignmentSays) {
    const Font& font = uitest::testFont();
    if (!font.loaded()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    struct Case {
        VerticalAlign align;
        bool wrap;
        int rows;
    };
    const Case cases[] = {
        {VerticalAlign::Top, true, 3},    {VerticalAlign::Middle, true, 3},
        {VerticalAlign::Bottom, true, 3}, {VerticalAlign::Middle, false, 1},
    };
    const Rect box{{140, 560}, {940, 1360}};  // 800 square, centred at (540, 960)
    for (const Case& c : cases) {
        uitest::CanvasScene s;
        GameObject& o = s.scene.create("label", &s.canvas.transform());
        // Anchor and pivot are both the bottom-left corner, so the local position set next is the
        // rectangle's lower-left corner, box.min.
        o.addComponent<RectTransform>().place(Vec2(0.0f), box.size(), Vec2(0.0f));
        o.transform().setLocalPosition({box.min.x, box.min.y, 0});
        Label& label = o.addComponent<Label>();
        label.text = "The boars are coming out of the woods";
        label.fontSize = 80.0f;
        label.verticalAlign = c.align;
        label.wrap = c.wrap;
        Extent e = extentOf(s.draw(font));
        EXPECT_EQ(e.rows, c.rows);
        // The unwrapped line is wider than the box, so the position and width checks don't apply
        // to it.
        if (!c.wrap) continue;
        float lineHeight = 96.0f;
        // Three rows of 96 fill about 288 of the 800 height, so the block's place shifts by about
        // 256 from one alignment to the next. A slack of 48 can't mistake one for another.
        float slack = lineHeight * 0.5f;  // glyph boxes carry a little padding
        switch (c.align) {
            case VerticalAlign::Top:
                EXPECT_NEAR(e.top, box.max.y, slack);
                break;
            case VerticalAlign::Middle:
                EXPECT_NEAR((e.top + e.bottom) * 0.5f, box.center().y, slack);
                break;
            case VerticalAlign::Bottom:
                EXPECT_NEAR(e.bottom, box.min.y, slack);
                break;
        }
        UiDrawList list = s.draw(font);
        for (const UiVertex& v : list.vertices) {
            EXPECT_GE(v.position.x, box.min.x - 10.0f);
            EXPECT_LE(v.position.x, box.max.x + 10.0f);
        }
    }
}
