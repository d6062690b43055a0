// The manager's merge board: groups placed from the save record, prices, buying areas and
// hunters with the hunter draw, and the board's touches: lift, drag, drop, move and merge.
//
// Sections, in order:
//   [placing]             areas and their hunters, creatAreaHeros, placing and removing
//                         groups, the board camera, hunters back to their places
//   [prices and buying]   prices, empty areas, buying areas and hunters, the draw, addNewHero
//   [the board's touches] the touched area, area looks, lift, drag, drop, move, merge
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/pool/pool.h"
#include "engine/render/render.h"
#include "engine/tween/tween.h"
#include "game/actors/idleHuntHeroController.h"
#include "game/core/gameSaveData.h"
#include "game/core/haptics.h"
#include "game/core/idleHeroGameManager.h"
#include "game/sounds/sounds.h"
#include "game/ui/UIController.h"

namespace game {
namespace {

constexpr int kHighestLevel = 5;
constexpr float kLift = 0.5f;  // metres a lifted group rises

enum areaLook { normalArea = 0, underFinger = 1, mergePartner = 2 };

}  // namespace

// ---- placing ------------------------------------------------------------------------------

engine::Transform* idleHeroGameManager::areaTransform(int area) const {
    if (!sceneGrp || area < 0 || area >= maxMergeAreaNum) return nullptr;
    char path[48];  // on the stack: a battle's start asks for every area
    std::snprintf(path, sizeof path, "BaseTribeGrp/mergeArea/area%d", area);
    return sceneGrp->transform().find(path);
}

engine::Transform* idleHeroGameManager::areaHeroGrp(int area) const {
    engine::Transform* t = areaTransform(area);
    return t ? t->find("heroGrp") : nullptr;
}

bool idleHeroGameManager::areaHasHunters(int area) const {
    engine::Transform* group = areaHeroGrp(area);
    if (!group) return false;
    for (engine::Transform* child : group->children())
        if (child->gameObject().activeSelf() &&
            child->gameObject().getComponent<idleHuntHeroController>())
            return true;
    return false;
}

void idleHeroGameManager::creatAreaHeros(bool isInit) {
    // The outlines follow unlockedAreaNum through the areas' looks.
    std::vector<heroAreaAttribute>& board = gameStutasData->gameData.heroAreaList;
    if (isInit) board.push_back({0, 0, 1});
    for (const heroAreaAttribute& entry : board)
        placeHeroGroup(entry.heroType, entry.heroAreaLevel, entry.areaID);
}

void idleHeroGameManager::placeHeroGroup(int kind, int level, int areaID) {
    engine::Transform* group = areaHeroGrp(areaID);
    // The record was checked on loading, so only a scene without these tables lands here.
    if (!group || kind < 0 || size_t(kind) >= heroPrefabs.size() || level < 1 ||
        size_t(level) > heroPrefabs[size_t(kind)].heroPrefab.size() ||
        size_t(level) > heroPosAttribs.size()) {
        engine::logWarning("BOARD", "no area ", areaID, " or hunter template for kind ", kind,
                           " level ", level, "; the group is not shown");
        return;
    }
    const engine::Template& tmpl = *heroPrefabs[size_t(kind)].heroPrefab[size_t(level - 1)];
    const std::vector<engine::GameObject*>& places = heroPosAttribs[size_t(level - 1)].heroPos;
    for (int k = 0; k < level && size_t(k) < places.size(); ++k) {
        engine::Vec3 home = places[size_t(k)]->transform().localPosition();
        engine::GameObject& spawned = scene().system<engine::Pool>().spawn(
            tmpl, group->transformPoint(home), tmpl.rotation, group);
        auto* hunter = spawned.getComponent<idleHuntHeroController>();
        if (!hunter) continue;
        hunter->oriLocalPostion = home;
        hunter->belongedToAreaID = areaID;
        currHeroList.push_back(hunter);
    }
}

void idleHeroGameManager::removeGroupHunters(engine::Transform& group) {
    std::vector<idleHuntHeroController*> hunters;
    group.gameObject().getComponentsInChildren(hunters);
    for (idleHuntHeroController* hunter : hunters) {
        if (!hunter->gameObject().activeSelf()) continue;
        std::erase(currHeroList, hunter);
        scene().system<engine::Pool>().despawn(hunter->gameObject());
    }
}

void idleHeroGameManager::setMainMenuCameraPos() {
    if (mainMenuCameraPos.size() < 3 || !heroMainCamera) return;
    int unlocked = gameStutasData->gameData.unlockedAreaNum;
    size_t index = unlocked <= 5 ? 0 : unlocked <= 10 ? 1 : 2;
    heroMainCamera->transform().setPosition(mainMenuCameraPos[index]);
}

void idleHeroGameManager::resetHeroPos() {
    for (idleHuntHeroController* hunter : currHeroList)
        hunter->transform().setLocalPosition(hunter->oriLocalPostion);
}

// ---- prices and buying --------------------------------------------------------------------

int idleHeroGameManager::currLevelUpMoney(int index) const {
    const gameSaveStatus& data = gameStutasData->gameData;
    if (index == 0) return clampToInt(std::int64_t(data.heroLevel) * 5 + 95);
    if (index == 1) return clampToInt(std::int64_t(data.unlockedAreaNum) * 10 + 70);
    return 0;
}

bool idleHeroGameManager::isHasEmptyArea() const {
    for (int n = 0; n < gameStutasData->gameData.unlockedAreaNum; ++n)
        if (!areaHasHunters(n)) return true;
    return false;
}

void idleHeroGameManager::buyMoreArea() {
    gameSaveStatus& data = gameStutasData->gameData;
    if (data.unlockedAreaNum >= maxMergeAreaNum) return;
    data.unlockedAreaNum += 1;
    if (newAreaEffect)
        if (engine::Transform* area = areaTransform(data.unlockedAreaNum - 1))
            scene().system<engine::Pool>().spawn(*newAreaEffect, area->position(),
                                                 newAreaEffect->rotation);
    setMainMenuCameraPos();
}

void idleHeroGameManager::buyMoreHeros() {
    gameSaveStatus& data = gameStutasData->gameData;
    data.heroLevel = std::min(data.heroLevel + 1, gameSaveStatus::savedRangeOf("heroLevel")->max);
    // Owed until claimed, so a save before the claim cannot lose it.
    data.pendingHeroClaims =
        std::min(data.pendingHeroClaims + 1, gameSaveStatus::savedRangeOf("pendingHeroClaims")->max);
    uiController->showGetArmyMenu();
}

namespace {

bool canMerge(const heroAreaAttribute& a, const heroAreaAttribute& b) {
    return a.heroType == b.heroType && a.heroAreaLevel == b.heroAreaLevel &&
           a.heroAreaLevel < kHighestLevel;
}

bool hasMerge(const std::vector<heroAreaAttribute>& groups) {
    for (size_t i = 0; i < groups.size(); ++i)
        for (size_t j = i + 1; j < groups.size(); ++j)
            if (canMerge(groups[i], groups[j])) return true;
    return false;
}

bool matchesGroup(const heroArmyAttrib& row, const std::vector<heroAreaAttribute>& groups) {
    heroAreaAttribute drawn{-1, row.heroType, row.level};
    return std::any_of(groups.begin(), groups.end(),
                       [&](const heroAreaAttribute& g) { return canMerge(g, drawn); });
}

}  // namespace

// The last free area of a fully bought board with no merge left: whatever else is drawn
// there would leave nothing to buy or merge ever again.
bool idleHeroGameManager::drawMustMerge() const {
    const gameSaveStatus& data = gameStutasData->gameData;
    if (data.unlockedAreaNum < maxMergeAreaNum) return false;
    int free = 0;
    for (int n = 0; n < data.unlockedAreaNum; ++n) free += areaHasHunters(n) ? 0 : 1;
    return free == 1 && !hasMerge(data.heroAreaList);
}

// A weighted draw among the first rows of every kind (levels 1 to 3 at most, fewer early on)
// and the rows whose drawFromLevel the game has reached; the first hunter a player buys is
// always the first kind's first row.
heroArmyAttrib idleHeroGameManager::getNewHero() {
    const gameSaveStatus& data = gameStutasData->gameData;
    heroBuyRandomList.clear();
    size_t rows = size_t(std::clamp(data.gameLevel, 1, 3));
    for (const heroArmyConfig& kind : heroArmyConfigs)
        for (size_t r = 0; r < kind.armyAttribs.size(); ++r) {
            const heroArmyAttrib& row = kind.armyAttribs[r];
            bool later = row.drawFromLevel > 0 && data.gameLevel >= row.drawFromLevel;
            if (r < rows || later) heroBuyRandomList.push_back(row);
        }
    if (drawMustMerge()) keepMergingRows();
    if (heroBuyRandomList.empty()) return {};
    float total = 0.0f;
    for (const heroArmyAttrib& row : heroBuyRandomList) total += row.showRate;
    const heroArmyAttrib* chosen = nullptr;
    for (const heroArmyAttrib& row : heroBuyRandomList) {
        if (scene().random().range(0.0f, total) < row.showRate) {
            chosen = &row;
            break;
        }
        total -= row.showRate;
    }
    if (data.heroLevel == 1 && !heroArmyConfigs.empty() && !heroArmyConfigs[0].armyAttribs.empty())
        return heroArmyConfigs[0].armyAttribs[0];
    return chosen ? *chosen : heroBuyRandomList.front();
}

// The draw narrowed to rows that merge with a group on the board; when none of the usual
// rows does, the board's own groups' rows.
void idleHeroGameManager::keepMergingRows() {
    const std::vector<heroAreaAttribute>& groups = gameStutasData->gameData.heroAreaList;
    std::vector<heroArmyAttrib> merging;
    for (const heroArmyAttrib& row : heroBuyRandomList)
        if (matchesGroup(row, groups)) merging.push_back(row);
    if (merging.empty())
        for (const heroArmyConfig& kind : heroArmyConfigs)
            for (const heroArmyAttrib& row : kind.armyAttribs)
                if (matchesGroup(row, groups)) merging.push_back(row);
    if (!merging.empty()) heroBuyRandomList.swap(merging);
}

void idleHeroGameManager::addNewHero(heroArmyAttrib heroAttrib) {
    gameSaveStatus& data = gameStutasData->gameData;
    const size_t kind = size_t(heroAttrib.heroType);
    if (heroAttrib.heroType < 0 || kind >= heroPrefabs.size() || heroAttrib.level < 1 ||
        size_t(heroAttrib.level) > heroPrefabs[kind].heroPrefab.size()) {
        // Nothing drawn yet (a claim before the reveal): no group of level 0 on the board.
        engine::logWarning("BOARD", "no hunter of kind ", heroAttrib.heroType, " level ",
                           heroAttrib.level, " to claim; nothing is placed");
        return;
    }
    int target = -1;
    for (int n = 0; n < maxMergeAreaNum && n < data.unlockedAreaNum; ++n)
        if (!areaHasHunters(n)) {
            target = n;
            break;
        }
    if (target < 0) {
        engine::logWarning("BOARD", "a hunter was claimed with no free area; it is not placed");
        return;
    }
    lastNewHeroPutAreaID = target;
    placeHeroGroup(heroAttrib.heroType, heroAttrib.level, target);
    data.heroAreaList.push_back({target, heroAttrib.heroType, heroAttrib.level});
    if (data.pendingHeroClaims > 0) --data.pendingHeroClaims;
    // It lands: from a metre up, after a moment, quickly down.
    engine::Transform& group = *areaHeroGrp(target);
    engine::Tweens& tweens = scene().system<engine::Tweens>();
    tweens.kill(group);
    engine::Vec3 at = group.localPosition();
    group.setLocalPosition({at.x, at.y + 1.0f, at.z});
    tweens.localMoveY(group, 0.0f, 0.3f)
        .setDelay(0.4f)
        .setEase(engine::Ease::InExpo)
        .onComplete([this] { showNewHeroPutEffect(); });
}

void idleHeroGameManager::showNewHeroPutEffect() {
    if (!heroUpdateEffect) return;
    if (engine::Transform* area = areaTransform(lastNewHeroPutAreaID))
        scene().system<engine::Pool>().spawn(*heroUpdateEffect, area->position(),
                                             heroUpdateEffect->rotation);
    playSound(scene(), sound::buy);
}

// ---- the board's touches ------------------------------------------------------------------

int idleHeroGameManager::touchedArea(engine::Vec3 touch) {
    clampPos = glm::clamp(touch, VIEW_PORT_LEFT_BOTTOM, VIEW_PORT_RIGHT_TOP);
    const engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) return -1;
    engine::Ray ray = camera->screenPointToRay({clampPos.x, clampPos.y});
    auto hit = scene().system<engine::Physics>().raycast(ray.origin, ray.direction, engine::kInfinity,
                                                         1u << gameLayer::board);
    if (!hit || !hit->collider->gameObject().compareTag("mergeArea")) return -1;
    // The area is the parent of the tile hit; its number follows "area" in its name.
    engine::Transform* area = hit->collider->transform().parent();
    if (!area || area->gameObject().name().size() <= 4) return -1;
    return std::atoi(area->gameObject().name().c_str() + 4);
}

