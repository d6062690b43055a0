// The UI pass: walks every canvas and writes its images, bars and labels as triangles, in
// runs that carry the stencil they draw with; masks push their shape before their children
// and pop it after.
#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_internal.h"

namespace engine {
namespace {

using Kind = UiDrawCommand::Kind;

Vec4 rgba(Color c) {
    return {c.r, c.g, c.b, c.a};
}

Color tinted(Color c, Color tint) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

// What labels, bars and plain images inside `depth` masks draw with.
UiStencil contentStencil(int depth) {
    return depth > 0 ? maskedStencil(depth) : UiStencil{};
}

// A mask at `depth` (1 for the outermost) sets its own bit where its shape lies inside all
// the masks around it; its pop clears that bit again.
UiStencil pushStencil(int depth, bool showGraphic) {
    UiStencil s;
    s.compare = depth > 1 ? UiStencil::Compare::Equal : UiStencil::Compare::Always;
    s.reference = uint8_t((1u << depth) - 1u);
    s.readMask = uint8_t((1u << (depth - 1)) - 1u);
    s.writeMask = uint8_t(1u << (depth - 1));
    s.operation = UiStencil::Operation::Replace;
    s.writeColor = showGraphic;
    return s;
}

UiStencil popStencil(int depth) {
    UiStencil s;
    s.writeMask = uint8_t(1u << (depth - 1));
    s.operation = UiStencil::Operation::Zero;
    s.writeColor = false;
    return s;
}

template <class T>
const T* enabledComponent(const GameObject& object) {
    const T* c = object.getComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

struct Painter {
    const Font& font;
    UiDrawList& out;
    int depth = 0;  // masks around what is drawn now

    // Starts a run of triangles, or goes on with the last one when it draws alike.
    void open(Kind kind, const UiStencil& stencil) {
        if (!out.commands.empty()) {
            UiDrawCommand& last = out.commands.back();
            if (last.kind == Kind::Draw && kind == Kind::Draw && last.stencil == stencil) return;
            if (last.kind == Kind::Draw && last.count == 0) {
                last = {kind, uint32_t(out.vertices.size()), 0, stencil};
                return;
            }
        }
        out.commands.push_back({kind, uint32_t(out.vertices.size()), 0, stencil});
    }

    // One quad of the element's frame, corners in the order (00, 10, 11, 01).
    void quad(const UiPlacement& at, const Vec2 (&points)[4], const Vec2 (&uvs)[4],
              const UiVertex& base) {
        static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
        Vec2 screen[4];
        for (int i = 0; i < 4; ++i) screen[i] = at.toScreen(points[i]);
        size_t first = out.vertices.size();
        out.vertices.resize(first + 6, base);
        for (int k = 0; k < 6; ++k) {
            UiVertex& v = out.vertices[first + size_t(k)];
            v.position = screen[order[k]];
            v.uv = uvs[order[k]];
        }
        out.commands.back().count += 6;
    }

    // A rounded rectangle with anti-aliased edges; the quad reaches a pixel past the edge.
    // Unseen shapes are left out unless `always` (a mask's shape clips even when unseen).
    void shape(const UiPlacement& at, Rect r, Color color, float radius, Color outline,
               float outlineWidth, float mode = 0.0f, float fillAmount = 1.0f,
               bool always = false) {
        if (!always && color.a <= 0.0f && (outline.a <= 0.0f || outlineWidth <= 0.0f)) return;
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

    // The part of the image its fill leaves, and the shader mode that draws it.
    static bool filled(const Image& img, Rect& r, float& mode, float& fill) {
        fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
        mode = 0.0f;
        if (fill <= 0.0f) return false;
        // Linear fills shrink the shape, so a filling bar keeps its rounded ends.
        if (img.fillMethod == FillMethod::Horizontal)
            r.max.x = r.min.x + r.size().x * fill;
        else if (img.fillMethod == FillMethod::Vertical)
            r.max.y = r.min.y + r.size().y * fill;
        else if (fill < 1.0f)
            mode = 2.0f;
        return true;
    }

    void shadow(const UiPlacement& at, const Image& img, Rect r, float mode, float fill,
                Color tint) {
        if (img.shadowColor.a <= 0.0f) return;
        Rect s{r.min + img.shadowOffset, r.max + img.shadowOffset};
        shape(at, s, tinted(img.shadowColor, {1.0f, 1.0f, 1.0f, tint.a}), img.cornerRadius, {},
              0.0f, mode, fill);
    }

    void image(const UiPlacement& at, const Image& img, Color tint) {
        Rect r = at.local;
        float mode = 0.0f, fill = 1.0f;
        if (!filled(img, r, mode, fill)) return;
        open(Kind::Draw, img.stencil(depth));
        shadow(at, img, r, mode, fill, tint);
        shape(at, r, tinted(img.color, tint), img.cornerRadius, tinted(img.outlineColor, tint),
              img.outlineWidth, mode, fill);
    }

    // Draws the mask's shape into the stencil (and its graphic when shown); returns the
    // command its pop repeats. An empty shape clips everything under it away.
    size_t pushMask(const UiPlacement& at, const Mask& mask, const Image* img, Color tint) {
        const int d = depth + 1;
        const bool shown = mask.showMaskGraphic && img;
        Rect r = at.local;
        float mode = 0.0f, fill = 1.0f;
        bool any = !img || filled(*img, r, mode, fill);
        if (shown && any) {
            open(Kind::Draw, contentStencil(depth));
            shadow(at, *img, r, mode, fill, tint);
        }
        open(Kind::PushMask, pushStencil(d, shown));
        size_t index = out.commands.size() - 1;
        if (!any) return index;
        if (!img)
            shape(at, r, Color{}, 0.0f, {}, 0.0f, 0.0f, 1.0f, true);
        else
            shape(at, r, tinted(img->color, tint), img->cornerRadius,
                  tinted(img->outlineColor, tint), img->outlineWidth, mode, fill, true);
        return index;
    }

    void popMask(size_t pushIndex) {
        UiDrawCommand pop = out.commands[pushIndex];
        pop.kind = Kind::PopMask;
        pop.stencil = popStencil(depth + 1);
        out.commands.push_back(pop);
    }

    void bar(const UiPlacement& at, const Bar& b) {
        open(Kind::Draw, contentStencil(depth));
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
        open(Kind::Draw, contentStencil(depth));
        // A count that outgrows its box keeps every digit: it is drawn smaller, outline too.
        float zoom = 1.0f;
        if (l.shrinkToFit) {
            float width = font.measure(l.text, l.fontSize) + 2.0f * l.outlineWidth;
            float room = at.local.size().x;
            if (width > room && room > 0.0f) zoom = room / width;
        }
        if (l.shadowColor.a > 0.0f)
            text(at, l, l.shadowOffset * zoom, l.shadowColor, l.shadowColor, zoom);
        text(at, l, Vec2(0.0f), l.color, l.outlineColor, zoom);
    }

    static float lineHeight(float fontSize) { return fontSize * 1.2f; }

    // Baseline of the first line: the block of lines sits at the top, middle or bottom of the
    // rectangle; a line's caps are centred in its line height at the top and bottom.
    static float firstBaseline(const Label& l, Rect r, int lines, float zoom) {
        const float line = lineHeight(l.fontSize * zoom);
        const float capHeight = l.fontSize * zoom * 0.73f;
        const float block = float(lines - 1) * line;  // first baseline to last
        switch (l.verticalAlign) {
            case VerticalAlign::Top:
                return r.max.y - (line + capHeight) * 0.5f;
            case VerticalAlign::Bottom:
                return r.min.y + (line - capHeight) * 0.5f + block;
            case VerticalAlign::Middle:
                break;
        }
        return r.center().y + (block - capHeight) * 0.5f;
    }

    // `zoom` scales the font size and the outline (1: as the label says).
    void text(const UiPlacement& at, const Label& l, Vec2 shift, Color color, Color outline,
              float zoom) {
        const float size = l.fontSize * zoom;
        const float k = size / Font::glyphPixels;  // local units per atlas pixel
        const Rect r = at.local;
        const float width = l.wrap ? r.size().x : 0.0f;
        std::string_view line;
        int lines = 0;
        for (size_t pos = 0; font.nextLine(l.text, pos, size, width, line);) ++lines;
        float baseline = firstBaseline(l, r, lines, zoom) + shift.y;
        float pixels = glm::length(at.axisY);
        UiVertex base;
        base.shape = {k * pixels,
                      l.outlineColor.a > 0.0f ? l.outlineWidth * zoom * pixels : 0.0f, 0.0f, 0.0f};
        base.color = rgba(color);
        base.outline = rgba(outline);
        base.fill = {1.0f, 1.0f, 0.0f, 0.0f};
        for (size_t pos = 0; font.nextLine(l.text, pos, size, width, line);) {
            float lineWidth = font.measure(line, size);
            float pen = l.align == TextAlign::Left    ? r.min.x
                        : l.align == TextAlign::Right ? r.max.x - lineWidth
                                                      : r.center().x - lineWidth * 0.5f;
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
            baseline -= lineHeight(size);
        }
    }

    // The mask of the object, when it clips: active, and not nested past the stencil's bits.
    const Mask* clippingMask(const GameObject& object) {
        const Mask* mask = enabledComponent<Mask>(object);
        if (!mask || depth < kMaxMaskDepth) return mask;
        if (!out.warnedDeepMask)
            logWarning("UI", "[", object.name(), "] is a mask inside ", kMaxMaskDepth,
                       " masks; it does not clip (nest fewer masks)");
        out.warnedDeepMask = true;
        return nullptr;
    }

    void element(UiPlacement at, const GameObject& object) {
        Color tint;
        if (const auto* control = enabledComponent<Selectable>(object)) {
            tint = control->currentTint();
            if (control->isPressed()) {
                at.axisX *= control->pressedScale;
                at.axisY *= control->pressedScale;
            }
        }
        const Mask* mask = clippingMask(object);
        const Image* maskImage = mask ? enabledComponent<Image>(object) : nullptr;
        size_t push = 0;
        if (mask) {
            push = pushMask(at, *mask, maskImage, tint);
            ++depth;
        }
        for (const auto& c : object.components()) {
            if (!c->enabled() || c.get() == maskImage) continue;
            if (auto* img = dynamic_cast<const Image*>(c.get()))
                image(at, *img, tint);
            else if (auto* b = dynamic_cast<const Bar*>(c.get()))
                bar(at, *b);
            else if (auto* l = dynamic_cast<const Label*>(c.get()))
                label(at, *l);
        }
        for (const Transform* child : object.transform().children()) {
            const GameObject& o = child->gameObject();
            if (o.activeSelf()) element(childPlacement(at, o), o);
        }
        if (mask) {
            --depth;
            popMask(push);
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
    Label style;  // only its look: the same lines as an interface label
    style.text = std::string(text);
    style.fontSize = pixelSize;
    style.color = color;
    style.outlineColor = outlineColor;
    style.outlineWidth = outlineWidth;
    painter.label(screenPlacement({center, center}), style);
}

void appendScreenRect(Rect rect, Color color, float cornerRadius, Color outlineColor,
                      float outlineWidth, UiDrawList& out) {
    static const Font noFont;  // shapes need no glyphs
    Painter painter{noFont, out};
    painter.open(Kind::Draw, contentStencil(0));
    painter.shape(screenPlacement(rect), rect, color, cornerRadius, outlineColor, outlineWidth);
}

void buildUiDrawList(const Scene& scene, Vec2 screen, const Font& font, UiDrawList& out) {
    std::vector<const Canvas*>& canvases = out.canvases;
    canvases.clear();
    for (const GameObject* root : scene.roots()) findCanvases(*root, canvases);
    // An insertion sort: stable, and unlike std::stable_sort it never takes a buffer.
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && canvases[j - 1]->sortOrder > canvases[j]->sortOrder; --j)
            std::swap(canvases[j - 1], canvases[j]);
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
