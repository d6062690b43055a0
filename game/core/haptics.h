#pragma once
// The short pulses the phone gives at the game's big moments (a merge, a buy, a Perfect, a
// win, a boss's arrival); silent while vibration is off in the settings.
namespace engine {
class Scene;
}

namespace game {

// One short pulse, unless the player has turned vibration off.
void pulsePhone(engine::Scene& scene);

}  // namespace game
