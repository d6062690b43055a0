#include "game/ui/ButtonZfix.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace game {

void ButtonZfix::start() {
    sc = startSc = transform().localScale().x;
    if (speed == 0.0f) speed = 0.3f;
    if (scale == 0.0f) scale = 1.2f;
    step = 1;
}

// The first frame shrinks one step below the start size before the growing begins.
void ButtonZfix::update() {
    float d = scene().time().deltaTime() * speed;
    if (step == 0) {
        sc += d;
        transform().setLocalScale({sc, sc, 1.0f});
        if (sc > startSc * scale) step = 1;
    } else {
        sc -= d;
        transform().setLocalScale({sc, sc, 1.0f});
        if (sc < startSc) step = 0;
    }
}

}  // namespace game
