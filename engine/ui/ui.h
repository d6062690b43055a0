#pragma once
// The user interface as data on scene objects, and the 2D pass that turns it into triangles.
//
//   Canvas         root of a UI tree; fits the 1080 x 1920 reference rectangle to the screen
//   RectTransform  where an element sits in its parent's rectangle (anchors, pivot, size);
//                  the offset from the anchor is the transform's local position, the turn its
//                  local z angle and the zoom its local scale, so tweens move UI like anything
//   Image          a filled, optionally rounded rectangle with outline, drop shadow and fill
//   Label          a line of text in the game's font
//   Bar            a value from 0 to 1 drawn as a filled track
//   Button         runs its click when a press that began on it ends on it
//   UiEvents       on the canvas: routes the pointer's presses to its buttons
//
// Objects under a canvas without a RectTransform are groups that fill their parent.
// Elements draw parent first, then children in order; inactive objects and disabled
// components are skipped. The drawing part (Font, buildUiDrawList) needs no GPU: a backend
// uploads the triangles it makes.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Scene;
class Font;

// Axis-aligned rectangle.
struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
    }
};

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080.0f, 1920.0f};
    int sortOrder = 0;  // canvases draw in rising order

    // Screen pixels per canvas unit: the whole reference rectangle fits on the screen.
    float scaleFactor(Vec2 screen) const;
    // The canvas in its own units (at least the reference size on each axis it fills).
    Vec2 size(Vec2 screen) const { return screen / scaleFactor(screen); }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f};  // fractions of the parent's rectangle
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};        // fraction of this rectangle that the offset places
    Vec2 sizeDelta{100.0f};  // size beyond what the anchors span, canvas units

    // Anchors the element at one point of its parent with a fixed size.
    void place(Vec2 anchor, Vec2 size, Vec2 pivot = Vec2(0.5f));
    // Stretches the element over its parent, inset by `inset` canvas units on every side.
    void stretch(float inset = 0.0f);
};

enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Component {
public:
    Color color;
    float cornerRadius = 0.0f;  // canvas units; half the height draws a pill
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    float outlineWidth = 0.0f;  // canvas units, inside the edge
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    Vec2 shadowOffset{0.0f, -8.0f};  // canvas units
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;    // 0 to 1: from the left, the bottom, or clockwise from the top
    bool raycastTarget = true;  // touches stop here (event routing)
};

enum class TextAlign { Left, Center, Right };

class Label : public Component {
public:
    std::string text;
    float fontSize = 56.0f;  // canvas units, cap height about 0.73 of it
    Color color;
    TextAlign align = TextAlign::Center;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    float outlineWidth = 0.0f;  // canvas units
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    Vec2 shadowOffset{0.0f, -5.0f};
};

class Bar : public Component {
public:
    float value = 1.0f;  // 0 to 1
    Color trackColor{0.1f, 0.1f, 0.15f, 0.6f};
    Color fillColor{0.35f, 0.85f, 0.35f, 1.0f};
    float cornerRadius = 0.0f;  // canvas units
    float padding = 6.0f;       // track around the fill, canvas units
};

class Button : public Component {
public:
    std::function<void()> onClick;
    bool interactable = true;
    float pressedScale = 0.94f;  // zoom while held down
};

// The topmost image that takes touches under a press picks the button on it or on one of its
// parents; the click comes when the press ends inside that button. One finger (or the mouse)
// at a time presses; the game's own touch handling still sees every touch and asks here
// whether a touch is over the interface.
class UiEvents : public Component {
public:
    static constexpr int kMouse = -1;  // the "finger" of a mouse press
    static constexpr int kNoFinger = -2;

    void update() override;
    void onDisable() override { release(); }
    // The button held down now, or nullptr.
    Button* pressed() const { return pressed_; }
    // The finger whose press the interface holds (kMouse for the mouse), or kNoFinger.
    int capturedFinger() const { return pressed_ ? finger_ : kNoFinger; }
    // Whether a touchable element of this canvas lies under a screen point.
    bool isOverElement(Vec2 point) const;
    // Whether a touch that began this frame lies over a touchable element.
    bool isBegunTouchOverElement() const;

private:
    void press(int finger, Vec2 point);
    void lift(Vec2 point);
    void release();
    Vec2 screenSize() const;

    Button* pressed_ = nullptr;
    int finger_ = kNoFinger;
    Vec3 pressedScale_{1.0f};  // the button's own scale, given back on release
};

