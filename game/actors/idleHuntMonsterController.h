#pragma once
// One hunted animal of a wave: it runs along its own lane from its spawn point to the
// barrier line and strikes there. Wounds and death come with the spears.
#include "engine/schedule/behaviour.h"
#include "engine/core/math.h"
#include "game/core/idleHeroGameManager.h"

namespace engine {
class GameObject;
class NavAgent;
}  // namespace engine

namespace game {

class idleHuntMonsterController : public engine::Behaviour {
public:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Sends the agent along the animal's lane to the barrier line.
    void startMoveToBarrior();
    // The strike at the barrier: the battle is lost unless the animal is dead.
    void attackHero();
    // Alive while it has health.
    bool IsAlive() const { return currentHealth > 0.0f; }

    ENEMY_TYPE enemyType = ENEMY_TYPE::BOAR;
    float startHealth = 1000000.0f;
    float baseDizzyTime = 0.0f;  // seconds
    bool isBoss = false;
    float currentHealth = 0.0f;
    engine::NavAgent* navMeshAgent = nullptr;
    engine::GameObject* boosCrown = nullptr;
    engine::GameObject* dizzyEffect = nullptr;
    engine::Vec3 oriScale{1.0f};
    float oriSpeed = 0.0f;
    engine::Vec3 currDestinationPos{0.0f};
    engine::Vec3 oriBurnPos{0.0f};

private:
    bool struckBarrier_ = false;  // one strike per life
};

}  // namespace game