void idleHeroGameManager::setAreaMode(int area, int mode) {
    engine::Transform* t = areaTransform(area);
    engine::Transform* tile = t ? t->find("areaBg") : nullptr;
    auto* renderer = tile ? tile->gameObject().getComponent<engine::MeshRenderer>() : nullptr;
    if (renderer && size_t(mode) < areaMode.size()) renderer->material = areaMode[size_t(mode)];
}

heroAreaAttribute* idleHeroGameManager::entryOfArea(int area) {
    for (heroAreaAttribute& entry : gameStutasData->gameData.heroAreaList)
        if (entry.areaID == area) return &entry;
    return nullptr;
}

heroAreaAttribute* idleHeroGameManager::liftedEntry() {
    if (!currHeroMoveAtrrib || !currHeroMoveGrp) return nullptr;
    heroAreaAttribute* entry = entryOfArea(currHeroMoveAtrrib->areaID);
    return entry && *entry == *currHeroMoveAtrrib ? entry : nullptr;
}

void idleHeroGameManager::markPartners(const heroAreaAttribute& lifted) {
    for (const heroAreaAttribute& entry : gameStutasData->gameData.heroAreaList)
        if (&entry != &lifted)
            setAreaMode(entry.areaID, canMerge(entry, lifted) ? mergePartner : normalArea);
}

