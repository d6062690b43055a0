#pragma once
// The floating number an animal shows for a hit, shared by both kinds of animal.
#include <string>

#include "engine/core/math.h"

namespace engine {
class Scene;
struct Template;
}  // namespace engine

namespace game {

// "{0:N2}": two decimals with digit grouping (1,234.50).
std::string groupedTwoDecimals(float value);
// A damage number `num` at `at`: the critical look when `isHead` > 1, else the normal one
// (the manager's templates; nothing when it has none).
void spawnDamageNumber(engine::Scene& scene, engine::Vec3 at, float num, float isHead);

}  // namespace game
