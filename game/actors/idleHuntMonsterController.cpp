/*
 * Drives an animal of a wave through its run, stun, hits and death. awake and start keep the
 * original scale, speed, acceleration and colour properties, which later methods put back, and
 * onEnable resets health and number state for the next pooled life. Damage lowers health, feeds
 * the fury gauge and at zero calls dead, which takes the animal off the manager's list, may end
 * the battle as won and schedules the return to the pool. Touching a wall brick starts the attack
 * animation, and attackHero then ends the battle as lost.
 */
#include "game/actors/idleHuntMonsterController.h"

#include <cmath>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/behavior/behavior_trees.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/physics.h"
#include "engine/pool/pool.h"
#include "game/actors/Bullets.h"
#include "game/actors/damageNumber.h"
#include "game/core/gameSaveData.h"
#include "game/core/idleHeroGameManager.h"
#include "game/ui/UIController.h"
#include "game/sounds/sounds.h"

namespace game {
namespace {

constexpr float kDeathSeconds = 3.0f;      // from the fall to the pool
constexpr float kStunAcceleration = 1000.0f;
constexpr float kNumberHeight = 1.2f;      // metres above the animal a damage number appears
constexpr float kNumberSpread = 0.7f;      // metres either way the numbers scatter
constexpr float kNumberSpacing = 0.15f;    // seconds: hits sooner after a number join the next
const engine::Vec3 kBoarCentre{0.0f, 0.8091245f, 0.0f};

idleHeroGameManager& manager() { return *idleHeroGameManager::Instance; }

}  // namespace

idleHuntMonsterController::idleHuntMonsterController() {
    // dizzyStart and dead schedule these by the same strings, so a renamed string must change in
    // both places.
    bindOperation("dizzyEnd", [this] { dizzyEnd(); });
    bindOperation("deadOut", [this] { deadOut(); });
}

void idleHuntMonsterController::awake() {
    currentHealth = startHealth;
    // Scale and agent speed are taken before anything in this class changes them; onDisable
    // restores them for the next life.
    oriScale = transform().localScale();
    navMeshAgent = gameObject().getComponent<engine::NavAgent>();
    if (navMeshAgent) oriSpeed = navMeshAgent->speed;
    animator = gameObject().getComponent<engine::Animator>();
}

void idleHuntMonsterController::start() {
    // Both lists are emptied first, so a repeated call cannot enter a part twice.
    bodyParts.clear();
    gameObject().getComponentsInChildren(bodyParts);
    bodyHitPosList.clear();
    for (engine::Rigidbody* part : bodyParts) {
        const engine::GameObject& o = part->gameObject();
        // The tagged parts become the aim points from which idleHuntHeroController::startShotSpear
        // draws; the others stay in bodyParts alone.
        if (o.compareTag("animalsBody") || o.compareTag("animalsHead"))
            bodyHitPosList.push_back(&part->transform());
    }
    if (_renderer) _Ori_propBlock = _renderer->properties;
    if (navMeshAgent) oriAccelration = navMeshAgent->acceleration;
}

void idleHuntMonsterController::onEnable() {
    currentHealth = startHealth;
    heldDamage_ = 0.0f;  // a reused animal shows none of its last life's hits
    heldCritical_ = false;
    lastNumberTime_ = -1.0f;
    numbersShown_ = 0;
    // Paired with removeTarget in onDisable, so an animal in the pool is no target for the
    // behaviour trees.
    scene().system<engine::BehaviorTrees>().addTarget(gameObject(), *this);
    if (!healthBar) return;
    healthBar->gameObject().setActive(true);  // a reused animal shows its bar again
    setBar(currentHealth / startHealth);
    if (enemyType == ENEMY_TYPE::BOAR || enemyType == ENEMY_TYPE::BOAR_2)
        if (engine::Transform* centre = transform().find("Boar/CG")) centre->setLocalPosition(kBoarCentre);
    runStart();
}

void idleHuntMonsterController::onDisable() {
    transform().setLocalScale(oriScale);
    if (boosCrown) boosCrown->setActive(false);
    if (navMeshAgent) navMeshAgent->speed = oriSpeed;
    if (dizzyEffect) dizzyEffect->setActive(false);
    // isDizzy records that a stun has happened, not that one is running, since dizzyEnd leaves it
    // set.
    if (isDizzy && currentHealth > 0.0f && navMeshAgent) navMeshAgent->stop();
    isDamaged = false;
    // Equality with the stun value means that the animal leaves before dizzyEnd could restore the
    // acceleration. The exact comparison works because dizzyStart assigns this very constant, and
    // the cancelInvoke below drops the pending dizzyEnd.
    if (navMeshAgent && navMeshAgent->acceleration == kStunAcceleration)
        navMeshAgent->acceleration = oriAccelration;
    cancelInvoke();
    isBoss = false;
    releaseStuckSpears(gameObject());
    runstop();
    scene().system<engine::BehaviorTrees>().removeTarget(*this);
}

// ---- moving and animation switches --------------------------------------------------------

void idleHuntMonsterController::startMoveToBarrior() {
    const idleHeroGameManager& m = manager();
    if (!m.mapCenter) return;
    engine::Vec3 line = m.mapCenter->transform().position();
    // The animal keeps its own x and takes height and depth from the map centre: from (3, 0, 40)
    // with the centre at (0, 0.5, 5) it runs to (3, 0.5, 5). The point is stored even if the agent
    // cannot take it now, because dizzyEnd sends the agent there again.
    currDestinationPos = {transform().position().x, line.y, line.z};
    if (navMeshAgent && gameObject().activeInHierarchy())
        navMeshAgent->setDestination(currDestinationPos);
}

// Writes all four switches together, so no earlier state stays on beside the new one.
void idleHuntMonsterController::setBools(bool running, bool walking, bool attacking, bool isDead) {
    if (!animator) return;
    animator->setBool("isRunning", running);
    animator->setBool("isWalking", walking);
    animator->setBool("isAttacking", attacking);
    animator->setBool("isDead", isDead);
}

// The false for isDead also clears the flag that dead has set, which a reused animal needs before
// it can run again.
void idleHuntMonsterController::runStart() { setBools(true, false, false, false); }
void idleHuntMonsterController::runstop() { setBools(false, false, false, false); }

// Leaves isDead untouched, as attackStart does, whereas setBools overwrites it.
void idleHuntMonsterController::walkStart() {
    if (!animator) return;
    animator->setBool("isWalking", true);
    animator->setBool("isRunning", false);
    animator->setBool("isAttacking", false);
}

void idleHuntMonsterController::attackStart() {
    if (!animator) return;
    animator->setBool("isRunning", false);
    animator->setBool("isWalking", false);
    animator->setBool("isAttacking", true);
}

void idleHuntMonsterController::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag("wallBrick")) attackStart();
}

