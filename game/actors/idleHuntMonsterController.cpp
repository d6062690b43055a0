#include "game/actors/idleHuntMonsterController.h"

#include "engine/core/game_object.h"
#include "engine/nav/nav_agent.h"

namespace game {

void idleHuntMonsterController::awake() {
    currentHealth = startHealth;
    oriScale = transform().localScale();
    navMeshAgent = gameObject().getComponent<engine::NavAgent>();
    if (navMeshAgent) oriSpeed = navMeshAgent->speed;
}

void idleHuntMonsterController::onEnable() {
    currentHealth = startHealth;
    struckBarrier_ = false;
}

void idleHuntMonsterController::onDisable() {
    transform().setLocalScale(oriScale);
    if (boosCrown) boosCrown->setActive(false);
    if (navMeshAgent) navMeshAgent->speed = oriSpeed;
    if (dizzyEffect) dizzyEffect->setActive(false);
    cancelInvoke();
    isBoss = false;
}

void idleHuntMonsterController::update() {
    // Until the barrier's bricks have colliders and the attack clip its event, standing at
    // the barrier line is the strike.
    if (struckBarrier_ || !navMeshAgent || !navMeshAgent->atDestination()) return;
    struckBarrier_ = true;
    attackHero();
}

void idleHuntMonsterController::startMoveToBarrior() {
    idleHeroGameManager* manager = idleHeroGameManager::Instance;
    if (!manager || !manager->mapCenter) return;
    engine::Vec3 line = manager->mapCenter->transform().position();
    currDestinationPos = {transform().position().x, line.y, line.z};
    if (navMeshAgent && gameObject().activeInHierarchy())
        navMeshAgent->setDestination(currDestinationPos);
}

void idleHuntMonsterController::attackHero() {
    if (currentHealth <= 0.0f) return;
    if (idleHeroGameManager* manager = idleHeroGameManager::Instance)
        manager->showLevelResult(false);
}

}  // namespace game
