/*
 * Turns the bot's actions into touches on the scene's input, all with finger 0, and runs a frame
 * after each change of touch so the game reacts before the next one. A press first resolves its
 * path to a point and then taps it. The lookups leave game time where it is.
 */
#include "tools/balance/botHands.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/driver/driver.h"
#include "game/scene/scenePaths.h"

namespace balance {

void botHands::frame() {
    session_.tickFrame();
    engine::stepAudio(session_.scene());
}

void botHands::wait(float seconds) {
    // Rounds to the nearest frame, so a wait under half a frame runs none.
    long frames = std::lround(seconds / engine::Driver::frameDelta);
    for (long i = 0; i < frames; ++i) frame();
}

void botHands::tap(engine::Vec2 point) {
    session_.scene().input().touchDown(0, point);
    frame();
    session_.scene().input().touchUp(0, point);
    frame();
}

void botHands::drag(engine::Vec2 from, engine::Vec2 to, float seconds) {
    engine::Input& input = session_.scene().input();
    // At least one step, so the division below never meets zero and the touch reaches `to` before
    // it lifts.
    long steps = std::max(1L, std::lround(seconds / engine::Driver::frameDelta));
    input.touchDown(0, from);
    frame();
    for (long i = 1; i <= steps; ++i) {
        input.touchMove(0, glm::mix(from, to, float(i) / float(steps)));
        frame();
    }
    input.touchUp(0, to);
    frame();
}

bool botHands::press(const std::string& path) {
    engine::DriverHooks::PressPoint target = game::pressPath(path);
    if (!target.point) return false;
    tap(*target.point);
    return true;
}

bool botHands::shown(const std::string& path) const {
    engine::GameObject* object = game::findByPath(path);
    return object && object->activeInHierarchy();
}

bool botHands::areaPoint(int area, engine::Vec2& point) const {
    nlohmann::json answer =
        game::queryPath("sceneGrp/BaseTribeGrp/mergeArea/area" + std::to_string(area));
    // Indexing a missing key adds a null here, so that case also returns false and leaves `point`
    // untouched.
    const nlohmann::json& screen = answer["screen"];
    if (!screen.is_array()) return false;
    point = {screen[0].get<float>(), screen[1].get<float>()};
    return true;
}

double botHands::time() const { return session_.scene().time().time(); }

}  // namespace balance
