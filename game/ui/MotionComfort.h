#pragma once
// Less motion for a player who asked the system for it: the interface's looping pulses,
// bobs and wobbles are toned down to a gentle breath, and shakes to a small tremble. Sits on
// the canvas and looks once, when the game starts.
#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace game {

class MotionComfort : public engine::Component {
public:
    float keep = 0.25f;  // of each pulse's and shake's size

    // Tones down every animation at or below `root`.
    void toneDown(engine::GameObject& root) const;
    void start() override;
};

}  // namespace game
