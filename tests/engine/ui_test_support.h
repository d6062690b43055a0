#pragma once
// Helpers for interface tests: a canvas scene with elements, taps through the event routing,
// and a reference reading of a draw list that applies its stencil commands at one point the
// way a GPU backend does.
#include <cstdint>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace uitest {

using namespace engine;

inline const float kFrame = 1.0f / 60.0f;

// A scene with one reference-sized canvas (1080 x 1920 screen, so canvas units are pixels)
// that routes touches.
struct CanvasScene {
    Scene scene;
    GameObject& canvas;
    UiEvents* events = nullptr;

    CanvasScene() : canvas(scene.create("canvas")) {
        canvas.addComponent<Canvas>();
        events = &canvas.addComponent<UiEvents>();
    }

    // A square of `size` centred at `centre` (screen pixels, or offsets in a parent).
    GameObject& square(Vec2 centre, float size, GameObject* parent = nullptr,
                       Color color = Color{}) {
        GameObject& o = scene.create("square", &(parent ? *parent : canvas).transform());
        o.addComponent<RectTransform>().place(parent ? Vec2(0.5f) : Vec2(0.0f), {size, size});
        o.transform().setLocalPosition({centre.x, centre.y, 0});
        o.addComponent<Image>().color = color;
        return o;
    }
    void frame() { scene.tick(kFrame); }
    // A touch that begins and ends at `point`, a frame each.
    void tap(Vec2 point, int finger = 0) {
        scene.input().touchDown(finger, point);
        frame();
        scene.input().touchUp(finger, point);
        frame();
    }
    UiDrawList draw(const Font& font = Font{}) {
        UiDrawList list;
        buildUiDrawList(scene, {1080, 1920}, font, list);
        return list;
    }
};

inline bool sameColor(Vec4 a, Color b) {
    return glm::all(glm::lessThan(glm::abs(a - Vec4(b.r, b.g, b.b, b.a)), Vec4(1e-4f)));
}

// The command holding the first vertex of colour `color`, or nullptr.
inline const UiDrawCommand* commandOf(const UiDrawList& list, Color color) {
    for (const UiDrawCommand& c : list.commands)
        for (uint32_t v = c.first; v < c.first + c.count; ++v)
            if (c.kind != UiDrawCommand::Kind::PopMask && sameColor(list.vertices[v].color, color))
                return &c;
    return nullptr;
}

inline bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    auto side = [](Vec2 o, Vec2 q, Vec2 r) {
        return (q.x - o.x) * (r.y - o.y) - (q.y - o.y) * (r.x - o.x);
    };
    float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// The colour the topmost triangle of `command` covering `p` has; false when none covers it.
inline bool coverage(const UiDrawList& list, const UiDrawCommand& command, Vec2 p, Vec4& color) {
    bool covered = false;
    for (uint32_t v = command.first; v + 3 <= command.first + command.count; v += 3) {
        const UiVertex* t = &list.vertices[v];
        if (insideTriangle(p, t[0].position, t[1].position, t[2].position)) {
            covered = true;
            color = t[0].color;
        }
    }
    return covered;
}

// What a stencil backend leaves at screen point `p`: the colour of the last shape drawn there
// (transparent black when none), with every command's test and write applied in order. Shapes
// count as their whole quads, so probe away from edges and corners.
inline Vec4 colorAt(const UiDrawList& list, Vec2 p) {
    uint8_t stencil = 0;
    Vec4 shown{0.0f};
    for (const UiDrawCommand& c : list.commands) {
        Vec4 color{0.0f};
        if (!coverage(list, c, p, color)) continue;
        const UiStencil& s = c.stencil;
        bool same = (s.reference & s.readMask) == (stencil & s.readMask);
        bool pass = s.compare == UiStencil::Compare::Always ||
                    (s.compare == UiStencil::Compare::Equal ? same : !same);
        if (!pass) continue;
        if (s.operation == UiStencil::Operation::Replace)
            stencil = uint8_t((stencil & ~s.writeMask) | (s.reference & s.writeMask));
        else if (s.operation == UiStencil::Operation::Zero)
            stencil = uint8_t(stencil & ~s.writeMask);
        if (s.writeColor) shown = color;
    }
    return shown;
}

// The game's font, loaded once; tests that draw text skip when it is missing.
inline const Font& testFont() {
    static Font font;
    static bool tried = false;
    if (!tried) {
        tried = true;
        setLogLevel(LogLevel::Error);
        font.load(defaultFontPath());
    }
    return font;
}

}  // namespace uitest
