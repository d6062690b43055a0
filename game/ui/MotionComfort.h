#pragma once
// Less motion for a player who asks for it, in the settings or through the system: the
// interface's looping pulses, bobs and wobbles are toned down to a gentle breath, and shakes
// to a small tremble; turned off, they come back as they were. Sits on the canvas.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
class TextAnimation;
class Toggle;
class TweenAnimation;
}  // namespace engine

namespace game {

class ButtonZfix;

class MotionComfort : public engine::Component {
public:
    float keep = 0.25f;                // of each pulse's and shake's size
    engine::Toggle* toggle = nullptr;  // the settings' switch, on while motion is reduced

    bool isReduced() const { return reduced_; }
    // Tones the canvas's animations down (true) or back to what they were (false), and keeps
    // the choice in the save record.
    void setReduced(bool reduce);
    // Sets the settings' switch to the choice.
    void refreshToggle();
    // The first frame: the save record is read by then.
    void update() override;

private:
    void toneDown(engine::GameObject& root);
    void restore();

    struct tweenWas {
        engine::TweenAnimation* tween;
        engine::Vec3 endValue;
    };
    struct textWas {
        engine::TextAnimation* text;
        float pulseScale, wobbleDegrees;
    };
    struct pulseWas {
        ButtonZfix* pulse;
        float scale;
    };
    std::vector<tweenWas> tweens_;
    std::vector<textWas> texts_;
    std::vector<pulseWas> pulses_;
    bool reduced_ = false;
    bool checked_ = false;
};

}  // namespace game
