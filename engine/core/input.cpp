#include "engine/core/input.h"

#include <algorithm>

namespace engine {

void Input::touchDown(int fingerId, Vec2 position) { pending_.push_back({Event::Down, fingerId, position}); }
void Input::touchMove(int fingerId, Vec2 position) { pending_.push_back({Event::Move, fingerId, position}); }
void Input::touchUp(int fingerId, Vec2 position) { pending_.push_back({Event::Up, fingerId, position}); }
void Input::touchCancel(int fingerId, Vec2 position) {
    pending_.push_back({Event::Cancel, fingerId, position});
}

Touch* Input::findTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::newFrame() {
    // Most frames nothing was touched or pressed: then there is nothing to turn into phases.
    if (!pending_.empty() || !touches_.empty()) newTouchFrame();
    if (keysReported_ || !keysStill_) newKeyFrame();

    mouse_ = pendingMouse_;
    button_.newFrame();
}

void Input::newTouchFrame() {
    // Touches that ended last frame are gone; the rest are stationary until an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
    // An event for a touch that already changed phase this frame waits for the next frame,
    // so a quick tap still shows Began and Ended separately.
    std::vector<Event>& later = laterScratch_;
    std::vector<int>& changed = changedScratch_;
    later.clear();
    changed.clear();
    for (const Event& e : pending_) {
        bool busy = std::find(changed.begin(), changed.end(), e.fingerId) != changed.end();
        Touch* t = findTouch(e.fingerId);
        if (busy && (e.kind != Event::Move || (t && t->phase == TouchPhase::Began))) {
            later.push_back(e);
            continue;
        }
        if (e.kind == Event::Down) {
            if (t) continue;
            touches_.push_back({e.fingerId, e.position, Vec2(0.0f), TouchPhase::Began});
        } else if (!t) {
            continue;
        } else if (e.kind == Event::Move) {
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = TouchPhase::Moved;
        } else {
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = e.kind == Event::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        }
        changed.push_back(e.fingerId);
    }
    pending_.swap(later);  // swapped, not moved: both keep their room for the next frame
}

void Input::newKeyFrame() {
    keysReported_ = false;
    anyKeyHeld_ = false;
    keysStill_ = true;
    for (KeyState& k : keys_) {
        k.newFrame();
        anyKeyHeld_ = anyKeyHeld_ || k.held;
        keysStill_ = keysStill_ && !k.down && !k.held && !k.up;
    }
}

void Input::KeyState::report(bool pressed) {
    if (pressed && !pendingDown) pendingPress = true;
    if (!pressed && pendingDown) pendingRelease = true;
    pendingDown = pressed;
}

void Input::KeyState::newFrame() {
    down = pendingPress;
    if (pendingPress && pendingRelease) {
        up = false;
        held = true;
    } else {
        up = pendingRelease;
        pendingRelease = false;
        held = pendingDown;
    }
    pendingPress = false;
}

}  // namespace engine
