/*
 * Carries a hunter from the moment a target is set to the end of its throw. The per-frame update
 * checks target, pause and camera and schedules shotSpear, which only switches the animation;
 * startShotSpear launches the projectile, and finishShot clears the busy flag and the target, so a
 * new target must be set before the next throw. Damage leads through deadStart to deadOut, which
 * judges the battle and gives the object back to the pool. Because pooled objects are reused,
 * onEnable and onDisable put life, shields and navigation agent back.
 */
#include "game/actors/idleHuntHeroController.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/pool/pool.h"
#include "game/actors/Bullets.h"
#include "game/actors/idleHuntMonsterController.h"
#include "game/core/idleHeroGameManager.h"
#include "game/ui/UIController.h"
#include "game/sounds/sounds.h"

namespace game {
namespace {

constexpr float kLongestThrowPause = 0.5f;  // seconds: a volley's throws spread over this
constexpr float kDeathSeconds = 1.5f;       // from falling to the pool

idleHeroGameManager& manager() { return *idleHeroGameManager::Instance; }

void setShown(engine::GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace

// The delayed calls below find these operations by name, so the strings must match those given to
// invoke and cancelInvoke.
idleHuntHeroController::idleHuntHeroController() {
    lastAttackTime = -repeatAttackDelay;  // the first attack is not held back
    bindOperation("stopNavFunc", [this] { stopNavFunc(); });
    bindOperation("shotSpear", [this] { shotSpear(); });
    bindOperation("deadOut", [this] { deadOut(); });
}

void idleHuntHeroController::start() {
    heroAnimatior = gameObject().getComponent<engine::Animator>();
    attrib.MaxLife = manager().heroMaxLifeNum;
}

// ---- attack cycle -------------------------------------------------------------------------

bool idleHuntHeroController::CanAttack() const {
    // The comparison is strict: with a delay of 0.5, an attack started at 10.0 allows the next one
    // just after 10.5.
    return lastAttackTime + repeatAttackDelay < scene().time().time();
}

void idleHuntHeroController::update() { TryAttack(); }

bool idleHuntHeroController::TryAttack() {
    engine::GameObject* target = currHeroAtkMonster.get();
    // isHeroStartShot holds from Attack until finishShot or runStop, so a throw under way is not
    // started again even when the delay has passed.
    if (!target || !CanAttack() || !manager().isCameraToFightPos || isHeroStartShot) return false;
    Attack(target->transform().position());
    return true;
}

void idleHuntHeroController::Attack(engine::Vec3) {
    lastAttackTime = scene().time().time();
    // The shield moves from back to hand for the throw; finishShot moves it back.
    if (shieldBack && shieldBack->activeSelf()) shieldBack->setActive(false);
    if (shieldHand && !shieldHand->activeSelf()) shieldHand->setActive(true);
    float pause = scene().random().range(0.0f, kLongestThrowPause);
    cancelInvoke("shotSpear");
    invoke("shotSpear", pause);
    // Set at once, not when the pause ends, or update could schedule another throw during the
    // pause.
    isHeroStartShot = true;
}

void idleHuntHeroController::shotSpear() {
    if (!heroAnimatior) return;
    heroAnimatior->setBool("forwardRun", false);
    heroAnimatior->setBool("attackThrow", true);
}

const heroArmyAttrib* idleHuntHeroController::armyRow() const {
    const auto& table = manager().heroArmyConfigs;
    size_t kind = size_t(attrib.type);
    // The kind picks the table and the level, counted from 1, picks the row: level 3 reads entry
    // 2. Level 0 is refused because heroLevel - 1 would wrap to a huge index.
    if (kind >= table.size() || heroLevel < 1 ||
        size_t(heroLevel) > table[kind].armyAttribs.size())
        return nullptr;
    return &table[kind].armyAttribs[size_t(heroLevel - 1)];
}

void idleHuntHeroController::startShotSpear() {
    engine::GameObject* target = currHeroAtkMonster.get();
    // The animal may have gone back to the pool between the start of the throw and its release;
    // then nothing is launched.
    if (!target) return;
    const engine::Template* projectile = attrib.type == HERO_TYPE::SPEAR ? spearPrefab
                                         : attrib.type == HERO_TYPE::BOW ||
                                                 attrib.type == HERO_TYPE::CROSSBOW
                                             ? arrowPrefab
                                             : nullptr;
    const heroArmyAttrib* row = armyRow();
    if (!projectile || !shotPos || !row) return;  // a sword hunter launches nothing
    idleHeroGameManager& m = manager();
    engine::GameObject& thrown =
        scene().system<engine::Pool>().spawn(*projectile, shotPos->position(), projectile->rotation);
    currSpear = thrown.transform();
    currShotSpeed = m.baseMaxPower;
    if (m.isFuryStart && m.currentFuryValue < 0.0f) m.currentFuryValue = 0.0f;
    thrown.transform().setPosition(shotPos->position());
    thrown.transform().setRotation(shotPos->rotation());
    auto* flight = thrown.getComponent<Bullets>();
    if (!flight) return;
    flight->speed = currShotSpeed;
    engine::Transform* part = nullptr;
    if (auto* animal = target->getComponent<idleHuntMonsterController>()) {
        const auto& points = animal->bodyHitPosList;
        if (!points.empty()) {
            // Aims at a random body part. For an animal without such parts, part stays null and
            // hitPointPos keeps its earlier value.
            part = points[size_t(scene().random().range(0, int(points.size())))];
            hitPointPos = part->position();
        }
    }
    // The row's attack is divided by the level: Atk 300 at level 3 with a power multiplier of 2
    // gives 200, and a fury multiplier of 1.5 makes it 300. The divisor is at least 1, since
    // armyRow returned a row.
    float attack = m.currPowerMultiNum * row->Atk / float(heroLevel) *
                   (m.isFuryStart ? m.furyArmyPowerMulti : 1.0f);
    flight->startSpearFly(hitPointPos, attack, part);
    flight->isPerfectShot = !m.PowerMultiNum.empty() && m.currPowerMultiNum == m.PowerMultiNum[0];
    playSound(scene(), sound::spearThrow);
    setShown(handSpear, false);
    // When the last animal falls, idleHuntMonsterController::dead gives the listed spears back to
    // the pool and empties the list.
    m.spearList.push_back(&thrown);
}

void idleHuntHeroController::finishShot() {
    if (heroAnimatior) heroAnimatior->setBool("attackThrow", false);
    setShown(handSpear, true);
    if (shieldBack && !shieldBack->activeSelf()) shieldBack->setActive(true);
    if (shieldHand && shieldHand->activeSelf()) shieldHand->setActive(false);
    isHeroStartShot = false;
    // Without a target TryAttack stays idle, which keeps the hunter to one throw per assignment.
    currHeroAtkMonster = nullptr;
}

void idleHuntHeroController::showSpear() {
    if (handSpear && !handSpear->activeSelf()) handSpear->setActive(true);
}

// ---- victory, runs, damage, death ---------------------------------------------------------

void idleHuntHeroController::setBools(bool attackThrow, bool forwardRun, bool victory) {
    if (!heroAnimatior) return;
    heroAnimatior->setBool("attackThrow", attackThrow);
    heroAnimatior->setBool("forwardRun", forwardRun);
    heroAnimatior->setBool("victory", victory);
}

void idleHuntHeroController::victoryStart() {
    // Ends a throw in progress first, so the hunter cheers with its weapon in hand and its shield
    // on its back.
    finishShot();
    setBools(false, false, true);
}

void idleHuntHeroController::victoryStop() { setBools(false, false, false); }

void idleHuntHeroController::runStart() { setBools(false, true, false); }

void idleHuntHeroController::runStop() {
    // Frees the hunter for a new throw but, unlike finishShot, leaves the target and the shields
    // as they are.
    isHeroStartShot = false;
    setBools(false, false, false);
}

void idleHuntHeroController::Damage(float amount) {
    // Stopping at zero makes the exact comparison below valid: life 30 less damage 50 gives 0, not
    // -20.
    attrib.currLife = std::max(attrib.currLife - amount, 0.0f);
    if (attrib.currLife == 0.0f) deadStart();
    if (UIController* ui = manager().uiController) ui->refreshGameStatusUI();
}

void idleHuntHeroController::deadStart() {
    setBools(false, false, false);
    if (heroAnimatior) heroAnimatior->play("die2");
    // A further hit on a fallen hunter comes through here again; the cancel leaves one deadOut
    // pending.
    cancelInvoke("deadOut");
    invoke("deadOut", kDeathSeconds);
    // The hunter leaves the list as it falls, not when its body goes back to the pool.
    std::erase(manager().currHeroList, this);
}

void idleHuntHeroController::deadOut() {
    idleHeroGameManager& m = manager();
    if (m.judgeAllHeroDeath()) m.showLevelResult(false);
    scene().system<engine::Pool>().despawn(gameObject());
}

// ---- pool life, home place, tint ----------------------------------------------------------

void idleHuntHeroController::restShields() {
    if (shieldBack && !shieldBack->activeSelf()) shieldBack->setActive(true);
    if (shieldHand && shieldHand->activeSelf()) shieldHand->setActive(false);
}

void idleHuntHeroController::onEnable() {
    attrib.MaxLife = attrib.currLife = manager().heroMaxLifeNum;
    // The manager sets the home place right after the spawn, so it is read a moment later.
    invoke("stopNavFunc", 0.02f);
    restShields();
}

void idleHuntHeroController::onDisable() {
    // A throw or deadOut still pending belongs to the life that ends here and must not reach the
    // next one.
    cancelInvoke();
    if (auto* agent = gameObject().getComponent<engine::NavAgent>()) agent->setEnabled(true);
}

void idleHuntHeroController::stopNavFunc() {
    // The agent goes off before the position is written, so it no longer steers the hunter when it
    // is put home.
    if (auto* agent = gameObject().getComponent<engine::NavAgent>()) agent->setEnabled(false);
    transform().setLocalPosition(oriLocalPostion);
}

void idleHuntHeroController::showNoPutEffect() {
    if (!_renderer) return;
    // Starting from the renderer's current properties keeps the others unchanged while _Color
    // turns red.
    _propBlock = _renderer->properties;
    _propBlock.setColor("_Color", {1.0f, 0.0f, 0.0f, 1.0f});
    _renderer->setPropertyBlock(_propBlock);
}

void idleHuntHeroController::finishNoPutEffect() {
    if (_renderer) _renderer->setPropertyBlock(_Ori_propBlock);
}

}  // namespace game
