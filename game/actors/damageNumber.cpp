/*
 * Formats a damage value with grouped digits and puts it into a pooled text effect spawned at the
 * hit.
 */
#include "game/actors/damageNumber.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/pool/pool.h"
#include "engine/render/render.h"
#include "game/core/idleHeroGameManager.h"

namespace game {

// Built forward, digit by digit; a value with no point (inf, nan) is shown whole.
std::string groupedTwoDecimals(float value) {
    // The largest float prints 39 digits before the point; with sign, point, two decimals and
    // terminator that is 44 characters, so 64 hold any value.
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", double(value));
    std::string_view all = digits;
    size_t point = std::min(all.find('.'), all.size());
    size_t first = all.front() == '-' ? 1 : 0;
    std::string text(all.substr(0, first));
    for (size_t i = first; i < point; ++i) {
        text += all[i];
        // Counts the digits still to come before the point. In 1234.50 three remain after the 1,
        // so a comma follows it; after the 4 none remain, and no comma lands before the point.
        size_t left = point - i - 1;
        if (left > 0 && left % 3 == 0) text += ',';
    }
    text += all.substr(point);
    return text;
}

void spawnDamageNumber(engine::Scene& scene, engine::Vec3 at, float num, float isHead) {
    const idleHeroGameManager& m = *idleHeroGameManager::Instance;
    const engine::Template* effect =
        isHead > 1.0f ? m.monsterDmgCriticalTxtEffect : m.monsterDmgNormalTxtEffect;
    if (!effect) return;
    engine::GameObject& number = scene.system<engine::Pool>().spawn(*effect, at, effect->rotation);
    if (auto* label = number.getComponentInChildren<engine::WorldLabel>())
        label->text = groupedTwoDecimals(num);
}

}  // namespace game
