/*
 * Drives an animal that charges the leader, bites, and runs off when hit. A look every second in
 * judgeHeroPos and a check every frame in update share preHeroPos, the place beside the leader,
 * while isMoving, isTurning, biting_ and isFleedWait tell which phase is on. Movement runs as
 * tweens on the transform, and stopMoving kills them and clears their flags together. A hit enters
 * through reduceMonsterLife and ends in fleeFromHit or in dead, which judges the battle and
 * schedules the return to the pool; attackHero is where the leader loses life.
 */
#include "game/actors/monsterController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/pool/pool.h"
#include "engine/render/render.h"
#include "engine/tween/tween.h"
#include "game/actors/Bullets.h"
#include "game/actors/damageNumber.h"
#include "game/actors/heroController.h"
#include "game/core/idleHeroGameManager.h"
#include "game/sounds/sounds.h"
#include "game/ui/UIController.h"

namespace game {
namespace {

constexpr float kDeathSeconds = 3.0f;  // from the fall to the pool
constexpr float kStopShare = 0.25f;    // of the bite's reach: a charge this near its place stops
constexpr float kFlank = 1.1f;         // metres beside the leader where it stands to bite

idleHeroGameManager& manager() { return *idleHeroGameManager::Instance; }

}  // namespace

monsterController::monsterController() {
    bindOperation("judgeHeroPos", [this] { judgeHeroPos(); });
    bindOperation("resetFleedWait", [this] { resetFleedWait(); });
    bindOperation("deadOut", [this] { scene().system<engine::Pool>().despawn(gameObject()); });
}

void monsterController::awake() { animator = gameObject().getComponent<engine::Animator>(); }

void monsterController::onEnable() {
    resetMonsterStatus();
    isFleedWait = isFleeing = isReachEnd = false;
    biting_ = false;
    if (healthBar) {
        healthBar->gameObject().setActive(true);
        healthBar->value = 1.0f;
    }
    setBool("isDead", false);
    setBool("isAttacking", false);
    setBool(attrib.runingBoolPar, true);
    // The repeated look keeps the charge aimed at a leader that moves. The first charge need not
    // wait for it: update calls judgeHeroPos as soon as isChasing holds and the animal stands
    // still.
    invokeRepeating("judgeHeroPos", 1.0f, 1.0f);
}

void monsterController::onDisable() {
    cancelInvoke();
    releaseStuckSpears(gameObject());
    // A tween left running would go on moving the pooled object and could call finishExtraAction
    // on it.
    scene().system<engine::Tweens>().kill(transform());
}

void monsterController::resetMonsterStatus() {
    attrib.currLife = attrib.MaxLife;
    attrib.currRunSpeed = attrib.MaxRunSpeed;
    attrib.currWalkSpeed = attrib.MaxWalkSpeed;
    isReChashed = attrib.isJumping = attrib.isMoving = attrib.isTurning = false;
}

void monsterController::onTriggerEnter(engine::Collider& other) {
    const engine::GameObject& o = other.gameObject();
    if (o.compareTag("frontEnd") || o.compareTag("backEnd")) isReachEnd = true;
}

// ---- life ---------------------------------------------------------------------------------

// A corpse takes no more hits: they would fill the fury gauge and judge the battle again.
void monsterController::reduceMonsterLife(float damage) {
    if (attrib.currLife <= 0.0f) return;
    idleHeroGameManager& m = manager();
    attrib.currLife -= damage;
    // The gauge takes the full damage, even the part beyond the life that was left.
    if (!m.isFuryStart) m.currentFuryValue = std::min(m.currentFuryValue + damage, m.baseFuryMaxValue);
    isFleeing = true;
    // Cut off at zero so that the exact test below finds death: life 20 less damage 35 becomes 0,
    // and the bar does not go negative.
    if (attrib.currLife < 0.0f) attrib.currLife = 0.0f;
    if (healthBar) healthBar->value = attrib.currLife / attrib.MaxLife;
    if (attrib.currLife != 0.0f) {
        // Out of spears the leader cannot win against it, unless fury still throws for it.
        if (m.currHero && m.currHero->attrib.currSpearNum <= 0 && !m.isFuryStart)
            m.showLevelResult(false);
        if (animator) animator->play("hurt");
        playSound(scene(), sound::animalHurt);
        fleeFromHit();
    } else {
        dead();
    }
    if (m.uiController) m.uiController->refreshGameStatusUI();
}

void monsterController::dead() {
    isFleeing = false;
    // No look may start a new run for the corpse, and the kill below ends the one in progress, so
    // the body stays where it fell.
    cancelInvoke("judgeHeroPos");
    scene().system<engine::Tweens>().kill(transform());
    setBool(attrib.runingBoolPar, false);
    setBool(attrib.closingAnimBoolPar, false);
    setBool("isAttacking", false);
    setBool("isDead", true);
    if (healthBar) healthBar->gameObject().setActive(false);
    playSound(scene(), sound::animalDeath);
    invoke("deadOut", kDeathSeconds);
    idleHeroGameManager& m = manager();
    // Taken off the list before the battle is judged; the body itself stays for kDeathSeconds.
    std::erase(m.currChaseMonsterList, this);
    if (m.judgeAllMonsterDeath()) m.showLevelResult(true);
}

void monsterController::spawnTxtEffect(float num, float isHead) {
    engine::Vec3 at = (spawnTxtPos ? spawnTxtPos : &transform())->position();
    spawnDamageNumber(scene(), at + engine::Vec3(0.0f, 0.1f, 0.0f), num, isHead);
}

// ---- the chase ----------------------------------------------------------------------------

bool monsterController::isChasing() const {
    // Also guards the pointer: heroPos uses currHero without a test, so it is called only after
    // this has returned true.
    const idleHeroGameManager& m = manager();
    return attrib.currLife > 0.0f && m.currHero && m.currHero->attrib.currLife > 0.0f &&
           m.isGameStarted && m.isCameraToFightPos && !m.isWaitingForResult;
}

// Beside the leader on the animal's side, not in front: the camera looks over the leader's
// back, and an animal behind its body could be neither seen nor aimed at.
engine::Vec3 monsterController::heroPos() const {
    engine::Vec3 leader = manager().currHero->transform().position();
    // With the leader at x 0, an animal at x 2 heads for 1.1 and one at x -0.5 for -1.1; equal x
    // counts as the right side.
    float side = transform().position().x >= leader.x ? 1.0f : -1.0f;
    return leader + engine::Vec3(side * kFlank, 0.0f, 0.0f);
}

void monsterController::judgeHeroPos() {
    if (!isChasing() || biting_) return;
    preHeroPos = heroPos();
    // While the wait after a hit lasts the animal does not charge. If its flight ended early, it
    // starts another.
    if (isFleedWait) {
        if (!attrib.isMoving) startFleeHero(attrib.currRunSpeed);
        return;
    }
    if (attrib.isTurning) return;  // a swerve runs to its end
    // The old charge must go before a new one starts, or two moves would pull at the same
    // transform.
    stopMoving();
    setBool(attrib.runingBoolPar, true);
    startMoveToHero(attrib.currRunSpeed);
}

// Between the looks: a charge that reaches its place bites; a swerve that ends, or a leader
// that steps out of reach, is chased again at once.
void monsterController::update() {
    if (!isChasing()) return;
    preHeroPos = heroPos();
    if (isFleedWait) return;
    // Reached when a swerve or flight has finished: the animal looks again in this frame rather
    // than standing until the next second.
    if (!attrib.isMoving && !biting_) {
        judgeHeroPos();
        return;
    }
    float distance = glm::distance(transform().position(), preHeroPos);
    // A bite starts much nearer than it ends: with a reach of 2 metres it starts within 0.5 and
    // lasts until the distance passes 2. Small steps of the leader therefore do not switch the
    // animal back and forth.
    if (!biting_ && attrib.isMoving && distance <= attrib.minAtkDistance * kStopShare) {
        stopMoving();
        biting_ = true;
        setBool(attrib.runingBoolPar, false);
        setBool(attrib.closingAnimBoolPar, false);
        setBool("isAttacking", true);
        // Faces the leader itself, since preHeroPos is the animal's own place beside it.
        turnTo(manager().currHero->transform().position(), 0.2f);
    } else if (biting_ && distance > attrib.minAtkDistance) {
        // Cleared before the call below, because judgeHeroPos returns at once during a bite.
        biting_ = false;
        setBool("isAttacking", false);
        judgeHeroPos();
    }
}

void monsterController::fleeFromHit() {
    isFleedWait = true;
    // Another hit starts the wait again at the full fleeTime.
    cancelInvoke("resetFleedWait");
    invoke("resetFleedWait", fleeTime);
    biting_ = false;
    setBool("isAttacking", false);
    setBool(attrib.runingBoolPar, true);
    // Besides ending the charge this clears isTurning; with it still set, startFleeHero would
    // return without moving an animal that can swerve.
    stopMoving();
    startFleeHero(attrib.currRunSpeed);
}

void monsterController::stopMoving() {
    scene().system<engine::Tweens>().kill(transform());
    attrib.isMoving = attrib.isTurning = false;
}

void monsterController::moveTo(engine::Vec3 target, float speed, bool extra) {
    engine::TweenHandle move = scene().system<engine::Tweens>().move(transform(), target, speed);
    // Speed based means the number is metres per second, not a duration: 12 metres at speed 4 take
    // 3 seconds.
    move.setSpeedBased().setEase(engine::Ease::Linear);
    // Swerves and flights report their end. A plain charge does not, so isMoving stays set until a
    // look, a bite or a hit stops it.
    if (extra) move.onComplete([this] { finishExtraAction(); });
    attrib.isMoving = true;
}

// Only the heading turns: the point is taken at the animal's own height.
void monsterController::turnTo(engine::Vec3 point, float seconds) {
    point.y = transform().position().y;
    scene().system<engine::Tweens>().lookAt(transform(), point, seconds);
}

// A swerve steps toward the leader's line by up to three seconds' run, never past it (the
// leader stands in front of the barrier), and lands a little to either side.
void monsterController::startMoveToHero(float speed) {
    engine::Vec3 own = transform().position();
    engine::Random& random = scene().random();
    // Swerves only from afar: with minWalkDistance 4 it needs more than 6 metres, and nearer than
    // that it charges straight.
    if (attrib.isCanTurn && !attrib.isTurning &&
        glm::distance(own, preHeroPos) > attrib.minWalkDistance * 1.5f) {
        float r1 = random.range(0.5f, 1.0f);
        float r2 = random.range(-0.7f, 0.7f);
        float toLeader = preHeroPos.z - own.z;
        // At speed 4 with r1 0.75 the step would be 9 metres; if the leader's line is 5 away, it
        // is cut to 5. copysign then gives it the direction toward that line.
        float step = std::min(speed * 3.0f * r1, std::fabs(toLeader));
        engine::Vec3 target{preHeroPos.x + r2, preHeroPos.y, own.z + std::copysign(step, toLeader)};
        moveTo(target, speed, true);
        turnTo(target, 0.3f);
        // Keeps judgeHeroPos from replacing the swerve until finishExtraAction clears the flag.
        attrib.isTurning = true;
        return;
    }
    moveTo(preHeroPos, speed, false);
    turnTo(preHeroPos, 0.5f);
}

void monsterController::startFleeHero(float speed) {
    engine::Vec3 own = transform().position();
    engine::Random& random = scene().random();
    if (attrib.isCanTurn) {
        if (attrib.isTurning) return;
        float r1 = random.range(0.5f, 1.0f);
        float r2 = random.range(-0.7f, 0.7f);
        // Flight goes toward smaller z, by 1.5 to 3 seconds' run: from z -20 at speed 4 with r1
        // 0.5 it ends at -26.
        engine::Vec3 target{preHeroPos.x + r2, preHeroPos.y, own.z - speed * 3.0f * r1};
        moveTo(target, speed, true);
        turnTo(target, 0.3f);
        attrib.isTurning = true;
        return;
    }
    // An animal that cannot swerve flees straight, by half a second's to two seconds' run.
    float r = random.range(0.5f, 2.0f);
    engine::Vec3 target{preHeroPos.x, preHeroPos.y, own.z - r * speed};
    moveTo(target, speed, true);
    turnTo(target, 0.5f);
}

void monsterController::finishExtraAction() {
    // With this cleared, the next update may charge again, or the next look may extend a flight.
    attrib.isMoving = false;
    if (attrib.isJumping) {
        attrib.isJumping = false;
        scene().system<engine::Tweens>().localRotate(transform(), engine::Vec3(0.0f), 0.6f)
            .setRelative()
            .setEase(engine::Ease::Linear);
    }
    attrib.isTurning = false;
    // A passive animal that has not been hit drops its running animation when its move ends out of
    // reach. After a hit isFleeing stays set, so this no longer applies.
    if (attrib.monsterType == ANIMALL_TYPE::PASSIVE && !isFleeing &&
        glm::distance(transform().position(), preHeroPos) > attrib.minAtkDistance) {
        setBool(attrib.closingAnimBoolPar, false);
        setBool(attrib.runingBoolPar, false);
    }
}

// Does not stop the flight itself. A swerving flight runs to its end, while a straight one is
// replaced by a charge at the next look.
void monsterController::resetFleedWait() { isFleedWait = false; }

void monsterController::attackHero() {
    idleHeroGameManager& m = manager();
    heroController* leader = m.currHero;
    // Measures to the place beside the leader, as update does, so a bite that lands after the
    // leader has moved out of reach costs no life.
    if (!leader || glm::distance(transform().position(), preHeroPos) > attrib.minAtkDistance)
        return;
    if (leader->attrib.currLife <= 0.0f) return;
    // Once the result menu is up, a late bite must not take more life.
    if (m.uiController && m.uiController->resultMenu->activeInHierarchy()) return;
    leader->reduceHeroLife(attrib.atk);
    if (m.uiController) m.uiController->showScrach();
}

void monsterController::setBool(const std::string& parameter, bool value) {
    // An empty name is skipped, so an animal's attributes may leave a parameter unnamed.
    if (animator && !parameter.empty()) animator->setBool(parameter, value);
}

}  // namespace game