void idleHeroGameManager::setLiftedTint(bool red) {
    engine::GameObject* group = currHeroMoveGrp.get();
    if (!group) return;
    std::vector<idleHuntHeroController*> hunters;
    group->getComponentsInChildren(hunters);
    for (idleHuntHeroController* hunter : hunters)
        red ? hunter->showNoPutEffect() : hunter->finishNoPutEffect();
}

bool idleHeroGameManager::fingerDown(int fingerId) const {
    for (const engine::Touch& t : scene().input().touches())
        if (t.fingerId == fingerId) return true;
    return false;
}

// One finger at a time: while a group is lifted, another finger lifts nothing. A lift whose
// finger is gone without an end (or the mouse pressed again) is put down first, so a lost
// end never keeps the board from being used.
void idleHeroGameManager::boardTouchBegan(int fingerId, engine::Vec3 touch) {
    if (currHeroMoveAtrrib) {
        if (fingerId != liftFinger_ && fingerDown(liftFinger_)) return;
        cancelLift();
    }
    liftGroup(touch);
    if (currHeroMoveAtrrib) liftFinger_ = fingerId;
}

void idleHeroGameManager::liftGroup(engine::Vec3 touch) {
    // A touch that begins on a button is the button's, not a lift of what lies behind it.
    if (!uiController->mainMunGrp->activeInHierarchy() || uiController->getMobileTouched()) return;
    int area = touchedArea(touch);
    if (area < 0 || !areaHasHunters(area)) return;
    heroAreaAttribute* entry = entryOfArea(area);
    if (!entry) return;
    engine::Transform& group = *areaHeroGrp(area);
    currHeroMoveGrp = group.gameObject();
    engine::Tweens& tweens = scene().system<engine::Tweens>();
    tweens.kill(group);
    group.setLocalPosition(engine::Vec3(0.0f));
    tweens.localMoveY(group, kLift, 0.2f).setRelative().setEase(engine::Ease::Linear);
    currHeroLocateAreaIndex = area;
    currHeroMoveAtrrib = *entry;
    uiController->showHeroLevelInfor(entry->heroAreaLevel, group);
    markPartners(*entry);
    setAreaMode(area, underFinger);
}

