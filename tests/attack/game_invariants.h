#pragma once
// What must always hold in a running game and in any record the loader hands it; the random
// player, the soak and the fuzzers check these. Each answers empty when it holds.
#include <set>
#include <string>
#include <type_traits>

#include "engine/core/core.h"
#include "engine/pool/pool.h"
#include "game/actors/idleHuntHeroController.h"
#include "game/actors/idleHuntMonsterController.h"
#include "game/core/gameSaveData.h"
#include "game/core/idleHeroGameManager.h"

namespace attack {

inline constexpr int kMaxGroupLevel = 5;
inline constexpr int kMostPooled = 2000;  // instances of one template; far past any battle's need

// Whether `object` is still in play: not destroyed, not back in its pool.
inline bool inPlay(const engine::GameObject& object) {
    return !object.destroyed() && object.activeInHierarchy();
}

template <class List>
std::string retiredIn(const List& list, const char* name) {
    for (const auto* entry : list) {
        if (!entry) return std::string(name) + " holds a null entry";
        const engine::GameObject& object = [&]() -> const engine::GameObject& {
            if constexpr (std::is_same_v<std::decay_t<decltype(*entry)>, engine::GameObject>)
                return *entry;
            else
                return entry->gameObject();
        }();
        if (!inPlay(object)) return std::string(name) + " holds retired '" + object.name() + "'";
    }
    return "";
}

// Each area at most one group, on an unlocked area, of a level in range.
inline std::string boardProblem(const game::gameSaveStatus& data) {
    std::set<int> areas;
    for (const game::heroAreaAttribute& group : data.heroAreaList) {
        if (!areas.insert(group.areaID).second)
            return "area " + std::to_string(group.areaID) + " holds two groups";
        if (group.areaID < 0 || group.areaID >= data.unlockedAreaNum)
            return "a group stands on locked area " + std::to_string(group.areaID);
        if (group.heroAreaLevel < 1 || group.heroAreaLevel > kMaxGroupLevel)
            return "a group has level " + std::to_string(group.heroAreaLevel);
    }
    return "";
}

// Coins never negative, every whole number in its saved range.
inline std::string numbersProblem(const game::gameSaveStatus& data) {
    if (data.gameMoney < 0) return "coins are negative: " + std::to_string(data.gameMoney);
    for (const game::savedRange& range : game::gameSaveStatus::savedRanges()) {
        const int value = data.*range.member;
        if (value < range.min || value > range.max)
            return std::string(range.name) + " is out of range: " + std::to_string(value);
    }
    return "";
}

// The hunters the board's groups show, one per level, are the hunters of currHeroList.
inline std::string huntersProblem(const game::idleHeroGameManager& m) {
    int onBoard = 0;
    for (const game::heroAreaAttribute& group : m.gameStutasData->gameData.heroAreaList)
        onBoard += group.heroAreaLevel;
    if (int(m.currHeroList.size()) == onBoard) return "";
    return "currHeroList holds " + std::to_string(m.currHeroList.size()) + " hunters, the board " +
           std::to_string(onBoard);
}

inline std::string poolsProblem(engine::Scene& scene) {
    engine::Pool* pool = scene.findSystem<engine::Pool>();
    if (!pool) return "";
    for (const engine::Template* kind : pool->templates())
        if (pool->instanceCount(*kind) > kMostPooled)
            return "pool '" + kind->name + "' grew to " + std::to_string(pool->instanceCount(*kind));
    return "";
}

// What must hold after every frame; empty when it does.
inline std::string invariantProblem(engine::Scene& scene) {
    const game::idleHeroGameManager* m = game::idleHeroGameManager::Instance;
    if (!m || !m->gameStutasData) return "the game has no manager or record";
    const game::gameSaveStatus& data = m->gameStutasData->gameData;
    for (const std::string& problem :
         {boardProblem(data), numbersProblem(data), huntersProblem(*m),
          retiredIn(m->currHeroList, "currHeroList"), retiredIn(m->currMonsterList, "currMonsterList"),
          retiredIn(m->spearList, "spearList"), poolsProblem(scene)})
        if (!problem.empty()) return problem;
    return "";
}

}  // namespace attack
