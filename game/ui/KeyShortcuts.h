#pragma once
// The keyboard on the desktop and in the browser: Esc closes the panel on top (or pauses and
// resumes a battle), Enter presses FIGHT! or CONTINUE, Space taps the battlefield. Sits on the
// canvas.
#include "engine/core/component.h"

namespace game {

class KeyShortcuts : public engine::Component {
public:
    void update() override;

private:
    void escape();
    void enter();
    void space();
    // Clicks the button at `path` below the canvas when it is shown and usable.
    bool clickIfShown(const char* path);
};

}  // namespace game
