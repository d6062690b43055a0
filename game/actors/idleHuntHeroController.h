#pragma once
// One hunter of the army on the merge board. In battle it throws at the animal its area was
// given, once per assignment, with a spear or an arrow by its kind; it can be hurt, die, cheer
// at a victory and glow red while dragged where it cannot be put.
#include "engine/behavior/attack_agent.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/render.h"
#include "engine/schedule/behaviour.h"
#include "game/core/gameTypes.h"

namespace engine {
class Animator;
class GameObject;
class NavAgent;
class Transform;
struct Template;
}  // namespace engine

namespace game {

class idleHuntHeroController : public engine::Behaviour, public engine::AttackAgent {
public:
    idleHuntHeroController();

    // The attack-agent operations the behaviour tree calls.
    float AttackDistance() const override { return attackDistance; }
    float AttackAngle() const override { return attackAngle; }
    bool CanAttack() const override;
    // Starts a throw after a random pause of up to half a second; the target is not used.
    void Attack(engine::Vec3 target) override;

    // Throws at the assigned animal when one is set and the hunter is free; every frame.
    bool TryAttack();
    void shotSpear();
    // The throw's release: spawns the projectile and launches it at the target animal.
    void startShotSpear();
    // The throw's end: weapon back in hand, target cleared.
    void finishShot();
    void showSpear();
    void victoryStart();
    void victoryStop();
    void runStart();
    void runStop();
    void Damage(float amount);
    void deadStart();
    void deadOut();
    // Home place, with the navigation agent off.
    void stopNavFunc();
    // The red tint while dragged where the group cannot be put.
    void showNoPutEffect();
    void finishNoPutEffect();

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    heroAttrib attrib;  // type picks the weapon and the attack-table row; MaxLife, currLife
    engine::GameObject* bullet = nullptr;
    float attackDistance = 0.0f;      // metres
    float repeatAttackDelay = 0.5f;   // seconds between two attack starts at least
    float attackAngle = 0.0f;         // degrees
    float lastAttackTime = -0.5f;     // game time of the last attack start
    engine::Vec3 hitPointPos{0.0f};
    const engine::Template* spearPrefab = nullptr;
    const engine::Template* arrowPrefab = nullptr;
    const engine::Template* rabbitSpearPrefab = nullptr;
    engine::Handle<engine::Transform> currSpear;  // back in the pool, it is none
    engine::Animator* heroAnimatior = nullptr;
    engine::Transform* shotPos = nullptr;
    engine::GameObject* handSpear = nullptr;
    float currShotSpeed = 0.0f;  // metres per second
    int heroLevel = 1;
    engine::GameObject* shieldBack = nullptr;
    engine::GameObject* shieldHand = nullptr;
    engine::Vec3 oriLocalPostion{0.0f};  // home place in its area, local coordinates
    engine::ObjectHandle currHeroAtkMonster;  // an animal back in the pool is none
    int belongedToAreaID = 0;
    bool isHeroStartShot = false;
    engine::MeshRenderer* _renderer = nullptr;  // the body the red tint goes on

private:
    void setBools(bool attackThrow, bool forwardRun, bool victory);
    void restShields();
    // The attack-table row of this hunter, or none when the template's numbers point outside.
    const heroArmyAttrib* armyRow() const;

    engine::PropertyBlock _propBlock;
    engine::PropertyBlock _Ori_propBlock;
};

}  // namespace game
