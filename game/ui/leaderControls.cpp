/*
 * Gathers touches, the mouse and keys each frame into numbered fingers, each of which grabs a
 * control and later lets go of it. holds_ records which finger has which control and holders_
 * counts the fingers on each, so press acts on the first to arrive and release on the last to
 * leave. Runs start and stop through the game manager, while the throw button charges through its
 * uiController and throws on release. The pad has no action of its own on a press: it turns later
 * moves into marker moves.
 */
#include "game/ui/leaderControls.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/actors/aimPointController.h"
#include "game/core/idleHeroGameManager.h"
#include "game/ui/UIController.h"

namespace game {
namespace {

constexpr float kPressedScale = 0.92f;  // a held control shrinks a little under the thumb

engine::Vec2 screenOf(const engine::Scene& scene) {
    return {float(scene.screen().width), float(scene.screen().height)};
}

// A missing or hidden control is never hit, so controlAt goes on to the next one.
bool isOver(const engine::GameObject* control, engine::Vec2 point, engine::Vec2 screen) {
    return control && control->activeInHierarchy() &&
           engine::placeUi(*control, screen).contains(point);
}

}  // namespace

void leaderControls::onEnable() {
    if (aim) aim->gameObject().setActive(true);
    // Otherwise the first mouse step would be measured from a stale position and could count as a
    // move.
    lastMouse_ = scene().input().mousePosition();
}

// Hidden mid-press (the battle ended): runs stop and a charge is dropped, not thrown.
void leaderControls::onDisable() {
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    // Cleared together with the counts below, so a finger lifted later finds no hold and cannot
    // release a control twice.
    for (hold& h : holds_) h = {};
    keyHolds_ = 0;
    for (int what = back; what < controlCount; ++what) {
        if (holders_[size_t(what)] == 0) continue;
        holders_[size_t(what)] = 0;
        showPressed(control(what), false);
        if (!m) continue;
        if (what == back) m->heroRunbackStop();
        if (what == forward) m->heroRunforwardStop();
        if (what == throwing) m->uiController->stopRaisePower();
    }
    if (aim) aim->gameObject().setActive(false);
}

void leaderControls::update() {
    touches();
    // With a touch down the mouse is ignored, so a touch that also drives the mouse is not counted
    // twice.
    if (scene().input().touchCount() == 0) mouse();
    keys();
}

void leaderControls::touches() {
    for (const engine::Touch& t : scene().input().touches())
        pointer(t.fingerId, t.position, t.deltaPosition, t.phase);
}

void leaderControls::mouse() {
    const engine::Input& input = scene().input();
    engine::Vec2 at = input.mousePosition();
    engine::Vec2 moved = at - lastMouse_;
    lastMouse_ = at;
    // Began goes first, so if the button also reads as held in this frame, the move already finds
    // its hold.
    if (input.mouseButtonDown()) pointer(kMouseFinger, at, moved, engine::TouchPhase::Began);
    if (input.mouseButtonHeld()) pointer(kMouseFinger, at, moved, engine::TouchPhase::Moved);
    if (input.mouseButtonUp()) pointer(kMouseFinger, at, moved, engine::TouchPhase::Ended);
    // A mouse over the field aims where it points; over the interface it leaves the marker.
    // The interface is asked last: walking it is dear, and a still mouse needs no answer.
    if (aim && (moved.x != 0.0f || moved.y != 0.0f) && !input.mouseButtonHeld() &&
        !idleHeroGameManager::Instance->uiController->isOverInterface(at))
        aim->moveMarkerTo(at);
}

void leaderControls::pointer(int finger, engine::Vec2 point, engine::Vec2 delta,
                             engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began:
            if (control what = controlAt(point); what != none) grab(finger, what);
            break;
        case engine::TouchPhase::Moved:
            // Only the hold is checked, not the position, so a drag goes on after the finger
            // slides off the pad. With a padGain of 1.8, a slide of 10 pixels moves the marker 18.
            for (const hold& h : holds_)
                if (h.finger == finger && h.what == pad && aim)
                    aim->moveMarkerTo(aim->markerPosition() + delta * padGain);
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            letGo(finger);
            break;
        default:
            break;
    }
}

