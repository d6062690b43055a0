#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys a game may read, on builds with a keyboard.
enum class Key : uint8_t { Left, Right, Up, Down, A, D, Space, Escape, Enter };
inline constexpr int kKeyCount = 9;

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};       // pixels, (0, 0) at the bottom-left
    Vec2 deltaPosition{0.0f};  // pixels moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// Pointer state of one frame. The platform reports raw events between frames; newFrame turns
// them into phases, so every touch shows Began and Ended in a frame of its own.
class Input {
public:
    // Raw events from the platform.
    void touchDown(int fingerId, Vec2 position);
    void touchMove(int fingerId, Vec2 position);
    void touchUp(int fingerId, Vec2 position);
    // The system took the touch away (a gesture, an incoming call): it ends as Canceled.
    void touchCancel(int fingerId, Vec2 position);
    void mouseButton(bool down) { button_.report(down); }
    void mouseMove(Vec2 position) { pendingMouse_ = position; }
    void key(Key which, bool down) {
        keys_[int(which)].report(down);
        keysReported_ = true;
    }

    // Applies the events reported since the last frame.
    void newFrame();

    int touchCount() const { return int(touches_.size()); }
    const Touch& touch(int index) const { return touches_[size_t(index)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    // Mouse button 0: pressed this frame, held, released this frame.
    bool mouseButtonDown() const { return button_.down; }
    bool mouseButtonHeld() const { return button_.held; }
    bool mouseButtonUp() const { return button_.up; }
    Vec2 mousePosition() const { return mouse_; }
    // A key: pressed this frame, held, released this frame.
    bool keyDown(Key which) const { return keys_[int(which)].down; }
    bool keyHeld(Key which) const { return keys_[int(which)].held; }
    bool keyUp(Key which) const { return keys_[int(which)].up; }
    // Whether any key is held this frame (most frames none is, and readers can stop there).
    bool anyKeyHeld() const { return anyKeyHeld_; }
    void clear() { *this = Input{}; }

private:
    struct Event {
        enum Kind { Down, Move, Up, Cancel } kind = Down;
        int fingerId = 0;
        Vec2 position{0.0f};
    };
    Touch* findTouch(int fingerId);
    void newTouchFrame();
    void newKeyFrame();
    // A key's (or the mouse button's) frame state from its raw reports; a press and release between two frames shows
    // the release in the next frame, so no press goes unseen.
    struct KeyState {
        bool down = false, held = false, up = false;
        bool pendingDown = false, pendingPress = false, pendingRelease = false;
        void report(bool pressed);
        void newFrame();
    };
    KeyState keys_[kKeyCount];
    bool anyKeyHeld_ = false;
    bool keysReported_ = false;  // since the last frame
    bool keysStill_ = true;      // no key down, held or up this frame

    std::vector<Touch> touches_;
    std::vector<Event> pending_;
    std::vector<Event> laterScratch_;  // reused every frame, so input allocates nothing
    std::vector<int> changedScratch_;
    Vec2 mouse_{0.0f};
    Vec2 pendingMouse_{0.0f};
    KeyState button_;  // the mouse's, read like a key
};

}  // namespace engine