void idleHuntMonsterController::attackHero() {
    // A strike event may still arrive from an animal that has just died; it must not lose the
    // battle.
    if (currentHealth > 0.0f) findAtkHero();
}

void idleHuntMonsterController::findAtkHero() {
    idleHeroGameManager& m = manager();
    if (m.uiController) m.uiController->showScrach();
    m.showLevelResult(false);
}

// ---- stun ---------------------------------------------------------------------------------

void idleHuntMonsterController::stopAgent() {
    if (navMeshAgent && navMeshAgent->hasPath()) {
        // Only the agent's path is dropped; currDestinationPos stays, and dizzyEnd builds a new
        // path from it.
        navMeshAgent->resetPath();
        navMeshAgent->stop();
    }
}

void idleHuntMonsterController::dizzyStart() {
    // A stun during a stun starts the time afresh instead of ending at the first one's moment.
    cancelInvoke("dizzyEnd");
    if (animator) {
        animator->setBool("isRunning", false);
        animator->setBool("isWalking", false);
        animator->setBool("isAttacking", false);
    }
    stopAgent();
    if (dizzyEffect) dizzyEffect->setActive(true);
    isDizzy = true;
    float level = float(manager().gameStutasData->gameData.dizzyLevel);
    // Each level adds 2 percent of the base time: a base of 2 seconds at level 5 gives 2 * 1100 /
    // 1000 = 2.2 seconds.
    invoke("dizzyEnd", baseDizzyTime * (level * 20.0f + 1000.0f) / 1000.0f);
    if (navMeshAgent) navMeshAgent->acceleration = kStunAcceleration;
}

void idleHuntMonsterController::dizzyEnd() {
    cancelInvoke("dizzyEnd");
    if (dizzyEffect) dizzyEffect->setActive(false);
    runStart();
    // A dead animal stays where it fell. A live one needs its destination again, because stopAgent
    // has reset the path.
    if (currentHealth > 0.0f && navMeshAgent) {
        navMeshAgent->resume();
        navMeshAgent->setDestination(currDestinationPos);
    }
    if (_renderer) _renderer->setPropertyBlock(_Ori_propBlock);
    if (navMeshAgent) navMeshAgent->acceleration = oriAccelration;
}

// ---- damage and death ---------------------------------------------------------------------

void idleHuntMonsterController::Damage(float amount) {
    // The exact test works because health is cut off at zero below. Refusing hits on a corpse
    // keeps them from filling the gauge and from running dead twice.
    if (currentHealth == 0.0f) return;  // already dead
    currentHealth = std::max(currentHealth - amount, 0.0f);
    idleHeroGameManager& m = manager();
    // The gauge takes the whole hit, not just the health that was left: 100 damage on 30 health
    // adds 100, up to baseFuryMaxValue.
    if (!m.isFuryStart)
        m.currentFuryValue = std::min(m.currentFuryValue + amount, m.baseFuryMaxValue);
    if (currentHealth != 0.0f) {
        if (animator) animator->play("hurt");
        playSound(scene(), sound::animalHurt);
    } else {
        dead();
    }
    setBar(currentHealth / startHealth);
    if (m.uiController) m.uiController->refreshGameStatusUI();
}

