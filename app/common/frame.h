#pragma once
// The one frame of every loop: the desktop window, the browser's animation frame and the
// scripted runs, in a window or headless. In order: platform events become input, the game
// steps, sound, then drawing and present (no-ops on the headless platform).
#include "game/scene/gameSession.h"

namespace app {

enum class frameMode {
    Play,    // real time; the window's events and size
    Script,  // the driver's fixed delta at the script's screen size; the window's pointer stays out
};

void runFrame(game::gameSession& session, frameMode mode);

}  // namespace app
