#include "game/actors/heroController.h"

#include "game/core/gameSaveData.h"

namespace game {

void heroController::start() {
    resetHeroStatus();
}

void heroController::updateHeroStatus() {
    idleHeroGameManager* manager = idleHeroGameManager::Instance;
    if (!manager || !manager->gameStutasData) return;
    const idleHeroGameManager& m = *manager;
    const gameSaveStatus& levels = manager->gameStutasData->gameData;
    currShotSpeed = m.basePower;
    // 64 bits hold any product of two ints, so only the result needs bringing back.
    attrib.MaxLife = float(
        clampToInt(std::int64_t(m.heroBaseBlood) +
                   std::int64_t(m.heroBaseBloodUpdateAdd) * (std::int64_t(levels.bloodLevel) - 1)));
    attrib.currLife = attrib.MaxLife;
    attrib.MaxSpearNum =
        clampToInt(std::int64_t(m.heroBaseSpearNum) + std::int64_t(m.heroBaseSpearNumUpdateAdd) *
                                                          (std::int64_t(levels.spearNumLevel) - 1));
    attrib.currSpearNum = attrib.MaxSpearNum;
    attrib.runSpeed = m.heroBaseRunSpeed + m.heroBaseRunSpeed *
                                               float(std::int64_t(levels.runSpeedLevel) - 1) *
                                               m.heroBaseRunSpeedUpdatePercent;
    manager->currMaxPower =
        m.baseMaxPower *
        (m.basePowerUpdatePercent * float(std::int64_t(levels.spearPowerLevel) - 1) + 1.0f);
}

void heroController::resetHeroStatus() {
    updateHeroStatus();
    isRunbacking = false;
}

void heroController::heroRecovery() {
    resetHeroStatus();
}

}  // namespace game