void idleHeroGameManager::dragGroup(engine::Vec3 touch) {
    const gameSaveStatus& data = gameStutasData->gameData;
    int area = touchedArea(touch);
    if (area < 0 || area >= data.unlockedAreaNum) return;
    currHeroLocateAreaIndex = area;
    const heroAreaAttribute* entry = liftedEntry();
    if (!entry) return;
    const heroAreaAttribute lifted = *entry;
    engine::Transform& group = currHeroMoveGrp->transform();
    scene().system<engine::Tweens>().kill(group);
    bool home = area == lifted.areaID;
    if (home) {
        group.setLocalPosition({0.0f, kLift, 0.0f});
    } else {
        engine::Vec3 over = areaHeroGrp(area)->position();
        group.setPosition({over.x, kLift, over.z});
    }
    for (int n = 0; n < data.unlockedAreaNum; ++n) setAreaMode(n, normalArea);
    setAreaMode(area, underFinger);
    markPartners(*entry);
    if (!home) setAreaMode(lifted.areaID, normalArea);
    uiController->showHeroLevelInfor(lifted.heroAreaLevel, group);
    // Over a group it cannot join, the popup shakes and the lifted hunters glow red.
    const heroAreaAttribute* there = entryOfArea(area);
    bool refused = !home && areaHasHunters(area) && there &&
                   (there->heroType != lifted.heroType || there->heroAreaLevel != lifted.heroAreaLevel);
    uiController->heroLevelInforShockEffect(!refused);
    setLiftedTint(refused);
}

