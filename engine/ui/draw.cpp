// The UI pass: walks every canvas and writes its images, bars and labels as triangles.
#include <algorithm>
#include <string_view>

#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_internal.h"

namespace engine {
namespace {

Vec4 rgba(Color c) {
    return {c.r, c.g, c.b, c.a};
}

struct Painter {
    const Font& font;
    UiDrawList& out;

    // One quad of the element's frame; `corner(i)` gives local point i of (00, 10, 11, 01).
    void quad(const UiPlacement& at, const Vec2 (&points)[4], const Vec2 (&uvs)[4],
              const UiVertex& base) {
        static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
        for (int k : order) {
            UiVertex v = base;
            v.position = at.toScreen(points[k]);
            v.uv = uvs[k];
            out.vertices.push_back(v);
        }
    }

    // A rounded rectangle with anti-aliased edges; the quad reaches a pixel past the edge.
    void shape(const UiPlacement& at, Rect r, Color color, float radius, Color outline,
               float outlineWidth, float mode = 0.0f, float fillAmount = 1.0f) {
        if (color.a <= 0.0f && (outline.a <= 0.0f || outlineWidth <= 0.0f)) return;
        Vec2 pixels{glm::length(at.axisX), glm::length(at.axisY)};
        if (pixels.x < 1e-6f || pixels.y < 1e-6f || r.size().x <= 0.0f || r.size().y <= 0.0f)
            return;
        Vec2 pad = Vec2(1.5f) / pixels;
        Vec2 c = r.center();
        Vec2 half = r.size() * 0.5f;
        Vec2 lo = r.min - pad, hi = r.max + pad;
        Vec2 points[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
        Vec2 uvs[4];
        for (int i = 0; i < 4; ++i) uvs[i] = (points[i] - c) * pixels;
        float pixelScale = std::min(pixels.x, pixels.y);
        UiVertex base;
        base.shape = {half.x * pixels.x, half.y * pixels.y, radius * pixelScale,
                      outlineWidth * pixelScale};
        base.color = rgba(color);
        base.outline = rgba(outline);
        base.fill = {mode, fillAmount, 0.0f, 0.0f};
        quad(at, points, uvs, base);
    }

    void image(const UiPlacement& at, const Image& img) {
        Rect r = at.local;
        float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
        if (fill <= 0.0f) return;
        float mode = 0.0f;
        // Linear fills shrink the shape, so a filling bar keeps its rounded ends.
        if (img.fillMethod == FillMethod::Horizontal)
            r.max.x = r.min.x + r.size().x * fill;
        else if (img.fillMethod == FillMethod::Vertical)
            r.max.y = r.min.y + r.size().y * fill;
        else if (fill < 1.0f)
            mode = 2.0f;
        if (img.shadowColor.a > 0.0f) {
            Rect s{r.min + img.shadowOffset, r.max + img.shadowOffset};
            shape(at, s, img.shadowColor, img.cornerRadius, {}, 0.0f, mode, fill);
        }
        shape(at, r, img.color, img.cornerRadius, img.outlineColor, img.outlineWidth, mode, fill);
    }

    void bar(const UiPlacement& at, const Bar& b) {
        Rect r = at.local;
        shape(at, r, b.trackColor, b.cornerRadius, {}, 0.0f);
        Rect inner{r.min + Vec2(b.padding), r.max - Vec2(b.padding)};
        float value = std::clamp(b.value, 0.0f, 1.0f);
        if (value <= 0.0f) return;
        inner.max.x = inner.min.x + inner.size().x * value;
        shape(at, inner, b.fillColor, std::max(0.0f, b.cornerRadius - b.padding), {}, 0.0f);
    }

    void label(const UiPlacement& at, const Label& l) {
        if (l.text.empty() || !font.loaded()) return;
        TextStyle style{l.fontSize, l.align, l.outlineColor.a > 0.0f ? l.outlineWidth : 0.0f};
        if (l.shadowColor.a > 0.0f)
            text(at, l.text, style, l.shadowOffset, l.shadowColor, l.shadowColor);
        text(at, l.text, style, Vec2(0.0f), l.color, l.outlineColor);
    }

    struct TextStyle {
        float fontSize = 56.0f;  // local units
        TextAlign align = TextAlign::Center;
        float outlineWidth = 0.0f;  // local units; 0 draws none
    };

    // Lines centred on the rectangle as a block; each line aligned on its own.
    void text(const UiPlacement& at, std::string_view all, const TextStyle& style, Vec2 shift,
              Color color, Color outline) {
        const float k = style.fontSize / Font::glyphPixels;  // local units per atlas pixel
        const float lineHeight = style.fontSize * 1.2f;
        const float capHeight = style.fontSize * 0.73f;
        int lines = 1 + int(std::count(all.begin(), all.end(), '\n'));
        Rect r = at.local;
        float baseline =
            r.center().y + (float(lines - 1) * lineHeight - capHeight) * 0.5f + shift.y;
        float pixels = glm::length(at.axisY);
        UiVertex base;
        base.shape = {k * pixels, style.outlineWidth * pixels, 0.0f, 0.0f};
        base.color = rgba(color);
        base.outline = rgba(outline);
        base.fill = {1.0f, 1.0f, 0.0f, 0.0f};
        for (size_t start = 0; start <= all.size();) {
            size_t end = std::min(all.find('\n', start), all.size());
            std::string_view line = all.substr(start, end - start);
            float width = font.measure(line, style.fontSize);
            float pen = style.align == TextAlign::Left    ? r.min.x
                        : style.align == TextAlign::Right ? r.max.x - width
                                                          : r.center().x - width * 0.5f;
            pen += shift.x;
            for (size_t i = 0; i < line.size();) {
                const Font::Glyph& g = font.glyph(nextCodePoint(line, i));
                if (g.size.x > 0.0f) {
                    Vec2 lo{pen + g.offset.x * k, baseline + g.offset.y * k};
                    Vec2 hi = lo + g.size * k;
                    Vec2 points[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
                    Vec2 uvs[4] = {
                        g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
                    quad(at, points, uvs, base);
                }
                pen += g.advance * k;
            }
            baseline -= lineHeight;
            start = end + 1;
        }
    }

    void element(const UiPlacement& at, const GameObject& object) {
        for (const auto& c : object.components()) {
            if (!c->enabled()) continue;
            if (auto* img = dynamic_cast<const Image*>(c.get()))
                image(at, *img);
            else if (auto* b = dynamic_cast<const Bar*>(c.get()))
                bar(at, *b);
            else if (auto* l = dynamic_cast<const Label*>(c.get()))
                label(at, *l);
        }
        for (const Transform* child : object.transform().children()) {
            const GameObject& o = child->gameObject();
            if (o.activeSelf()) element(childPlacement(at, o), o);
        }
    }
};

void findCanvases(const GameObject& object, std::vector<const Canvas*>& out) {
    if (!object.activeSelf()) return;
    if (const auto* canvas = object.getComponent<Canvas>()) {
        if (canvas->enabled()) out.push_back(canvas);
        return;
    }
    for (const Transform* child : object.transform().children())
        findCanvases(child->gameObject(), out);
}

// Screen pixels as an element's own frame.
UiPlacement screenPlacement(Rect rect) {
    UiPlacement at;
    at.local = rect;
    at.onCanvas = true;
    return at;
}

}  // namespace

void appendScreenText(const Font& font, std::string_view text, Vec2 center, float pixelSize,
                      Color color, Color outlineColor, float outlineWidth, UiDrawList& out) {
    if (text.empty() || !font.loaded() || pixelSize <= 0.0f) return;
    Painter painter{font, out};
    Rect rect{center, center};
    float outline = outlineColor.a > 0.0f ? outlineWidth : 0.0f;
    painter.text(screenPlacement(rect), text, {pixelSize, TextAlign::Center, outline}, Vec2(0.0f),
                 color, outlineColor);
}

void appendScreenRect(Rect rect, Color color, float cornerRadius, Color outlineColor,
                      float outlineWidth, UiDrawList& out) {
    static const Font noFont;  // shapes need no glyphs
    Painter painter{noFont, out};
    painter.shape(screenPlacement(rect), rect, color, cornerRadius, outlineColor, outlineWidth);
}

void buildUiDrawList(const Scene& scene, Vec2 screen, const Font& font, UiDrawList& out) {
    static std::vector<const Canvas*> canvases;  // kept between frames: drawing allocates nothing
    canvases.clear();
    for (const GameObject* root : scene.roots()) findCanvases(*root, canvases);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    Painter painter{font, out};
    for (const Canvas* canvas : canvases) {
        const GameObject& root = canvas->gameObject();
        UiPlacement at = canvasPlacement(*canvas, screen);
        for (const Transform* child : root.transform().children()) {
            const GameObject& o = child->gameObject();
            if (o.activeSelf()) painter.element(childPlacement(at, o), o);
        }
    }
}

}  // namespace engine