// The button a press at `point` reaches on the canvas of `canvasObject`, or nullptr.
Button* buttonAt(const GameObject& canvasObject, Vec2 screen, Vec2 point);
// The topmost touchable element under `point` on that canvas, or nullptr.
const GameObject* elementAt(const GameObject& canvasObject, Vec2 screen, Vec2 point);

// Where an element is drawn: its rectangle in its own frame and the map from that frame to
// screen pixels ((0, 0) bottom-left).
struct UiPlacement {
    Rect local;              // canvas units, pivot at (0, 0)
    Vec2 origin{0.0f};       // screen pixels of the pivot
    Vec2 axisX{1.0f, 0.0f};  // screen pixels per local unit along x
    Vec2 axisY{0.0f, 1.0f};
    bool onCanvas = false;  // false: the object is not under a canvas

    Vec2 toScreen(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
    // Screen point of the rectangle's centre.
    Vec2 screenCenter() const { return toScreen(local.center()); }
    // Smallest screen rectangle holding the element.
    Rect screenBounds() const;
    // Whether a screen point falls inside the element (turned elements too).
    bool contains(Vec2 screenPoint) const;
};

// Placement of `object` on `screen` (pixels), following its parents up to the canvas.
UiPlacement placeUi(const GameObject& object, Vec2 screen);

// Vertex of the UI pass. Shapes: `uv` is the point in the shape's frame (pixels from its
// centre) and `shape` = (half width, half height, corner radius, outline width) in pixels.
// Text: `uv` is the atlas coordinate and `shape` = (pixels per atlas pixel, outline width,
// 0, 0). `fill` = (mode, fill amount, 0, 0): mode 0 shape, 1 text, 2 radial-filled shape.
struct UiVertex {
    Vec2 position{0.0f};
    Vec2 uv{0.0f};
    Vec4 shape{0.0f};
    Vec4 color{1.0f};
    Vec4 outline{0.0f};
    Vec4 fill{0.0f};
};

struct UiDrawList {
    std::vector<UiVertex> vertices;  // triangles, three a triangle, in drawing order
    void clear() { vertices.clear(); }
};

// Glyphs of one TrueType font as signed distances in a one-channel atlas.
class Font {
public:
    static constexpr int atlasSize = 1024;        // pixels square
    static constexpr float glyphPixels = 64.0f;   // em size the glyphs are rasterised at
    static constexpr float distanceRange = 8.0f;  // atlas pixels from edge to the 0 or 1 value

    struct Glyph {
        Vec2 uvMin{0.0f}, uvMax{0.0f};
        Vec2 offset{0.0f};     // atlas pixels from pen to the box's bottom-left, y up
        Vec2 size{0.0f};       // atlas pixels
        float advance = 0.0f;  // atlas pixels
    };

    // Loads and rasterises the font file; false (with a log line) when it cannot.
    bool load(const std::string& path);
    bool loaded() const { return !atlas_.empty(); }
    // Glyph of a code point; '?' for one the atlas lacks.
    const Glyph& glyph(uint32_t codePoint) const;
    // Width of `text` in pixels at `pixelSize`.
    float measure(std::string_view text, float pixelSize) const;
    float ascent() const { return ascent_; }    // atlas pixels above the baseline
    float descent() const { return descent_; }  // atlas pixels below it (positive)
    // One byte a pixel, rows bottom first.
    const std::vector<uint8_t>& atlas() const { return atlas_; }

private:
    std::vector<uint8_t> atlas_;
    std::vector<uint32_t> codePoints_;
    std::vector<Glyph> glyphs_;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
};

// The font file the game's text uses, found in Debian's fonts-dejavu-core.
std::string defaultFontPath();

// Appends the triangles of every canvas of the scene, for a screen of `screen` pixels.
void buildUiDrawList(const Scene& scene, Vec2 screen, const Font& font, UiDrawList& out);
// Appends text centred on `center` (screen pixels) at a font size of `pixelSize` pixels, with
// an outline `outlineWidth` pixels wide (none when 0 or transparent).
void appendScreenText(const Font& font, std::string_view text, Vec2 center, float pixelSize,
                      Color color, Color outlineColor, float outlineWidth, UiDrawList& out);
// Appends a rounded rectangle in screen pixels, its outline inside the edge.
void appendScreenRect(Rect rect, Color color, float cornerRadius, Color outlineColor,
                      float outlineWidth, UiDrawList& out);

}  // namespace engine