void idleHeroGameManager::dropGroup() {
    if (!currHeroMoveAtrrib) return;
    const heroAreaAttribute* entry = liftedEntry();
    if (!entry) {
        cancelLift();  // the record changed under the lift: nothing to move
        return;
    }
    const gameSaveStatus& data = gameStutasData->gameData;
    const heroAreaAttribute lifted = *entry;  // a copy: moving and merging change the list
    int target = currHeroLocateAreaIndex;
    lowerLiftedGroup();
    if (!areaHasHunters(target) && target >= 0 && target < data.unlockedAreaNum) {
        moveGroup(lifted, target);
    } else {
        mergeGroup(lifted, target);
    }
    endLift();
    uiController->refreshGameStatusUI();  // a merge frees an area: the buy button may light
}

void idleHeroGameManager::cancelLift() {
    if (!currHeroMoveAtrrib) return;
    lowerLiftedGroup();
    endLift();
}

void idleHeroGameManager::lowerLiftedGroup() {
    if (engine::GameObject* group = currHeroMoveGrp.get()) {
        scene().system<engine::Tweens>().kill(group->transform());
        group->transform().setLocalPosition(engine::Vec3(0.0f));
    }
    uiController->closeHeroLevelInfor();
    uiController->heroLevelInforShockEffect(true);
    setLiftedTint(false);
}

void idleHeroGameManager::endLift() {
    for (int n = 0; n < gameStutasData->gameData.unlockedAreaNum; ++n) setAreaMode(n, normalArea);
    currHeroMoveAtrrib.reset();
    currHeroMoveGrp.reset();
}

void idleHeroGameManager::moveGroup(const heroAreaAttribute& lifted, int target) {
    engine::Transform& from = *areaHeroGrp(lifted.areaID);
    placeHeroGroup(lifted.heroType, lifted.heroAreaLevel, target);
    if (heroAreaAttribute* entry = entryOfArea(lifted.areaID)) entry->areaID = target;
    removeGroupHunters(from);
}

void idleHeroGameManager::mergeGroup(const heroAreaAttribute& lifted, int target) {
    std::vector<heroAreaAttribute>& board = gameStutasData->gameData.heroAreaList;
    auto partner = std::find_if(board.begin(), board.end(), [&](const heroAreaAttribute& e) {
        return e.areaID == target && e.areaID != lifted.areaID && e.heroType == lifted.heroType;
    });
    if (partner == board.end() || !canMerge(*partner, lifted))
        return;  // another kind, another level, its own area, or already the highest
    removeGroupHunters(*areaHeroGrp(target));
    partner->heroAreaLevel += 1;
    int level = partner->heroAreaLevel;
    if (!isTutorialFinished(0)) {
        tutorialSetFinished(0);
        if (engine::Transform* lesson = uiController->mainMunGrp->transform().find("tutorialMergeGrp"))
            lesson->gameObject().setActive(false);
    }
    if (heroUpdateEffect)
        scene().system<engine::Pool>().spawn(*heroUpdateEffect, areaTransform(target)->position(),
                                             heroUpdateEffect->rotation);
    placeHeroGroup(lifted.heroType, level, target);
    removeGroupHunters(*areaHeroGrp(lifted.areaID));
    std::erase_if(board, [&](const heroAreaAttribute& e) { return e == lifted; });
    playSound(scene(), sound::merge);
    pulsePhone(scene());
}

}  // namespace game
