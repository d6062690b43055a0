#pragma once
// The user interface as data on scene objects, and the 2D pass that turns it into triangles.
//
// [SECTION] layout      Rect, Insets, Canvas, RectTransform, UiPlacement, placeUi
// [SECTION] graphics    UiStencil, Image, Label, Bar, Mask, RaycastFilter
// [SECTION] controls    Selectable, Button, Toggle, UiEvents, hit tests
// [SECTION] animation   TextAnimation; pulse, shake and punch tweens
// [SECTION] drawing     UiVertex, UiDrawCommand, UiDrawList, Font, buildUiDrawList
//
//   Canvas         root of a UI tree; fits the 1080 x 1920 reference rectangle to the screen's
//                  safe area
//   RectTransform  where an element sits in its parent's rectangle (anchors, pivot, size);
//                  the offset from the anchor is the transform's local position, the turn its
//                  local z angle and the zoom its local scale, so tweens move UI like anything
//   Image          a filled, optionally rounded rectangle with outline, drop shadow and fill
//   Label          text in the game's font, aligned and optionally wrapped in its rectangle
//   Bar            a value from 0 to 1 drawn as a filled track
//   Mask           clips its children to its shape, and touches to its rectangle
//   Button         runs its click when a press that began on it ends on it
//   Toggle         a switch that a click flips; tells when its value changes
//   UiEvents       on the canvas: routes the pointer's presses to its buttons and toggles
//   TextAnimation  pops an element in and then lets it pulse and wobble
//
// Objects under a canvas without a RectTransform are groups that fill their parent.
// Elements draw parent first, then children in order; inactive objects and disabled
// components are skipped. The drawing part (Font, buildUiDrawList) needs no GPU: a backend
// uploads the triangles it makes and applies the stencil of each command.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {

class Scene;
class Font;

// [SECTION] layout ----------------------------------------------------------------------------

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

// Distances in from each edge of the screen, in pixels.
struct Insets {
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
};

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080.0f, 1920.0f};
    int sortOrder = 0;  // canvases draw in rising order
    // Screen edges kept clear of the interface (notches, rounded corners, system bars); the
    // canvas is the rest of the screen. The platform sets it.
    Insets safeArea;

    // Screen pixels per canvas unit: the whole reference rectangle fits in the safe area.
    float scaleFactor(Vec2 screen) const;
    // The canvas in its own units (at least the reference size on each axis it fills).
    Vec2 size(Vec2 screen) const;
    // The safe area in screen pixels.
    Rect safeRect(Vec2 screen) const;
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

// [SECTION] graphics --------------------------------------------------------------------------

// How a run of UI triangles uses the stencil buffer (8 bits, cleared to 0 before the pass).
// The test passes when (reference & readMask) compares with (stencil & readMask); where it
// passes and the shape covers the pixel, `operation` writes the bits of `writeMask`.
struct UiStencil {
    enum class Compare : uint8_t { Always, Equal, NotEqual };
    enum class Operation : uint8_t { Keep, Replace, Zero };
    Compare compare = Compare::Always;
    uint8_t reference = 0;
    uint8_t readMask = 0;
    uint8_t writeMask = 0;
    Operation operation = Operation::Keep;
    bool writeColor = true;  // false: only the stencil changes

    bool operator==(const UiStencil&) const = default;
};

// Masks nest up to this depth (one stencil bit each); deeper ones do not clip.
inline constexpr int kMaxMaskDepth = 8;
// The stencil of a graphic inside `depth` masks (1 to kMaxMaskDepth): drawn only where every
// enclosing mask drew. The reference and read mask are (1 << depth) - 1, nothing is written.
UiStencil maskedStencil(int depth);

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
    bool maskable = true;       // false: enclosing masks do not clip it

    // The stencil it draws with inside `maskDepth` enclosing masks (0: none). The image of a
    // mask's own object is the mask's shape and never asks.
    virtual UiStencil stencil(int maskDepth) const;
};

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

class Label : public Component {
public:
    std::string text;
    float fontSize = 56.0f;  // canvas units, cap height about 0.73 of it
    Color color;
    TextAlign align = TextAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;  // of the block of lines
    bool wrap = false;  // lines longer than the rectangle break between words
    bool shrinkToFit = false;  // a line wider than the rectangle is drawn smaller to fit it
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

// A component that may declare a touch not valid for its element and everything under it;
// the touch then passes on to what lies below.
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    // Whether a touch at `screenPoint` may reach the element placed at `at`.
    virtual bool raycastFilter(Vec2 screenPoint, const UiPlacement& at) const = 0;
};

// Clips what is drawn under it to its shape: the image on its object (rounded, filled) or,
// without one, its rectangle. Touches reach its children only inside its rectangle.
class Mask : public Component, public RaycastFilter {
public:
    bool showMaskGraphic = true;  // false: the shape only clips, it is not drawn

