// The battle's instruments on the heads-up display: the timing meter at the bottom (a track
// with a red centre between two orange zones and a sweeping marker), its result labels, its
// instruction and reload cover; the fury button with its round gauge; the battle counters and
// the leader's charge icon.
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
        u.element(battle, "powerGrp", {0.5f, 0.0f}, {kTrackWidth + 60, 150}, {-110, 230}, {0.5f, 0.0f});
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
    GameObject& button = u.element(battle, "furyBtn", {1.0f, 0.0f}, {210, 210}, {-135, 330});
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

}  // namespace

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
    if (controller.powerIcon) {
        GameObject& icon = u.element(battle, controller.powerIcon->name(), {0.0f, 0.0f},
                                     {150, 150}, {150, 720});
        engine::Image& fill = u.panel(icon, hex(0xFF0000), 75.0f, {}, 0.0f, {0, 0, 0, 0});
        fill.fillMethod = engine::FillMethod::Radial;
        fill.fillAmount = 0.0f;
        fill.raycastTarget = false;
    }
}

}  // namespace game
