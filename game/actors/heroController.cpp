/*
 * Runs the leader's side of a battle: stats from upgrade levels, throws, runs between two end
 * markers, damage, death and recovery. A throw is split in steps: shotSpear() raises an animator
 * flag, startShotSpear() spawns the projectile and pays for it, and finishShot() lowers the flag
 * and shows the next spear in the hand. Runs are tweens on the transform, so whatever places or
 * stops the leader has to kill them. Settings, fury, the spear list and the UI are reached through
 * idleHeroGameManager::Instance.
 */
#include "game/actors/heroController.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/pool/pool.h"
#include "engine/tween/tween.h"
#include "game/actors/Bullets.h"
#include "game/core/gameSaveData.h"
#include "game/sounds/sounds.h"
#include "game/ui/UIController.h"

namespace game {
namespace {

// Metres a run away from a touched end must cover before a run toward it goes again: more
// than the leader can sink into the marker in the step that reports the touch.
constexpr float kClearOfEnd = 0.5f;
constexpr float kRunLength = 999.0f;  // metres: a run goes until it is stopped

void showChild(engine::GameObject* parent, const char* name, bool shown) {
    if (!parent) return;
    if (engine::Transform* child = parent->transform().find(name)) child->gameObject().setActive(shown);
}

}  // namespace

// Levels count from 1, where each stat equals its base. Growth is linear, not compound: a base
// life of 100 with 20 per level gives 100 + 20 * 2 = 140 at level 3, and a power step of 0.1 gives
// 1.2 times the base there.
heroStats heroStatsFor(const idleHeroGameManager& m, int B, int S, int P, int R) {
    heroStats stats;
    // 64 bits hold any product of two ints, so only the result needs bringing back.
    stats.MaxLife = float(clampToInt(std::int64_t(m.heroBaseBlood) +
                                     std::int64_t(m.heroBaseBloodUpdateAdd) * (std::int64_t(B) - 1)));
    stats.MaxSpearNum = clampToInt(std::int64_t(m.heroBaseSpearNum) +
                                   std::int64_t(m.heroBaseSpearNumUpdateAdd) * (std::int64_t(S) - 1));
    stats.runSpeed = m.heroBaseRunSpeed +
                     m.heroBaseRunSpeed * float(std::int64_t(R) - 1) * m.heroBaseRunSpeedUpdatePercent;
    stats.maxPower = m.baseMaxPower * (m.basePowerUpdatePercent * float(std::int64_t(P) - 1) + 1.0f);
    return stats;
}

heroController::heroController() {
    // The strings are the keys by which these operations are run, so renaming one means changing
    // its callers too.
    bindOperation("startShotSpear", [this] { startShotSpear(); });
    bindOperation("finishShot", [this] { finishShot(); });
}

void heroController::start() {
    heroAnimatior = gameObject().getComponent<engine::Animator>();
    resetHeroStatus();
    isReachEnd = false;
    // NaN marks an end not touched yet; isAtEnd() refuses no run toward such an end.
    frontEndZ_ = backEndZ_ = std::numeric_limits<float>::quiet_NaN();
    heroBackOriPos = {-3.68f, 0.0f, 3.63f};
    heroForwardOriPos = {-3.68f, 0.0f, 33.8f};
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    if (m && !m->currMonsterList.empty()) transform().setPosition(heroForwardOriPos);
    placed_ = true;
}

// Besides deriving the maximums this refills life and spears and drops the throw's charge to
// basePower, so a call in mid-battle also heals and rearms. The top charge goes to the manager,
// not to the leader. Without save data everything keeps its value.
void heroController::updateHeroStatus() {
    idleHeroGameManager* manager = idleHeroGameManager::Instance;
    if (!manager || !manager->gameStutasData) return;
    const gameSaveStatus& levels = manager->gameStutasData->gameData;
    heroStats stats = heroStatsFor(*manager, levels.bloodLevel, levels.spearNumLevel,
                                   levels.spearPowerLevel, levels.runSpeedLevel);
    currShotSpeed = manager->basePower;
    attrib.MaxLife = stats.MaxLife;
    attrib.currLife = attrib.MaxLife;
    attrib.MaxSpearNum = stats.MaxSpearNum;
    attrib.currSpearNum = attrib.MaxSpearNum;
    attrib.runSpeed = stats.runSpeed;
    manager->currMaxPower = stats.maxPower;
}

void heroController::resetHeroStatus() {
    updateHeroStatus();
    isRunbacking = false;
    if (handSpear) handSpear->setActive(true);
    showChild(handSpear, "CandyCane", false);
    showChild(handSpear, "Spear", true);
}

void heroController::heroRecovery() {
    setBool("attackThrow", false);
    setBool("backRun", false);
    setBool("forwardRun", false);
    setBool("revive", true);
    showChild(&gameObject(), "reviveEffect", true);
    resetHeroStatus();
}

void heroController::prepareForBattle() {
    if (!placed_) return;  // its own start places it
    // The tween goes before the leader is placed; one left running would carry it away from the
    // start position. The two stops that follow also clear both run flags.
    scene().system<engine::Tweens>().kill(transform());
    forwardStop();
    backwardStop();
    setBool("attackThrow", false);
    if (heroAnimatior) heroAnimatior->reset();
    resetHeroStatus();
    transform().setPosition(heroForwardOriPos);
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    if (m && m->uiController && m->uiController->lowBloodEffect)
        m->uiController->lowBloodEffect->setActive(false);
}

// ---------------------------------------------------------------------------------------
// Throws

void heroController::shotSpear() {
    // The first call opens the battle instead of throwing; later calls only raise the flag, and
    // the spear leaves in startShotSpear().
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    if (!m) return;
    if (m->isGameStarted) {
        setBool("attackThrow", true);
        return;
    }
    startBattle();
}

void heroController::startBattle() {
    // Needs both the manager and its uiController to exist.
    idleHeroGameManager& m = *idleHeroGameManager::Instance;
    UIController& ui = *m.uiController;
    m.isGameStarted = true;
    if (ui.mainMunGrp) ui.mainMunGrp->setActive(false);
    if (ui.gamestateGrp) ui.gamestateGrp->setActive(false);
    ui.showFightStartMenu();
    if (!m.currMonsterList.empty()) {
        showChild(ui.fightStateGrp, "runBackButton", true);
        showChild(ui.fightStateGrp, "runBackButton2", true);
        showChild(ui.fightStateGrp, "runForwardButton", false);
        showChild(ui.fightStateGrp, "runForwardButton2", false);
    }
    ui.refreshGameStatusUI();
}

// A charge from basePower to the full power takes a throw from part of its attack to all of
// it; spear power upgrades raise both the top speed and the top damage.
float heroController::throwAttack() const {
    // The divisor is the base top power, not the upgraded one. With spearAttack 10 and
    // baseMaxPower 12, a speed of 6 deals 5, and an upgraded speed of 15 deals 12.5. The fallback
    // of 1 avoids a division by zero.
    const idleHeroGameManager* m = idleHeroGameManager::Instance;
    float full = m && m->baseMaxPower > 0.0f ? m->baseMaxPower : 1.0f;
    return spearAttack * currShotSpeed / full;
}

void heroController::startShotSpear() {
    idleHeroGameManager& m = *idleHeroGameManager::Instance;
    // Fury throws go on with no spears left and take none from the count.
    if (attrib.currSpearNum > 0 || m.isFuryStart) {
        engine::Pool& pool = scene().system<engine::Pool>();
        engine::Vec3 from = shotPos ? shotPos->position() : transform().position();
        engine::Quat turn = spearPrefab ? spearPrefab->rotation : engine::Quat(1, 0, 0, 0);
        if (rabbitSpearPrefab) pool.spawn(*rabbitSpearPrefab, from, turn);
        if (spearPrefab) {
            engine::GameObject& spear = pool.spawn(*spearPrefab, from, turn);
            currSpear = &spear.transform();
            spear.transform().setPosition(from);
            if (auto* flight = spear.getComponent<Bullets>()) {
                // Set before the launch, because startSpearFly() works out the flight time and the
                // upward speed from it.
                flight->speed = currShotSpeed;
                engine::GameObject* part = hitPart.get();
                // A part that is gone or inactive is not followed: the spear then flies to the
                // stored point and is put away on arrival.
                bool partInPlay = part && part->activeInHierarchy();
                flight->startSpearFly(hitPointPos, throwAttack(),
                                      partInPlay ? &part->transform() : nullptr);
            }
            if (handSpear) handSpear->setActive(false);
            // The projectile must be listed, since Bullets::autoDisappear() despawns only what it
            // finds in this list.
            m.spearList.push_back(&spear);
            playSound(scene(), sound::spearThrow);
        }
        if (m.isFuryStart) {
            // This comes after the launch, so it sets the speed of the next fury throw, not of
            // this one.
            currShotSpeed = m.baseMaxPower;
            // Each fury throw costs an equal share of the full bar: with a maximum of 100 and 20
            // bonus spears that is 5. The test guards the division when the bonus is zero.
            if (m.furySpearBonusMaxNum != 0)
                m.currentFuryValue -= m.baseFuryMaxValue / float(m.furySpearBonusMaxNum);
            if (m.currentFuryValue < 0.0f) m.currentFuryValue = 0.0f;
        } else {
            attrib.currSpearNum -= 1;
            currShotSpeed = m.basePower;
        }
    }
    m.uiController->refreshGameStatusUI();
}

void heroController::finishShot() {
    setBool("attackThrow", false);
    if (attrib.currSpearNum > 0 && handSpear) handSpear->setActive(true);
}

void heroController::showSpear() {
    if (attrib.currSpearNum > 0 && handSpear && !handSpear->activeSelf()) handSpear->setActive(true);
}

// ---------------------------------------------------------------------------------------
// Runs

bool heroController::isAtEnd(float direction) const {
    // Lower z is the front. With the front end recorded at 2.0, a run toward it is refused until
    // the leader stands beyond 2.5.
    float z = transform().position().z;
    if (direction < 0.0f) return !std::isnan(frontEndZ_) && z <= frontEndZ_ + kClearOfEnd;
    return !std::isnan(backEndZ_) && z >= backEndZ_ - kClearOfEnd;
}

void heroController::run(float direction, const char* animation) {
    engine::Tweens& tweens = scene().system<engine::Tweens>();
    // Blendable moves add up, so an old run must end before a new one starts or the two would mix.
    // It ends even when the new run is then refused.
    tweens.kill(transform());
    if (isAtEnd(direction)) return;
    // Being speed based, the last argument is metres per second rather than a duration, so
    // upgrades change the pace and not the distance.
    tweens.blendableMoveBy(transform(), {0.0f, 0.0f, direction * kRunLength}, attrib.runSpeed)
        .setSpeedBased()
        .setEase(engine::Ease::Linear);
    setBool("attackThrow", false);
    setBool(animation, true);
    if (attrib.currSpearNum > 0 && handSpear) handSpear->setActive(true);
    isRunbacking = true;
}

// Ends a run in either direction, but clears only the flag it is given; a caller that doesn't know
// the direction has to call both stops.
void heroController::stopRun(const char* animation) {
    if (attrib.currSpearNum > 0 && handSpear) handSpear->setActive(true);
    scene().system<engine::Tweens>().kill(transform());
    setBool(animation, false);
    isRunbacking = false;
}

void heroController::forwardStart() { run(-1.0f, "forwardRun"); }
void heroController::backwardStart() { run(1.0f, "backRun"); }
void heroController::forwardStop() { stopRun("forwardRun"); }
void heroController::backwardStop() { stopRun("backRun"); }

void heroController::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& marker = other.gameObject();
    bool front = marker.compareTag("frontEnd");
    if (!front && !marker.compareTag("backEnd")) return;
    // What is stored is the leader's own z at the touch, not the marker's, and isAtEnd() compares
    // later positions with it.
    isReachEnd = true;
    (front ? frontEndZ_ : backEndZ_) = transform().position().z;
    backwardStop();
    forwardStop();
}