    // Inside the rectangle; everywhere while the mask is not active and enabled.
    bool raycastFilter(Vec2 screenPoint, const UiPlacement& at) const override;
};

// [SECTION] controls --------------------------------------------------------------------------

// What buttons and toggles share: a press that begins on it and ends on it clicks it. While
// held it is drawn zoomed and its image tinted; while not interactable its image is tinted.
class Selectable : public Component {
public:
    bool interactable = true;
    float pressedScale = 0.94f;  // zoom while held down (drawn only; the transform stays)
    Color pressedTint{0.8f, 0.8f, 0.8f, 1.0f};    // multiplies its image's colours while held
    Color disabledTint{0.6f, 0.6f, 0.6f, 0.7f};  // ... while not interactable

    // Held down by a finger that is over it now.
    bool isPressed() const { return pressed_; }
    // The tint its image is drawn with now (white: none).
    Color currentTint() const;
    // What a click does.
    virtual void click() = 0;

private:
    friend class UiEvents;
    bool pressed_ = false;
};

class Button : public Selectable {
public:
    std::function<void()> onClick;

    // Runs onClick.
    void click() override;
};

// A switch with no group: a click flips it. Its graphic is shown while it is on.
class Toggle : public Selectable {
public:
    std::function<void(bool)> onValueChanged;  // the new value, after every change
    GameObject* graphic = nullptr;             // shown while on

    bool isOn() const { return isOn_; }
    // Sets the value; a change (and only a change) fires onValueChanged.
    void setIsOn(bool on);
    // Flips the value.
    void click() override;
    // Both show the graphic as the value says, so a graphic given after enabling follows too.
    void onEnable() override;
    void start() override;

private:
    void showGraphic() const;
    bool isOn_ = false;
};

// The topmost image that takes touches under a press, and that no raycast filter on it or its
// parents turns away, picks the button or toggle on it or on one of its parents; the click
// comes when the press ends over that control. A press that slides off stops looking pressed
// and clicks only if it comes back. One finger (or the mouse) at a time presses; the game's
// own touch handling still sees every touch and asks here whether a touch is over the
// interface.
class UiEvents : public Component {
public:
    static constexpr int kMouse = -1;  // the "finger" of a mouse press
    static constexpr int kNoFinger = -2;

    void update() override;
    void onDisable() override { release(); }
    // The control held down now, or nullptr.
    Selectable* pressed() const { return held_.get(); }
    // The finger whose press the interface holds (kMouse for the mouse), or kNoFinger.
    int capturedFinger() const { return held_ ? finger_ : kNoFinger; }
    // Whether a touchable element of this canvas lies under a screen point.
    bool isOverElement(Vec2 point) const;
    // Whether a touch that began this frame lies over a touchable element.
    bool isBegunTouchOverElement() const;

private:
    void press(int finger, Vec2 point);
    void move(Vec2 point);
    void lift(Vec2 point);
    void release();
    Selectable* controlAt(Vec2 point) const;
    Vec2 screenSize() const;

    Handle<Selectable> held_;  // a control destroyed while pressed is let go
    int finger_ = kNoFinger;
};

// The interactable button or toggle a press at `point` reaches on the canvas of
// `canvasObject`, or nullptr.
Selectable* selectableAt(const GameObject& canvasObject, Vec2 screen, Vec2 point);
// The topmost touchable element under `point` on that canvas, or nullptr.
const GameObject* elementAt(const GameObject& canvasObject, Vec2 screen, Vec2 point);

// [SECTION] animation -------------------------------------------------------------------------

// Pops its object in with a springy scale punch, then lets it pulse and wobble gently until
// it is hidden, on scaled game time. Played from the start each time it is shown; hidden, it
// is back at the pose it started from.
class TextAnimation : public Component {
public:
    float popSeconds = 0.45f;    // the pop-in
    float popScale = 0.3f;       // size the pop starts at, times the rest size
    float pulseSeconds = 0.9f;   // one pulse and wobble
    float pulseScale = 0.06f;    // extra size at the top of a pulse, times the rest size
    float wobbleDegrees = 3.0f;  // turn either way during a pulse
    bool playOnEnable = true;

