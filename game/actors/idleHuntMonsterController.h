#pragma once
// One hunted animal of a wave. It runs along its own lane at the barrier on a navigation
// agent, attacks when it touches a wall brick (its strike loses the battle), can be stunned,
// takes the spears' damage, and on death bursts into coins, tells the manager and goes back
// to the pool a few seconds later.
#include <vector>

#include "engine/behavior/damageable_target.h"
#include "engine/core/math.h"
#include "engine/render/render.h"
#include "engine/schedule/behaviour.h"
#include "game/core/gameTypes.h"

namespace engine {
class Animator;
class GameObject;
class NavAgent;
class Rigidbody;
class Transform;
class WorldBar;
}  // namespace engine

namespace game {

class idleHuntMonsterController : public engine::Behaviour, public engine::DamageableTarget {
public:
    idleHuntMonsterController();

    // Sends the agent along the animal's lane to the barrier line.
    void startMoveToBarrior();
    // A spear's hit; `amount` is applied unchanged, and fills the fury gauge outside fury.
    void Damage(float amount) override;
    // Alive while it has health.
    bool IsAlive() const override { return currentHealth > 0.0f; }

    // For the animation events and the scene.
    // The strike: the scratch and the lost battle, unless the animal is dead.
    void attackHero();
    void findAtkHero();
    void dizzyStart();
    void walkStart();
    void wolfSpecialDeathBugFix();
    void damageEffectIntervalEnd();
    void ResetHealth();
    // Steps reached by delayed calls.
    void runStart();
    void runstop();
    void attackStart();
    void dizzyEnd();
    void dead();
    void deadOut();
    // A floating damage number above the animal ("critical" when isHead > 1).
    void spawnTxtEffect(float num, float isHead);

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;

    ENEMY_TYPE enemyType = ENEMY_TYPE::BOAR;
    float startHealth = 1000000.0f;
    float kindHealth = 1000000.0f;  // the kind's health, which a level's scale multiplies
    engine::Animator* animator = nullptr;
    float baseDizzyTime = 0.0f;  // seconds
    bool isDizzy = false;        // stunned once in this instance's life
    bool isDamaged = false;
    bool isBoss = false;
    float currentHealth = 0.0f;
    std::vector<engine::Rigidbody*> bodyParts;
    std::vector<engine::Transform*> bodyHitPosList;  // the parts hunters aim at
    engine::NavAgent* navMeshAgent = nullptr;
    engine::GameObject* boosCrown = nullptr;
    engine::GameObject* dizzyEffect = nullptr;
    engine::WorldBar* healthBar = nullptr;  // the bar over the animal
    engine::Vec3 oriScale{1.0f};
    float oriSpeed = 0.0f;
    float oriAccelration = 0.0f;
    engine::MeshRenderer* _renderer = nullptr;  // the body
    engine::Vec3 currDestinationPos{0.0f};
    engine::Vec3 oriBurnPos{0.0f};

private:
    void setBools(bool running, bool walking, bool attacking, bool isDead);
    void setBar(float fill);
    void stopAgent();

    engine::PropertyBlock _propBlock;
    engine::PropertyBlock _Ori_propBlock;
    // Hits that land close together show as one number, so a full army's volley stays
    // readable: the damage held since the last number, and when that number went up.
    float heldDamage_ = 0.0f;
    bool heldCritical_ = false;
    float lastNumberTime_ = -1.0f;  // seconds of game time; below 0: none yet
    int numbersShown_ = 0;          // in this life; places each number apart from the last
};

}  // namespace game