// ---------------------------------------------------------------------------------------
// Life

void heroController::reduceHeroLife(float damage) {
    idleHeroGameManager& m = *idleHeroGameManager::Instance;
    if (m.isPhoneVibrate) scene().device().vibrate();
    attrib.currLife -= damage;
    // Clamping to exactly zero is what lets the equality test below detect death.
    if (attrib.currLife < 0.0f) attrib.currLife = 0.0f;
    // The warning shows below a fifth of the maximum: with 150 life, under 30.
    if (attrib.currLife < attrib.MaxLife * 0.2f && m.uiController->lowBloodEffect)
        m.uiController->lowBloodEffect->setActive(true);
    if (attrib.currLife == 0.0f) {
        dead();
    } else if (heroAnimatior) {
        heroAnimatior->play("hurt");
    }
    m.uiController->refreshGameStatusUI();
}

void heroController::dead() {
    setBool("revive", false);
    int n = scene().random().range(1, 4);
    // Any draw other than 1 or 2 plays the third animation.
    if (heroAnimatior) heroAnimatior->play(n == 1 ? "die1" : n == 2 ? "die2" : "die3");
    idleHeroGameManager::Instance->showLevelResult(false);
}

void heroController::setBool(const char* parameter, bool value) {
    // The animator is looked up in start(); without one, flag changes are skipped and the rest of
    // the logic still runs.
    if (heroAnimatior) heroAnimatior->setBool(parameter, value);
}

}  // namespace game
