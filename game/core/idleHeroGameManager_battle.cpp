// The manager's battle control: the input pump, the battle tap, the target search, the fury
// mode, the defence ink and the relays of the leader's controls.
//
// Sections, in order:
//   [input and tap]     update (the input pump), drawDenfenseWall, HandleTouch,
//                       getPowerMultiNumShot
//   [target search]     the distance nodes, getNearestMonster
//   [army and fury]     armyFormation, fury start and stop, allFollowHuntsAttack, countFury
//   [defence ink]       updateInkLevel
//   [leader relays]     heroShowSpear, the run starts and stops, heroShotSpear
#include <algorithm>
#include <charconv>
#include <climits>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/behavior/behavior_tree.h"
#include "engine/behavior/leader_follow.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"
#include "game/actors/heroController.h"
#include "game/actors/idleHuntHeroController.h"
#include "game/actors/idleHuntMonsterController.h"
#include "game/core/gameSaveData.h"
#include "game/core/idleHeroGameManager.h"
#include "game/ui/UIController.h"
#include "game/sounds/sounds.h"

namespace game {

void idleHeroGameManager::update() { drawDenfenseWall(); }

void idleHeroGameManager::drawDenfenseWall() {
    const engine::Input& input = scene().input();
    if (input.touchCount() > 0) {
        // Index loop: a touch's handling may start a battle, which never changes the touches.
        for (const engine::Touch& t : input.touches())
            HandleTouch(t.fingerId, {t.position.x, t.position.y, 0.0f}, t.phase);
        return;
    }
    engine::Vec2 p = input.mousePosition();
    engine::Vec3 at{p.x, p.y, 0.0f};
    if (input.mouseButtonDown()) HandleTouch(0, at, engine::TouchPhase::Began);
    if (input.mouseButtonHeld()) HandleTouch(0, at, engine::TouchPhase::Moved);
    if (input.mouseButtonUp()) HandleTouch(0, at, engine::TouchPhase::Ended);
}

// Battle taps take any finger; the board follows only the finger that lifted its group.
void idleHeroGameManager::HandleTouch(int touchFingerId, engine::Vec3 touch,
                                      engine::TouchPhase phase) {
    bool liftedByAnother = currHeroMoveAtrrib && touchFingerId != liftFinger_;
    switch (phase) {
        case engine::TouchPhase::Began:
            if (isGameStarted && isCameraToFightPos && !isReloading) {
                // A press on a battle control (the fury button, the leader's controls) is the
                // control's, not a shot: the finger's own point decides, mouse or touch.
                if (!uiController->isOverInterface({touch.x, touch.y})) getPowerMultiNumShot();
            } else {
                boardTouchBegan(touchFingerId, touch);
            }
            break;
        case engine::TouchPhase::Moved:
            if (!isGameStarted && !liftedByAnother) dragGroup(touch);
            break;
        case engine::TouchPhase::Ended:
            if (liftedByAnother) break;
            // A lift that outlived the start of a battle ends with its finger, at home.
            if (!isGameStarted) dropGroup();
            else cancelLift();
            break;
        case engine::TouchPhase::Canceled:
            // The system took the touch (a gesture, a call): the group goes home.
            if (!liftedByAnother) cancelLift();
            break;
        default:
            break;
    }
}

void idleHeroGameManager::getPowerMultiNumShot() {
    if (isWaitingForResult) return;
    getNearestMonster();
    isStartShot = true;
    uiController->getPowerMultiNum();
}

namespace {

// Area n's tile, found without building a string: the target search runs on every tap.
engine::Transform* boardArea(engine::GameObject& sceneGrp, int areaID) {
    static constexpr std::string_view prefix = "BaseTribeGrp/mergeArea/area";
    char path[prefix.size() + 12];
    std::copy(prefix.begin(), prefix.end(), path);
    char* end = std::to_chars(path + prefix.size(), path + sizeof path, areaID).ptr;
    return sceneGrp.transform().find(std::string_view(path, size_t(end - path)));
}

}  // namespace

void idleHeroGameManager::recycleDistNodes() {
    while (!rabbitRunDistDic.empty())
        spareDistNodes_.push_back(rabbitRunDistDic.extract(rabbitRunDistDic.begin()));
}

// Animals crowded on one spot share a key; asking first spares a node made only to be freed.
bool idleHeroGameManager::insertDist(float key, idleHuntMonsterController* animal) {
    if (rabbitRunDistDic.contains(key)) return false;
    if (spareDistNodes_.empty()) return rabbitRunDistDic.emplace(key, animal).second;
    auto node = std::move(spareDistNodes_.back());
    spareDistNodes_.pop_back();
    node.key() = key;
    node.mapped() = animal;
    rabbitRunDistDic.insert(std::move(node));
    return true;
}

// Keys are distance plus index × 1e-6, so of two animals equally far the earlier one in
// currMonsterList comes first once the keys are sorted.
void idleHeroGameManager::getNearestMonster() {
    if (!isGameStarted || currMonsterList.empty()) return;
    recycleDistNodes();
    rabbitRunDistList.clear();
    std::fill(nearestMonstersArray.begin(), nearestMonstersArray.end(), nullptr);
    for (const heroAreaAttribute& entry : gameStutasData->gameData.heroAreaList) {
        engine::Transform* area = boardArea(*sceneGrp, entry.areaID);
        if (!area || entry.areaID < 0 || size_t(entry.areaID) >= nearestMonstersArray.size())
            continue;
        recycleDistNodes();
        rabbitRunDistList.clear();
        engine::Vec3 from = area->position();
        for (size_t i = 0; i < currMonsterList.size(); ++i) {
            idleHuntMonsterController* animal = currMonsterList[i];
            float key = float(i) * 0.000001f +
                        glm::distance(animal->transform().position(), from);
            if (insertDist(key, animal)) rabbitRunDistList.push_back(key);
        }
        std::sort(rabbitRunDistList.begin(), rabbitRunDistList.end());
        nearestMonstersArray[size_t(entry.areaID)] =
            &rabbitRunDistDic[rabbitRunDistList.front()]->gameObject();
    }
    for (idleHuntHeroController* hunter : currHeroList) {
        int area = hunter->belongedToAreaID;
        if (area >= 0 && size_t(area) < nearestMonstersArray.size())
            hunter->currHeroAtkMonster = nearestMonstersArray[size_t(area)];
    }
}

engine::LeaderFollow* idleHeroGameManager::armyFormation() {
    auto* tree = heroGrp ? heroGrp->getComponent<engine::BehaviorTree>() : nullptr;
    auto* formation = tree ? tree->findTask<engine::LeaderFollow>("Leader Follow") : nullptr;
    if (!formation) return nullptr;
    // The army is whoever stands on the board now.
    formation->agents.clear();
    for (idleHuntHeroController* hunter : currHeroList)
        formation->agents.push_back(&hunter->gameObject());
    return formation;
}

namespace {

// A hunter's fury look and pace: its aura and its animation speed.
void setFury(engine::GameObject* hunter, bool on) {
    if (!hunter) return;
    if (engine::Transform* aura = hunter->transform().find("Stickman_01.c/furyEffect"))
        aura->gameObject().setActive(on);
    if (auto* animator = hunter->getComponent<engine::Animator>()) animator->speed = on ? 2.0f : 1.0f;
}

void setArmyFury(engine::LeaderFollow* formation, bool on) {
    if (!formation) return;
    setFury(formation->leader, on);
    for (engine::GameObject* agent : formation->agents) setFury(agent, on);
}

}  // namespace

void idleHeroGameManager::allHuntsFuryStart() {
    setArmyFury(armyFormation(), true);
    playSound(scene(), sound::fury);
    invokeRepeating("countFury", 0.1f, 0.1f);
}

void idleHeroGameManager::allHuntsFuryStop() { setArmyFury(armyFormation(), false); }

void idleHeroGameManager::allFollowHuntsAttack() {
    engine::LeaderFollow* formation = armyFormation();
    if (!formation || formation->agents.empty()) return;
    for (engine::GameObject* agent : formation->agents) {
        if (auto* tree = agent->getComponent<engine::BehaviorTree>()) tree->setEnabled(true);
        if (auto* hunter = agent->getComponent<idleHuntHeroController>()) hunter->showSpear();
    }
}

void idleHeroGameManager::countFury() {
    currentFuryValue += baseFuryMaxValue / (furyDurationTime / -0.1f);
    if (currentFuryValue <= 0.0f) {
        currentFuryValue = 0.0f;
        cancelInvoke("countFury");
    }
    uiController->refreshGameStatusUI();
}

void idleHeroGameManager::updateInkLevel() {
    gameSaveStatus& data = gameStutasData->gameData;
    if (data.wallLevel < INT_MAX) ++data.wallLevel;
    int level = playableLevel();
    if (level >= 1) {
        if (engine::Transform* effect = gameScenes[size_t(level - 1)]->transform().find(
                "wallBuilding/updateEffect")) {
            effect->gameObject().setActive(true);
            if (auto* particles = effect->gameObject().getComponent<engine::ParticleSystem>()) {
                particles->stop();
                particles->play();
            }
        }
    }
    currInkWallNum = currMaxInkNum =
        baseInkWallNum * (float(data.wallLevel) * 40.0f + 1000.0f) / 1000.0f;
}

void idleHeroGameManager::heroShowSpear() {
    if (currHero) currHero->showSpear();
}

void idleHeroGameManager::heroRunbackStart() {
    if (currHero) currHero->backwardStart();
}

void idleHeroGameManager::heroRunbackStop() {
    if (currHero) currHero->backwardStop();
}

void idleHeroGameManager::heroRunforwardStart() {
    if (currHero) currHero->forwardStart();
}

void idleHeroGameManager::heroRunforwardStop() {
    if (currHero) currHero->forwardStop();
}

void idleHeroGameManager::heroShotSpear() {
    if (currHero && !isFuryStart) currHero->shotSpear();
}

}  // namespace game
