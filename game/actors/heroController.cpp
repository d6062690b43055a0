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
    attrib.MaxLife = float(m.heroBaseBlood + m.heroBaseBloodUpdateAdd * (levels.bloodLevel - 1));
    attrib.currLife = attrib.MaxLife;
    attrib.MaxSpearNum =
        m.heroBaseSpearNum + m.heroBaseSpearNumUpdateAdd * (levels.spearNumLevel - 1);
    attrib.currSpearNum = attrib.MaxSpearNum;
    attrib.runSpeed = m.heroBaseRunSpeed + m.heroBaseRunSpeed * float(levels.runSpeedLevel - 1) *
                                               m.heroBaseRunSpeedUpdatePercent;
    manager->currMaxPower =
        m.baseMaxPower * (m.basePowerUpdatePercent * float(levels.spearPowerLevel - 1) + 1.0f);
}

void heroController::resetHeroStatus() {
    updateHeroStatus();
    isRunbacking = false;
}

void heroController::heroRecovery() {
    resetHeroStatus();
}

}  // namespace game
