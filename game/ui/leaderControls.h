#pragma once
// The leader's controls on the battle display, for thumbs: the run buttons and the throw
// button are held (a press starts, a release ends), and the aim pad is a drag that moves the
// aim marker by how far the finger slides. Every finger holds a control of its own, so one
// thumb can run while the other aims or charges. On builds with a keyboard the arrows or A/D
// run, the space bar charges and throws, and a mouse over the field moves the marker to it.
// It lives on the controls' group, so it acts only while the battle display shows; hidden,
// it lets go of everything it held.
#include <array>
#include <cstdint>

#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/schedule/behaviour.h"

namespace engine {
class GameObject;
}

namespace game {

class aimPointController;

class leaderControls : public engine::Behaviour {
public:
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // The controls under the group, and the marker the pad moves.
    engine::GameObject* runBack = nullptr;
    engine::GameObject* runForward = nullptr;
    engine::GameObject* throwButton = nullptr;
    engine::GameObject* aimPad = nullptr;
    aimPointController* aim = nullptr;
    float padGain = 1.8f;  // marker pixels per pixel the finger slides on the pad

private:
    enum control : uint8_t { none, back, forward, throwing, pad, controlCount };
    // A finger (or the mouse, or a key) holding a control.
    struct hold {
        int finger = 0;
        control what = none;
    };
    static constexpr int kMouseFinger = -1;
    static constexpr int kKeyFinger = -100;  // keys hold as fingers of their own, one per key
    static bool isKey(int finger) { return finger <= kKeyFinger; }

    void pointer(int finger, engine::Vec2 point, engine::Vec2 delta, engine::TouchPhase phase);
    void touches();
    void mouse();
    void keys();
    void key(engine::Key a, engine::Key b, control what, int finger);
    control controlAt(engine::Vec2 point) const;
    void grab(int finger, control what);
    void letGo(int finger);
    void press(control what);
    void release(control what);
    void showPressed(control what, bool pressed);
    engine::GameObject* object(control what) const;

    std::array<hold, 10> holds_{};
    std::array<int, controlCount> holders_{};
    int keyHolds_ = 0;  // of holds_, those a key holds
    engine::Vec2 lastMouse_{0.0f};
};

}  // namespace game
