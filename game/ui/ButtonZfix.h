#pragma once
// A pulsing button: its object grows to `scale` times its starting size and shrinks back,
// over and over, by `speed` of the size a second, on its own clock.
#include "engine/core/component.h"

namespace game {

class ButtonZfix : public engine::Component {
public:
    void start() override;
    void update() override;

    float scale = 0.0f;  // largest size, times the starting size; 0: 1.2
    float speed = 0.0f;  // change of the scale factor a second; 0: 0.3

private:
    float sc = 1.0f;       // current scale factor
    float startSc = 1.0f;  // horizontal local scale when the component started
    int step = 1;          // 1 while shrinking, 0 while growing
};

}  // namespace game
