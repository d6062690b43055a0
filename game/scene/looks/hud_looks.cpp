// The battle's instruments on the heads-up display: the timing meter at the bottom (a track
// with a red centre between two orange zones and a sweeping marker), its result labels, its
// instruction and reload cover; the fury button with its round gauge; the battle counters and
// the leader's charge icon.
#include <algorithm>
#include <string>

#include "engine/tween/tween_animation.h"
#include "game/scene/looks/interface_kit.h"
#include "game/scene/looks/looks.h"
#include "game/timing/stgEffectCommonTimer.h"
#include "game/ui/UIController.h"

namespace game {
namespace {

using namespace looks;

constexpr float kTrackWidth = 700.0f;  // canvas units
constexpr float kRedWidth = 150.0f;
constexpr float kOrangeWidth = 150.0f;
constexpr float kSweepSeconds = 0.85f;  // one pass from end to end
constexpr float kLabelSeconds = 0.8f;   // a tap's result label stays this long
// The bottom of the screen is the thumbs': the leader's controls stand there, the meter and
// the fury button above them.
constexpr float kMeterY = 500.0f;
constexpr Vec2 kThrowAt{-190.0f, 250.0f};  // from the bottom-right corner

engine::TweenAnimation& loopForever(GameObject& o, engine::TweenAnimation::Kind kind, Vec3 end,
                                    float seconds, bool autoPlay) {
    auto& tween = o.addComponent<engine::TweenAnimation>();
    tween.kind = kind;
    tween.endValue = end;
    tween.duration = seconds;
    tween.loops = -1;
    tween.loopType = engine::LoopType::Yoyo;
    tween.autoPlay = autoPlay;
    return tween;
}

void meterZone(ui& u, GameObject& track, const char* name, float x, float width, Color color) {
    GameObject& zone = u.element(track, name, Vec2(0.5f), {width, 56}, {x, 0});
    u.panel(zone, color, 10.0f, {}, 0.0f, {0, 0, 0, 0}).raycastTarget = false;
}

void resultLabel(ui& u, GameObject& meter, const char* name, const char* words, Color color,
                 float size) {
    GameObject& holder = u.element(meter, name, {0.5f, 1.0f}, {900, 150}, {0, 120}, {0.5f, 0.0f});
    engine::Label& label = u.text(holder, "txt", words, size, color);
    label.outlineColor = hex(0xFFFFFF);
    label.outlineWidth = size * 0.08f;
    holder.addComponent<stgEffectCommonTimer>().moveTime = kLabelSeconds;
    holder.setActive(false);
}

void timingMeter(ui& u, GameObject& battle) {
    GameObject& meter =
        u.element(battle, "powerGrp", {0.5f, 0.0f}, {kTrackWidth + 60, 150}, {-110, kMeterY}, {0.5f, 0.0f});
    GameObject& track = u.element(meter, "track", Vec2(0.5f), {kTrackWidth, 76});
    u.panel(track, hex(0x3A4E8C), 38.0f, hex(0xFFFFFF), 7.0f, hex(0x000000, 0.35f), {0, -10});
    meterZone(u, track, "orange1", -(kRedWidth + kOrangeWidth) * 0.5f, kOrangeWidth, hex(0xFF9E2C));
    meterZone(u, track, "orange2", (kRedWidth + kOrangeWidth) * 0.5f, kOrangeWidth, hex(0xFF9E2C));
    meterZone(u, track, "red", 0.0f, kRedWidth, hex(0xF0432E));
    // The zones' widths are read from the zones the classification names, under powerGrp.
    for (const char* name : {"orange1", "red"}) {
        engine::Transform* zone = track.transform().find(name);
        zone->setParent(&meter.transform(), true);
    }
    float half = kTrackWidth * 0.5f - 20.0f;
    GameObject& arrow = u.element(meter, "arrow", Vec2(0.5f), {34, 120}, {-half, 0});
    u.panel(arrow, hex(0xFFFFFF), 17.0f, kInk, 6.0f, hex(0x000000, 0.4f), {0, -6});
    GameObject& tip = u.element(arrow, "tip", {0.5f, 1.0f}, {64, 64}, {0, 18}, {0.5f, 0.0f});
    u.text(tip, "mark", "\u25BC", 60.0f, hex(0xFFFFFF));
    auto& sweep = loopForever(arrow, engine::TweenAnimation::Kind::LocalMove, {half, 0, 0},
                              kSweepSeconds, true);
    sweep.ease = engine::Ease::Linear;

    resultLabel(u, meter, "PerfectInfor", "PERFECT!", hex(0xFF4B3E), 110.0f);
    resultLabel(u, meter, "GoodInfor", "GOOD", hex(0xFF9E2C), 96.0f);
    resultLabel(u, meter, "MissInfor", "MISS", hex(0x9AA3B5), 90.0f);
    // The hint sits centred under the meter, below the hunters and clear of the fury button's
    // caption, on a dark pill so it reads over the board.
    GameObject& des = u.element(meter, "Des", {0.5f, 0.0f}, {660, 80}, {0, -12}, {0.5f, 1.0f});
    u.panel(des, hex(0x1E1A33, 0.7f), 40.0f, {}, 0.0f, {0, 0, 0, 0}).raycastTarget = false;
    u.text(des, "txt", "Tap when the marker is on red!", 42.0f).shrinkToFit = true;
    GameObject& mask = u.element(meter, "powerIntervalMask", Vec2(0.5f), {kTrackWidth + 24, 96});
    u.panel(mask, hex(0x141022, 0.62f), 48.0f, {}, 0.0f, {0, 0, 0, 0});
    u.text(mask, "txt", "RELOADING", 46.0f, hex(0xFFFFFF, 0.9f));
    mask.setActive(false);
}

void furyButton(ui& u, GameObject& battle) {
    GameObject& button = u.element(battle, "furyBtn", {1.0f, 0.0f}, {210, 210}, {-135, 640});
    u.panel(button, hex(0x2B2340, 0.85f), 105.0f, hex(0xFFFFFF), 7.0f);
    // Fury's glow: a bright ring just outside the button that stays on the screen at its
    // widest and leaves the caption below it clear.
    GameObject& glow = u.element(button, "furyEffect", Vec2(0.5f), {236, 236});
    u.panel(glow, hex(0xFFB020, 0.22f), 118.0f, hex(0xFFE45C), 12.0f, {0, 0, 0, 0})
        .raycastTarget = false;
    loopForever(glow, engine::TweenAnimation::Kind::Scale, {1.08f, 1.08f, 1.0f}, 0.3f, true);
    glow.setActive(false);
    GameObject& bar = u.element(button, "furyBar", Vec2(0.5f), {178, 178});
    engine::Image& gauge = u.panel(bar, hex(0xFF6A1F), 89.0f, {}, 0.0f, {0, 0, 0, 0});
    gauge.fillMethod = engine::FillMethod::Radial;
    gauge.fillAmount = 0.0f;
    gauge.raycastTarget = false;
    loopForever(bar, engine::TweenAnimation::Kind::Scale, {1.12f, 1.12f, 1.0f}, 0.35f, false);
    GameObject& face = u.element(button, "face", Vec2(0.5f), {132, 132});
    u.panel(face, hex(0x3B2A55), 66.0f, {}, 0.0f, {0, 0, 0, 0}).raycastTarget = false;
    u.text(face, "icon", "\u26A1", 92.0f, hex(0xFFD23F)).outlineWidth = 2.0f;
    u.text(u.element(button, "caption", {0.5f, 0.0f}, {240, 60}, {0, -46}), "txt", "FURY", 46.0f);
    // The "full" hand: gold, thickly inked, so it stands out over the army.
    GameObject& hand = u.element(button, "hand", {0.0f, 1.0f}, {150, 150}, {-10, 40});
    engine::Label& pointer = u.text(hand, "txt", "\u261D", 130.0f, kGold);
    pointer.outlineWidth = 12.0f;
    pointer.shadowColor = hex(0x000000, 0.5f);
    loopForever(hand, engine::TweenAnimation::Kind::LocalMove, {-10, 10, 0}, 0.35f, true);
    hand.setActive(false);
    button.addComponent<engine::Button>();
}

// A gem: a turned square with a lighter facet.
void gem(ui& u, GameObject& parent, float size) {
    GameObject& o = u.element(parent, "gemIcon", {0.0f, 0.5f}, {size, size}, {size * 0.55f, 2});
    o.transform().setLocalEulerAngles({0, 0, 45});
    u.panel(o, hex(0x2E9BD6), size * 0.12f, hex(0xBFEFFF), 5.0f, hex(0x000000, 0.25f), {0, -5});
    GameObject& facet = u.element(o, "facet", Vec2(0.5f), {size * 0.42f, size * 0.42f}, {-8, 8});
    u.panel(facet, hex(0x8FE3FF), size * 0.06f, {}, 0.0f, {0, 0, 0, 0});
}

void counter(ui& u, GameObject& battle, const char* name, const char* number, Vec2 anchor,
             Vec2 offset, bool coins) {
    GameObject& group = u.element(battle, name, anchor, {300, 92}, offset, anchor);
    u.panel(group, hex(0x1E1A33, 0.55f), 46.0f, hex(0xFFFFFF, 0.25f), 4.0f, {0, 0, 0, 0});
    if (coins) u.coin(group, {0.0f, 0.5f}, 100.0f, {14, 2});
    else gem(u, group, 70.0f);
    GameObject& value = u.element(group, number, {1.0f, 0.5f}, {180, 80}, {-24, 0}, {1.0f, 0.5f});
    u.count(value, 58.0f, engine::TextAlign::Right, 5.0f).shrinkToFit = true;
    auto& pulse = value.addComponent<engine::TweenAnimation>();
    pulse.kind = engine::TweenAnimation::Kind::Scale;
    pulse.endValue = {1.25f, 1.25f, 1.0f};
    pulse.duration = 0.12f;
    pulse.loops = 2;
    pulse.loopType = engine::LoopType::Yoyo;
    pulse.autoPlay = false;
}

constexpr float kScratchSeconds = 0.9f;

// Three red claw marks across the screen's middle; the overlay hides itself after a moment.
void scratch(ui& u, GameObject& overlay) {
    GameObject& marks = u.element(overlay, "marks", Vec2(0.5f), {900, 900});
    for (int k = 0; k < 3; ++k) {
        GameObject& mark = u.element(marks, "mark" + std::to_string(k), Vec2(0.5f), {60, 820},
                                     {float(k - 1) * 150.0f, float(k - 1) * -30.0f});
        mark.transform().setLocalEulerAngles({0, 0, 18});
        u.panel(mark, hex(0xE0261A, 0.85f), 30.0f, hex(0x7A0E08, 0.9f), 8.0f, {0, 0, 0, 0})
            .raycastTarget = false;
    }
    overlay.addComponent<stgEffectCommonTimer>().moveTime = kScratchSeconds;
}

// A round pad under a thumb, with its symbol and, below, what it does.
GameObject& thumbButton(ui& u, GameObject& parent, const char* name, Vec2 anchor, Vec2 size,
                        Vec2 at, Color color) {
    GameObject& button = u.element(parent, name, anchor, size, at);
    u.panel(button, color, std::min(size.x, size.y) * 0.5f, hex(0xFFFFFF, 0.9f), 7.0f,
            hex(0x000000, 0.35f), {0, -10});
    return button;
}

// A spear drawn from panels: a turned shaft with a tip.
void spearIcon(ui& u, GameObject& button) {
    GameObject& icon = u.element(button, "icon", Vec2(0.5f), {150, 150}, {0, 6});
    icon.transform().setLocalEulerAngles({0, 0, -45});
    GameObject& shaft = u.element(icon, "shaft", Vec2(0.5f), {18, 130}, {0, -10});
    u.panel(shaft, hex(0xF3D9A4), 9.0f, kInk, 4.0f, {0, 0, 0, 0}).raycastTarget = false;
    GameObject& tip = u.element(icon, "tip", Vec2(0.5f), {70, 70}, {0, 58});
    u.text(tip, "txt", "\u25B2", 66.0f, hex(0xFFFFFF));
}

// A ring with four ticks round a dot; none of it takes touches.
void crosshair(ui& u, GameObject& dot, Color color) {
    u.panel(dot, color, 22.0f, kInk, 6.0f, {0, 0, 0, 0}).raycastTarget = false;
    GameObject& ring = u.element(dot, "ring", Vec2(0.5f), {150, 150});
    u.panel(ring, hex(0xFFFFFF, 0.0f), 75.0f, color, 8.0f, {0, 0, 0, 0}).raycastTarget = false;
    const Vec2 ticks[] = {{0, 92}, {0, -92}, {92, 0}, {-92, 0}};
    for (int i = 0; i < 4; ++i) {
        Vec2 size = i < 2 ? Vec2(12, 40) : Vec2(40, 12);
        GameObject& tick = u.element(dot, "tick" + std::to_string(i), Vec2(0.5f), size, ticks[i]);
        u.panel(tick, color, 6.0f, kInk, 3.0f, {0, 0, 0, 0}).raycastTarget = false;
    }
}

// The glyph over a run button: its own object (the battle start hides both together), which
// no touch stops at.
void runGlyph(ui& u, GameObject& parent, const char* name, const char* glyph, Vec2 at) {
    GameObject& o = u.element(parent, name, {0.0f, 0.0f}, {150, 120}, at);
    u.text(o, "txt", glyph, 96.0f, hex(0xFFFFFF));
}

}  // namespace

leaderControlParts dressLeaderControls(UIController& controller) {
    GameObject& controls = *controller.fightStateGrp;
    ui u{controls.scene()};
    leaderControlParts parts;
    const Color run = hex(0x3A6E4A, 0.88f);
    parts.runForward = &thumbButton(u, controls, "runForwardButton", {0.0f, 0.0f}, {200, 170},
                                    {150, 385}, run);
    runGlyph(u, controls, "runForwardButton2", "\u25B2", {150, 395});
    parts.runBack = &thumbButton(u, controls, "runBackButton", {0.0f, 0.0f}, {200, 170},
                                 {150, 175}, run);
    runGlyph(u, controls, "runBackButton2", "\u25BC", {150, 165});
    GameObject& caption = u.element(controls, "runCaption", {0.0f, 0.0f}, {240, 50}, {150, 40});
    u.text(caption, "txt", "RUN", 40.0f, hex(0xFFFFFF));
    parts.throwButton = &thumbButton(u, controls, "shotSpearButton", {1.0f, 0.0f}, {220, 220},
                                     kThrowAt, hex(0xB8432E, 0.92f));
    spearIcon(u, *parts.throwButton);
    GameObject& label = u.element(*parts.throwButton, "caption", {0.5f, 0.0f}, {260, 56}, {0, -58});
    u.text(label, "txt", "HOLD & THROW", 38.0f, hex(0xFFFFFF));
    // The aim pad: a wide, quiet area between the thumbs that a slide drags the marker over.
    GameObject& pad = u.element(controls, "joystick", {0.5f, 0.0f}, {420, 330}, {-30, 215});
    u.panel(pad, hex(0x1E1A33, 0.35f), 60.0f, hex(0xFFFFFF, 0.45f), 5.0f, {0, 0, 0, 0});
    crosshair(u, u.element(pad, "cross", Vec2(0.5f), {44, 44}, {0, 20}), hex(0xFFFFFF, 0.7f));
    GameObject& hint = u.element(pad, "caption", {0.5f, 0.0f}, {420, 50}, {0, 34});
    u.text(hint, "txt", "SLIDE TO AIM", 36.0f, hex(0xFFFFFF, 0.85f));
    parts.aimPad = &pad;
    controller.joystick = &pad;
    return parts;
}

// The marker: a dot that the aim colours (white, green on a body, red on a head) inside a
// ring with four ticks. None of it takes touches, so a tap on the marker still shoots.
void dressAimMarker(GameObject& marker) {
    ui u{marker.scene()};
    u.element(marker.transform().parent()->gameObject(), marker.name(), Vec2(0.5f), {30, 30},
              {0, 150});
    crosshair(u, marker, hex(0xFFFFFF));
}

void dressBattleInstruments(UIController& controller) {
    GameObject& battle = *controller.gamestateGrp;
    ui u{battle.scene()};
    timingMeter(u, battle);
    furyButton(u, battle);
    if (controller.scratchEffect) {
        u.filling(*controller.canvasGrp, controller.scratchEffect->name());
        scratch(u, *controller.scratchEffect);
    }
    counter(u, battle, "coinTxtGrp", "moneyNum", {0.0f, 1.0f}, {36, -250}, true);
    counter(u, battle, "diamondTxtGrp", "diamondNum", {1.0f, 1.0f}, {-36, -250}, false);
    // The charge fills a ring round the throw button.
    if (controller.powerIcon) {
        GameObject& icon = u.element(battle, controller.powerIcon->name(), {1.0f, 0.0f},
                                     {290, 290}, kThrowAt);
        engine::Image& fill = u.panel(icon, hex(0xFF0000), 145.0f, {}, 0.0f, {0, 0, 0, 0});
        fill.fillMethod = engine::FillMethod::Radial;
        fill.fillAmount = 0.0f;
        fill.raycastTarget = false;
    }
}

}  // namespace game