    // Plays from the start of the pop.
    void restart();
    // Holds the pose where it is.
    void pause();
    // Goes on from where it was paused (from the start the first time).
    void play();
    bool isPlaying() const { return playing_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void pose();
    void rest();

    Vec3 restScale_{1.0f};
    Quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float elapsed_ = 0.0f;  // seconds into the pop, then pop plus the current pulse
    bool posed_ = false;    // the transform is away from its rest pose
    bool playing_ = false;
};

// Tweens that move a UI element and leave it where it started; each plays once a loop and
// reads the start pose when it starts. Tune them with the handle (loops, delay, onComplete).
// Grows to `peakScale` times its size and back.
TweenHandle pulseScale(Transform& target, float peakScale, float seconds);
// Shakes side to side and up and down by up to `strength` canvas units, fading out.
TweenHandle shakePosition(Transform& target, float strength, float seconds);
// Kicks its size by `punch` (0.2: a fifth bigger) and springs back, swinging less and less.
TweenHandle punchScale(Transform& target, float punch, float seconds);

// [SECTION] drawing ---------------------------------------------------------------------------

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

// A run of triangles and the stencil it is drawn with. A mask's push draws its shape into
// the stencil (and its graphic, if shown); its pop draws the same vertices again to clear
// its bit, so what follows is no longer clipped by it. Where a push writes the stencil, a
// backend leaves out the pixels the shape covers less than half.
struct UiDrawCommand {
    enum class Kind : uint8_t { Draw, PushMask, PopMask };
    Kind kind = Kind::Draw;
    uint32_t first = 0;  // first vertex
    uint32_t count = 0;  // vertices
    UiStencil stencil;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;  // triangles, three a triangle
    std::vector<UiDrawCommand> commands;  // in drawing order
    // Kept between frames, so a steady screen is drawn without allocating.
    std::vector<const Canvas*> canvases;
    bool warnedDeepMask = false;  // the too-deep mask was reported once

    void clear() {
        vertices.clear();
        commands.clear();
    }
};

// Glyphs of one TrueType font as signed distances in a one-channel atlas.
class Font {
public:
    static constexpr int atlasSize = 512;         // pixels square
    static constexpr float glyphPixels = 32.0f;   // em size the glyphs are rasterised at
    static constexpr float distanceRange = 6.0f;  // atlas pixels from edge to the 0 or 1 value

    struct Glyph {
        Vec2 uvMin{0.0f}, uvMax{0.0f};
        Vec2 offset{0.0f};     // atlas pixels from pen to the box's bottom-left, y up
        Vec2 size{0.0f};       // atlas pixels
        float advance = 0.0f;  // atlas pixels
    };

    // Loads and rasterises the font file; false (with a log line) when it cannot.
    bool load(const std::string& path);
    // Fills the font from an atlas baked at build time (font_baked.cpp); false (with a log
    // line) when the bytes are not one.
    bool loadBaked(const uint8_t* bytes, size_t size);
    // The baked atlas's guess of pixel (col, row) of the glyph box whose bottom-left is at
    // (boxX, boxY), from the box's pixels left of, below and below-left of it; the file keeps
    // each pixel less this guess, and the baker and the reader must agree on it.
    static int bakedGuess(const std::vector<uint8_t>& atlas, int boxX, int boxY, int col, int row);
    bool loaded() const { return !atlas_.empty(); }
    // Glyph of a code point; '?' for one the atlas lacks.
    const Glyph& glyph(uint32_t codePoint) const;
    // Width of `text` in pixels at `pixelSize`.
    float measure(std::string_view text, float pixelSize) const;
    // The next line of `text` from `position`, ending at a line break or, when `maxWidth` is
    // above 0, before the word that would pass it (a word longer than the width is cut; the
    // spaces a wrapped line ends with are left out); moves `position` past it. False when no
    // line is left. "a\n" is the lines "a" and "".
    bool nextLine(std::string_view text, size_t& position, float pixelSize, float maxWidth,
                  std::string_view& line) const;
    float ascent() const { return ascent_; }    // atlas pixels above the baseline
    float descent() const { return descent_; }  // atlas pixels below it (positive)
    // One byte a pixel, rows bottom first.
    const std::vector<uint8_t>& atlas() const { return atlas_; }
    // The code points the atlas holds, rising.
    const std::vector<uint32_t>& codePoints() const { return codePoints_; }

private:
    std::vector<uint8_t> atlas_;
    std::vector<uint32_t> codePoints_;
    std::vector<Glyph> glyphs_;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
};

// The font file the game's text uses, found in Debian's fonts-dejavu-core.
std::string defaultFontPath();

// Appends the triangles and commands of every canvas of the scene, for a screen of `screen`
// pixels.
void buildUiDrawList(const Scene& scene, Vec2 screen, const Font& font, UiDrawList& out);
// Appends text centred on `center` (screen pixels) at a font size of `pixelSize` pixels, with
// an outline `outlineWidth` pixels wide (none when 0 or transparent).
void appendScreenText(const Font& font, std::string_view text, Vec2 center, float pixelSize,
                      Color color, Color outlineColor, float outlineWidth, UiDrawList& out);
// Appends a rounded rectangle in screen pixels, its outline inside the edge.
void appendScreenRect(Rect rect, Color color, float cornerRadius, Color outlineColor,
                      float outlineWidth, UiDrawList& out);

}  // namespace engine