void idleHuntMonsterController::setBar(float fill) {
    if (healthBar) healthBar->value = fill;
}

void idleHuntMonsterController::dead() {
    if (animator) {
        animator->setBool("isAttacking", false);
        animator->setBool("isRunning", false);
        animator->setBool("isDead", true);
    }
    if (healthBar) healthBar->gameObject().setActive(false);
    playSound(scene(), sound::animalDeath);
    invoke("deadOut", kDeathSeconds);
    stopAgent();
    idleHeroGameManager& m = manager();
    engine::Pool& pool = scene().system<engine::Pool>();
    if (m.rabbitConinBlastPrefab) {
        const engine::Template& burst = *m.rabbitConinBlastPrefab;
        engine::GameObject& coins = pool.spawn(burst, transform().position(), burst.rotation);
        // Lifts the coins by the box's half height, so a box 1.6 metres high raises them 0.8;
        // without a box they stay at the animal's position.
        float half = 0.0f;
        if (auto* box = gameObject().getComponent<engine::BoxCollider>()) half = box->bounds().extents.y;
        coins.transform().translate({0.0f, half, 0.0f});
        coins.transform().setLocalEulerAngles(engine::Vec3(0.0f));
    }
    // The animal comes off the list before the battle is judged, not when its body leaves seconds
    // later.
    std::erase(m.currMonsterList, this);
    if (m.judgeAllMonsterDeath()) {
        // Each spear is detached before its despawn, so that none goes to the pool while hanging
        // under an animal. The list is cleared afterwards because its pointers now name pooled
        // objects.
        for (engine::GameObject* spear : m.spearList) {
            spear->transform().setParent(nullptr, true);
            pool.despawn(*spear);
        }
        m.spearList.clear();
        m.showLevelResult(true);
    }
    // The effect takes its place and rotation from the crown, so it is spawned before the crown is
    // hidden.
    if (isBoss && boosCrown) {
        if (m.boosCrownEffectPrefab)
            pool.spawn(*m.boosCrownEffectPrefab, boosCrown->transform().position(),
                       boosCrown->transform().rotation());
        boosCrown->setActive(false);
    }
}

void idleHuntMonsterController::deadOut() { scene().system<engine::Pool>().despawn(gameObject()); }

void idleHuntMonsterController::wolfSpecialDeathBugFix() {
    if (animator) animator->setBool("isDead", false);
    // The object stays active and out of the pool; it is merely moved far away.
    transform().setPosition({9999.0f, 9999.0f, 9999.0f});
}

void idleHuntMonsterController::damageEffectIntervalEnd() {
    isDamaged = false;
    if (_renderer) _renderer->setPropertyBlock(_Ori_propBlock);
}

void idleHuntMonsterController::ResetHealth() {
    currentHealth = startHealth;
    gameObject().setActive(true);
}

// Adds up hits until a number may go up, and shows the sum as critical if one of them was. After a
// number at 1.00, hits of 20 at 1.05 and 30 at 1.10 are held, and a hit of 5 at 1.20 shows 55.
void idleHuntMonsterController::spawnTxtEffect(float num, float isHead) {
    float now = scene().time().time();
    heldDamage_ += num;
    heldCritical_ = heldCritical_ || isHead > 1.0f;
    // A negative time means no number yet in this life, so the first hit shows at once.
    if (lastNumberTime_ >= 0.0f && now - lastNumberTime_ < kNumberSpacing) return;
    const idleHeroGameManager& m = manager();
    const engine::Template* effect =
        heldCritical_ ? m.monsterDmgCriticalTxtEffect : m.monsterDmgNormalTxtEffect;
    if (!effect) return;
    // Scattered by a golden-ratio walk rather than the game's dice, which the battle's own
    // draws must keep to themselves.
    ++numbersShown_;
    // The fractional parts spread successive numbers apart. The first gives walk 0.618 and x about
    // 0.17, the second walk 0.236 and x about -0.37; lift keeps the height between 0 and 0.42
    // metres.
    float walk = std::fmod(float(numbersShown_) * 0.618034f, 1.0f);
    float lift = std::fmod(float(numbersShown_) * 0.414214f, 1.0f);
    engine::Vec3 spread{(walk * 2.0f - 1.0f) * kNumberSpread, lift * kNumberSpread * 0.6f, 0.0f};
    engine::GameObject& number = scene().system<engine::Pool>().spawn(
        *effect, transform().position() + engine::Vec3(0.0f, kNumberHeight, 0.0f) + spread,
        effect->rotation);
    if (auto* label = number.getComponentInChildren<engine::WorldLabel>())
        label->text = groupedTwoDecimals(heldDamage_);
    // Emptied once the sum has been shown, so no hit is counted in two numbers.
    heldDamage_ = 0.0f;
    heldCritical_ = false;
    lastNumberTime_ = now;
}

}  // namespace game
