#include "app/common/frame.h"

#include "engine/audio/audio.h"
#include "engine/backends/platform.h"
#include "engine/driver/driver.h"

namespace app {

void runFrame(game::gameSession& session, frameMode mode) {
    engine::Scene& scene = session.scene();
    const bool playing = mode == frameMode::Play;
    // A script's taps are already queued in the input; a player's come from the window.
    engine::pollPlatformEvents(playing ? &scene : nullptr);
    float delta = engine::Driver::frameDelta;
    if (playing) {
        glm::ivec2 window = engine::framebufferSize();
        if (window.x > 0 && window.y > 0) scene.screen() = {window.x, window.y};
        delta = scene.time().realDeltaAt(engine::platformTime());
    }
    session.tickFrame(delta);
    engine::stepAudio(scene);
    engine::drawFrame(scene, {scene.screen().width, scene.screen().height});
    engine::presentFrame(playing);
}

}  // namespace app