void leaderControls::keys() {
    // Most frames no key is down and none holds a control: nothing to grab or let go.
    if (!scene().input().anyKeyHeld() && keyHolds_ == 0) return;
    // Each pair has its own finger number, so Left and Down together make two holds on back, and
    // the run stops only when both are up.
    key(engine::Key::Left, engine::Key::A, back, kKeyFinger);
    key(engine::Key::Down, engine::Key::Down, back, kKeyFinger - 1);
    key(engine::Key::Right, engine::Key::D, forward, kKeyFinger - 2);
    key(engine::Key::Up, engine::Key::Up, forward, kKeyFinger - 3);
    key(engine::Key::Space, engine::Key::Space, throwing, kKeyFinger - 4);
}

// Two keys that do the same hold it as one, from the first press to the last release.
void leaderControls::key(engine::Key a, engine::Key b, control what, int finger) {
    const engine::Input& input = scene().input();
    bool held = input.keyHeld(a) || input.keyHeld(b);
    bool holding = false;
    // Free entries carry finger 0 and key fingers are -100 or lower, so a free entry never looks
    // like a held key.
    for (const hold& h : holds_) holding = holding || h.finger == finger;
    if (held && !holding) grab(finger, what);
    if (!held && holding) letGo(finger);
}

leaderControls::control leaderControls::controlAt(engine::Vec2 point) const {
    engine::Vec2 screen = screenOf(scene());
    // Where controls overlap the earlier one wins, so the pad may lie beneath the buttons.
    for (control what : {throwing, back, forward, pad})
        if (isOver(object(what), point, screen)) return what;
    return none;
}

void leaderControls::grab(int finger, control what) {
    // Takes the first free entry; when all are in use the press is dropped and nothing is counted.
    for (hold& h : holds_) {
        if (h.what != none) continue;
        h = {finger, what};
        // This count keeps keys() running once after the last key rises, when no key reads as held
        // but its hold must still be let go.
        if (isKey(finger)) ++keyHolds_;
        press(what);
        return;
    }
}

void leaderControls::letGo(int finger) {
    for (hold& h : holds_) {
        // Finger 0 can also be a real touch, so what, not the finger number, tells a free entry.
        if (h.what == none || h.finger != finger) continue;
        control what = h.what;
        h = {};
        if (isKey(finger)) --keyHolds_;
        release(what);
    }
}

void leaderControls::press(control what) {
    // A second finger on the same control takes the count from 1 to 2 and returns, so the run or
    // charge is not started again.
    if (holders_[what]++ > 0) return;
    idleHeroGameManager& m = *idleHeroGameManager::Instance;
    showPressed(what, true);
    if (what == back) m.heroRunbackStart();
    if (what == forward) m.heroRunforwardStart();
    if (what == throwing) m.uiController->startRaisePower();
}

void leaderControls::release(control what) {
    // With two holders the first release goes from 2 to 1 and returns; the second reaches 0 and
    // stops the action. The zero test keeps the count from going negative.
    if (holders_[what] == 0 || --holders_[what] > 0) return;
    idleHeroGameManager& m = *idleHeroGameManager::Instance;
    showPressed(what, false);
    if (what == back) m.heroRunbackStop();
    if (what == forward) m.heroRunforwardStop();
    // The charge is stopped before the throw, and only here does letting go throw a spear.
    if (what == throwing) {
        m.uiController->stopRaisePower();
        m.heroShotSpear();
    }
}

void leaderControls::showPressed(control what, bool pressed) {
    if (engine::GameObject* o = object(what))
        o->transform().setLocalScale(engine::Vec3(pressed ? kPressedScale : 1.0f));
}

engine::GameObject* leaderControls::object(control what) const {
    switch (what) {
        case back: return runBack;
        case forward: return runForward;
        case throwing: return throwButton;
        case pad: return aimPad;
        default: return nullptr;
    }
}

}  // namespace game
