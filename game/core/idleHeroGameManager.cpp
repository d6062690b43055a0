// The manager's start-up, save file and level flow.
//
// Sections, in order:
//   [field table]                      every number, bool and string field by name
//   [start-up and application events]  start, pause, quit
//   [save file]                        load, repair, fresh data, save, preferences, tutorials
//   [level flow]                       playable level, creatLevel, camera flight, result,
//                                      next / back / restart / revive, coins
//   [waves]                            spawn timers, showLevelMonster, bosses, judgements
#include "game/core/idleHeroGameManager.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/persist/preferences.h"
#include "engine/persist/save_serializer.h"
#include "engine/pool/pool.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/ui.h"
#include "game/actors/heroController.h"
#include "game/actors/idleHuntHeroController.h"
#include "game/actors/idleHuntMonsterController.h"
#include "game/actors/monsterController.h"
#include "game/core/gameSaveData.h"
#include "game/core/haptics.h"
#include "game/services/analyticsServices.h"
#include "game/timing/stg3DTime.h"
#include "game/ui/UIController.h"
#include "game/sounds/sounds.h"

namespace game {
namespace {

using M = idleHeroGameManager;

const char* const kSaveTag = "SAVE";
const char* const kLevelTag = "LEVEL";
// nextLevel counts sub-levels from 1 to this number, then goes back to 1 and raises the level.
constexpr int kSubLevels = 5;
// Battle seconds after a revive before the animals the result took away run in again.
constexpr float kReviveReleaseDelay = 1.0f;

// Adds in 64 bits and clamps the sum, because overflow of a signed int is undefined. With value
// 2147483647 and add 1 the result stays 2147483647.
int saturatingAdd(int value, int add) {
    long long sum = (long long)value + add;
    return int(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

}  // namespace

const fieldTable<M>& idleHeroGameManager::fields() {
    using S = fieldSource;
    // Built on the first call and shared by all later ones. An entry pairs a name with a member
    // pointer and with the source the field's value comes from.
    static const fieldTable<M> table = {
        {"basePower", &M::basePower, S::Scene},
        {"baseMaxPower", &M::baseMaxPower, S::Scene},
        {"baseFullPowerTime", &M::baseFullPowerTime, S::Default},
        {"currFullPowrTime", &M::currFullPowrTime, S::RunTime},
        {"currMaxPower", &M::currMaxPower, S::RunTime},
        {"baseMinPitchPower", &M::baseMinPitchPower, S::Default},
        {"basePowerUpdatePercent", &M::basePowerUpdatePercent, S::Scene},
        {"heroBaseBlood", &M::heroBaseBlood, S::Scene},
        {"heroBaseBloodUpdateAdd", &M::heroBaseBloodUpdateAdd, S::Scene},
        {"heroBaseSpearNum", &M::heroBaseSpearNum, S::Scene},
        {"heroBaseSpearNumUpdateAdd", &M::heroBaseSpearNumUpdateAdd, S::Scene},
        {"heroBaseRunSpeed", &M::heroBaseRunSpeed, S::Scene},
        {"heroBaseRunSpeedUpdatePercent", &M::heroBaseRunSpeedUpdatePercent, S::Scene},
        {"isPhoneVibrate", &M::isPhoneVibrate, S::Default},
        {"heroMaxLifeNum", &M::heroMaxLifeNum, S::Default},
        {"baseFuryMaxValue", &M::baseFuryMaxValue, S::Scene},
        {"currentFuryValue", &M::currentFuryValue, S::RunTime},
        {"furySpearBonusMaxNum", &M::furySpearBonusMaxNum, S::Scene},
        {"isFuryStart", &M::isFuryStart, S::RunTime},
        {"furyDurationTime", &M::furyDurationTime, S::Scene},
        {"baseInkWallNum", &M::baseInkWallNum, S::Default},
        {"baseWallInkCost", &M::baseWallInkCost, S::Default},
        {"currInkWallNum", &M::currInkWallNum, S::RunTime},
        {"currMaxInkNum", &M::currMaxInkNum, S::RunTime},
        {"baseCoinNum", &M::baseCoinNum, S::Default},
        // The board has exactly 15 areas in the scene, so this one is not data.
        {"maxMergeAreaNum", &M::maxMergeAreaNum, S::Fixed},
        {"reloadInterval", &M::reloadInterval, S::Default},
        {"currPowerMultiNum", &M::currPowerMultiNum, S::RunTime},
        {"gameDataFile", &M::gameDataFile, S::Fixed},
        {"gameDataTag", &M::gameDataTag, S::Fixed},
        {"haveGotOfflineGoldNow", &M::haveGotOfflineGoldNow, S::Scene},
        {"gameCurrentTimeStr", &M::gameCurrentTimeStr, S::Fixed},
        {"isGameStarted", &M::isGameStarted, S::RunTime},
        {"isCameraToFightPos", &M::isCameraToFightPos, S::RunTime},
        {"currLevelSucceed", &M::currLevelSucceed, S::RunTime},
        {"isWaitingForResult", &M::isWaitingForResult, S::RunTime},
        {"isReloading", &M::isReloading, S::RunTime},
        {"isStartShot", &M::isStartShot, S::RunTime},
        {"pRandom", &M::pRandom, S::RunTime},
        {"currHeroLocateAreaIndex", &M::currHeroLocateAreaIndex, S::RunTime},
        {"lastNewHeroPutAreaID", &M::lastNewHeroPutAreaID, S::RunTime},
    };
    return table;
}

idleHeroGameManager::idleHeroGameManager() {
    // The first manager built takes Instance; a further one leaves it alone, and the destructor
    // clears it only for its holder.
    if (!Instance) Instance = this;
    // invoke and cancelInvoke find an operation by this string, so the name here must match the
    // one showLevelResult and the others pass.
    bindOperation("showResultMenu", [this] { showResultMenu(); });
    bindOperation("countFury", [this] { countFury(); });
}

idleHeroGameManager::~idleHeroGameManager() {
    // A reloaded scene makes a new manager; it must not find this one gone but still set.
    if (Instance == this) Instance = nullptr;
}

// ---------------------------------------------------------------------------------------
// Start-up and application events

void idleHeroGameManager::start() {
    assert(uiController && heroMainCamera && sceneGrp && monsterSpawenGrp && mapCenter &&
           "the scene builder gives the manager its interface and scene objects before start");
    spearList.clear();
    currMonsterList.clear();
    currChaseMonsterList.clear();
    currFullPowrTime = baseFullPowerTime;
    currLevelSucceed = false;
    // Must run before creatLevel, which reads the level and sub-level through gameStutasData; that
    // pointer is set on each path through loadGame.
    loadGame();
    scene().device().setNeverSleep(true);
    VIEW_PORT_LEFT_BOTTOM = engine::Vec3(0.0f);
    VIEW_PORT_RIGHT_TOP = {float(scene().screen().width), float(scene().screen().height), 0.0f};
    clampPos = engine::Vec3(0.0f);
    rabbitRunDistDic.clear();
    rabbitRunDistList.clear();
    clearTimerEntries(levelShowMonsterAtrribDic);
    heroBuyRandomList.clear();
    // One slot per board area, with nullptr standing for no animal.
    nearestMonstersArray.assign(size_t(maxMergeAreaNum), nullptr);
    creatLevel(gameStutasData->gameData.gameLevel);
    setMainMenuCameraPos();
    isGameStarted = false;
    uiController->showMainMenu();
}

void idleHeroGameManager::onApplicationPause(bool paused) {
    // A pause is handled like a quit, since a phone may end a paused app without telling it again.
    // Coming back from a pause does nothing here.
    if (paused) onApplicationQuit();
}

void idleHeroGameManager::onApplicationQuit() {
    // Without a store neither the flag nor the record is written; saveGame makes the same test for
    // itself.
    if (saveStore) saveStore->saveBool("LeaveGameFlag", true);
    saveGame();
}

// ---------------------------------------------------------------------------------------
// Save file

void idleHeroGameManager::loadGame() {
    // A missing store is treated like a missing file: the game still starts, with fresh data.
    if (!saveStore || !saveStore->fileExists(gameDataFile)) {
        creatGameData();
        return;
    }
    engine::ReadResult<storedSaveStatus> read =
        saveStore->read<storedSaveStatus>(gameDataFile, gameDataTag);
    if (!read.ok()) {
        // The serializer has kept an unreadable file aside (never overwritten) and said why.
        if (read.status == engine::ReadStatus::Broken)
            engine::logWarning(kSaveTag, "[", gameDataFile,
                               "] unreadable, the game starts from fresh data");
        else
            engine::logWarning(kSaveTag, "[", gameDataFile, "] holds no record ", gameDataTag,
                               ", the game starts from fresh data");
        startFreshData();
        return;
    }
    // The component is fetched first, then the record that was read replaces its contents whole.
    gameStutasData = &recordComponent();
    gameStutasData->gameData = std::move(read.value.status);
    for (const std::string& problem : read.value.problems)
        engine::logWarning(kSaveTag, "[", gameDataFile, "] ", problem);
    // Comes before the board is filled, because the hunters' kinds, levels and areas index the
    // scene's tables and must be in range by then. Bought hunters are claimed last, once the saved
    // ones are on the board.
    repairLoadedRecord();
    creatAreaHeros(false);
    claimPendingHeroes();
    const gameSaveStatus& data = gameStutasData->gameData;
    // The three option handlers get the opposite of the stored flag: a stored true is passed as
    // false.
    uiController->musicOptionClick(!data.isMusicOn);
    uiController->soundEffectOptionClick(!data.isSoundOn);
    uiController->vibrateOptionClick(!data.isVibrateOn);
}

saveLimits idleHeroGameManager::recordLimits() const {
    saveLimits limits;
    limits.heroKinds = int(heroArmyConfigs.size());
    // Takes the shortest table of all kinds, so a level within the limit has a row whichever kind
    // the hunter is. Tables of 5, 5, 4 and 5 rows give 4; longer ones cannot raise the limit above
    // the default of 5.
    for (const heroArmyConfig& kind : heroArmyConfigs)
        limits.heroLevels = std::min(limits.heroLevels, int(kind.armyAttribs.size()));
    limits.boardAreas = maxMergeAreaNum;
    return limits;
}

void idleHeroGameManager::repairLoadedRecord() {
    for (const std::string& repair : repairSaveStatus(gameStutasData->gameData, recordLimits()))
        engine::logWarning(kSaveTag, "[", gameDataFile, "] ", repair);
}

// The coins and the price step of a buy were saved with it, so its hunter is owed: drawn as
// the reveal would have drawn it, and landed in the first free area.
void idleHeroGameManager::claimPendingHeroes() {
    gameSaveStatus& data = gameStutasData->gameData;
    // The loop relies on addNewHero lowering pendingHeroClaims. If the count has not moved after a
    // call, the break below ends it, as it would otherwise spin forever. Hunters that find the
    // board full stay counted in the record, so a later load tries them again.
    while (data.pendingHeroClaims > 0 && isHasEmptyArea()) {
        const int before = data.pendingHeroClaims;
        addNewHero(getNewHero());
        if (data.pendingHeroClaims == before) break;  // the data could not make the hunter
        engine::logInfo(kSaveTag, "a hunter bought before the game closed is placed on area ",
                        lastNewHeroPutAreaID);
    }
    if (data.pendingHeroClaims > 0)
        engine::logWarning(kSaveTag, "hunters bought before the game closed wait for a free ",
                           "area: ", data.pendingHeroClaims);
}

void idleHeroGameManager::creatGameData() {
    engine::logInfo(kSaveTag, "Can't load from file ", gameDataFile,
                    " file does not exist, then init all game data.");
    startFreshData();
}

// Used both when there is no file and when the file gives no record. The record is reset before
// creatAreaHeros runs, and true tells that call that the game is a new one.
void idleHeroGameManager::startFreshData() {
    gameStutasData = &recordComponent();
    gameStutasData->initGameSaveData();
    creatAreaHeros(true);
}

gameSaveData& idleHeroGameManager::recordComponent() {
    // Reuses the record component if the object already has one, so loading and starting fresh
    // both fill the same component and gameStutasData keeps pointing at it.
    if (auto* record = gameObject().getComponent<gameSaveData>()) return *record;
    return gameObject().addComponent<gameSaveData>();
}

void idleHeroGameManager::saveGame() {
    // Before loadGame has set the record there is nothing to write, so an early pause or quit
    // leaves the file as it is.
    if (!gameStutasData || !saveStore) return;
    engine::SaveSerializer::Writer writer = saveStore->openWriter(gameDataFile);
    gameSaveStatus& data = gameStutasData->gameData;
    // The stamp is renewed when there is none yet or when haveGotOfflineGoldNow is set. Otherwise
    // the earlier time stays in the record, however many saves follow.
    if (data.currGameOffTime.empty() || haveGotOfflineGoldNow)
        data.currGameOffTime = saveCurrentTimeToString();
    writer.write(gameDataTag, data);
    writer.commit();
}

std::string idleHeroGameManager::saveCurrentTimeToString() {
    // The stamp is also kept in gameCurrentTimeStr, so calling this changes the manager as well as
    // returning the text.
    gameCurrentTimeStr = packedTimeStamp(scene().device().now());
    return gameCurrentTimeStr;
}

engine::Preferences& idleHeroGameManager::preferences() {
    assert(saveStore && "the scene builder gives the manager its store");
    // Made on first use, because the store is handed over after construction. The object refers to
    // that store, so the store must outlive it.
    if (!preferences_) preferences_ = std::make_unique<engine::Preferences>(*saveStore);
    return *preferences_;
}

bool idleHeroGameManager::isTutorialFinished(int step) {
    // The key is the word followed by the step, so step 3 uses "tutorialFinished3";
    // tutorialSetFinished must build the same key. No store, no key or a stored false all count as
    // not finished.
    std::string key = engine::cat("tutorialFinished", step);
    return saveStore && saveStore->keyExists(key) && saveStore->loadBool(key);
}

void idleHeroGameManager::tutorialSetFinished(int step) {
    if (saveStore) saveStore->saveBool(engine::cat("tutorialFinished", step), true);
}

// ---------------------------------------------------------------------------------------
// Level flow

int idleHeroGameManager::playableLevel() const {
    // A level needs both its waves and its landscape, so the shorter list sets the last one. With
    // 10 configurations and 8 landscapes, game level 9 plays as level 8. If either list is empty
    // the result is 0, which is why callers test for at least 1 before they subtract 1 to get an
    // index.
    int last = int(std::min(levelConfigs.size(), gameScenes.size()));
    return std::min(gameStutasData->gameData.gameLevel, last);
}

float idleHeroGameManager::levelHealthScale() const {
    // Uses the level really played, so a player past the end meets the last level's health scale.
    // With no playable level the factor is a neutral 1.
    int level = playableLevel();
    return level >= 1 ? levelConfigs[size_t(level - 1)].healthScale : 1.0f;
}

bool idleHeroGameManager::isBeyondLastLevel() const {
    // Compares the stored level with its capped value: stored 9 against playable 8 is beyond, 8
    // against 8 is not.
    return gameStutasData->gameData.gameLevel > playableLevel();
}

const idleHeroGameManager::subLevelConfig* idleHeroGameManager::currentWave() const {
    int level = playableLevel();
    int sub = gameStutasData->gameData.gameSubLevel;
    // Levels and sub-levels count from 1 and the lists from 0. The tests come before the
    // subtraction, because 0 - 1 turned into size_t would be a huge index. nullptr means there is
    // no battle to play, and canStartBattle then refuses to start one. The pointer returned leads
    // into levelConfigs and holds as long as that list is unchanged.
    if (level < 1) return nullptr;
    const levelConfig& config = levelConfigs[size_t(level - 1)];
    if (sub < 1 || size_t(sub) > config.subLevelConfigs.size()) return nullptr;
    return &config.subLevelConfigs[size_t(sub - 1)];
}

void idleHeroGameManager::creatLevel(int /*level: the current gameLevel is used*/) {
    // Clears what the last battle left before anything new is scheduled. The flags go first: with
    // isWaitingForResult still set, showLevelResult would ignore the new battle's result.
    isWaitingForResult = false;
    currLevelSucceed = false;
    isReviveUsed = false;
    // A result still pending from the battle being left must not land on the new level.
    cancelInvoke("showResultMenu");
    // Normally showResultMenu has sent them back already; a battle left without a result
    // (back to the menu mid-fight) must not leave its animals running.
    clearLiveAnimals();
    // These lists belong to the battle being left; if they stayed, a revive in the new level would
    // bring in the old level's animals.
    clearedByResult.clear();
    chasersClearedByResult.clear();
    // Must come before scheduleWaves, or the clearing would take the new wave's timers too.
    if (stg3DTime::time) stg3DTime::time->clearAllTimers();
    // Every old timer is gone, so its entries can go too; this keeps memory flat over a long run.
    clearTimerEntries(levelShowMonsterAtrribDic);
    clearTimerEntries(chaseShowMonsterDic);
    // All landscapes are switched off first, so at most one is showing whichever was on before.
    for (engine::GameObject* landscape : gameScenes) landscape->setActive(false);
    // Beyond the last level the last one is played again, so the game never runs dry.
    int level = playableLevel();
    if (level >= 1) gameScenes[size_t(level - 1)]->setActive(true);
    // The spawn timers are set here, while the level is built, and not when the battle starts.
    // Without a wave none are set, and canStartBattle keeps such a level from being fought.
    if (const subLevelConfig* wave = currentWave()) scheduleWaves(*wave);
}

// A player past the last level is told once that new lands are coming, then plays the last
// level again; a level the data cannot make a battle of keeps the game in the menu.
bool idleHeroGameManager::canStartBattle() {
    if (UIController* ui = UIController::Instance) {
        if (!currentWave()) {
            ui->showLevelUpdateSoon();
            return false;
        }
        // The flag lives in the manager and not in the save, so the notice can appear again after
        // a restart of the game. Unlike the case above it does not stop the battle.
        if (isBeyondLastLevel() && !levelUpdateSoonShown_) {
            levelUpdateSoonShown_ = true;
            ui->showLevelUpdateSoon();
        }
    }
    return currentWave() != nullptr;
}

void idleHeroGameManager::startCurrGame() {
    sendBattleStartEvent();
    cancelInvoke("showResultMenu");
    if (!canStartBattle()) return;
    // Every battle finds the leader whole at the tribe's edge, with the upgrades bought since.
    if (currHero) currHero->prepareForBattle();
    // Set only after canStartBattle has agreed, so a refused start leaves the game in the menu
    // with the camera at rest.
    isGameStarted = true;
    playCameraFlight();
    uiController->mainMunGrp->setActive(false);
}

void idleHeroGameManager::finishedCameraFight() {
    // Marks that the battle view is reached. reviveHero tests this flag to tell a battle it can
    // resume from a result shown elsewhere; restartLevel sets it directly because it skips the
    // flight.
    isCameraToFightPos = true;
    uiController->showFightStartMenu();
}

void idleHeroGameManager::showLevelResult(bool isSucceed) {
    // The first result wins. While one is pending or its menu is open, a later call is ignored, so
    // a win cannot turn into a loss within that second.
    if (isWaitingForResult || uiController->resultMenu->activeInHierarchy()) return;
    currLevelSucceed = isSucceed;
    isWaitingForResult = true;
    cancelInvoke("showResultMenu");
    if (isSucceed) allHuntsVictory();
    // Leaves one second for the hunters' victory before the menu opens. creatLevel, startCurrGame
    // and reviveHero cancel the call by the same name.
    invoke("showResultMenu", 1.0f);
}

void idleHeroGameManager::showResultMenu() {
    isGameStarted = false;
    // Notes the animals still on the field, so that reviveHero can send them in again. This must
    // happen before clearLiveAnimals, which empties both lists and returns the animals to the
    // pool. Kind and boss flag are kept, but not health: a returning animal is spawned anew.
    clearedByResult.clear();
    for (idleHuntMonsterController* animal : currMonsterList)
        clearedByResult.push_back({animal->enemyType, kReviveReleaseDelay, animal->isBoss});
    chasersClearedByResult.clear();
    // Chasers are noted as ordinary animals, since showChaseMonster has no boss treatment to
    // repeat.
    for (monsterController* chaser : currChaseMonsterList)
        chasersClearedByResult.push_back({chaser->enemyType, kReviveReleaseDelay, false});
    clearLiveAnimals();
    uiController->showBattleResultMenu(currLevelSucceed);
}

void idleHeroGameManager::nextLevel() {
    gameSaveStatus& data = gameStutasData->gameData;
    // Winning sub-level 5 of level 3 gives 6, which is past kSubLevels, so the record moves to
    // level 4, sub-level 1. The step is made before creatLevel, which schedules whatever wave the
    // record names.
    data.gameSubLevel = saturatingAdd(data.gameSubLevel, 1);
    if (data.gameSubLevel > kSubLevels) {
        data.gameSubLevel = 1;
        data.gameLevel = saturatingAdd(data.gameLevel, 1);
    }
    setMainMenuCameraPos();
    resetHeroPos();
    creatLevel(data.gameLevel);
    isGameStarted = false;
    isCameraToFightPos = false;
    isReloading = false;
    uiController->resetUI();
    uiController->showMainMenu();
    rewindCameraFlight();
    // Ends what allHuntsVictory began when the battle was won.
    for (idleHuntHeroController* hunter : currHeroList) hunter->victoryStop();
}

void idleHeroGameManager::backToMenuLevel() {
    resetHeroPos();
    // The record is not advanced, so this sets up the same wave again from its first timer.
    creatLevel(gameStutasData->gameData.gameLevel);
    setMainMenuCameraPos();
    isGameStarted = false;
    isCameraToFightPos = false;
    uiController->resetUI();
    uiController->showMainMenu();
    rewindCameraFlight();
}

void idleHeroGameManager::restartLevel() {
    sendBattleStartEvent();
    if (!canStartBattle()) {
        // creatLevel has not run yet at this point, so the way back to the menu does the whole
        // reset itself.
        backToMenuLevel();
        return;
    }
    resetHeroPos();
    creatLevel(gameStutasData->gameData.gameLevel);
    if (currHero) currHero->prepareForBattle();
    isGameStarted = true;
    // A restart begins in the battle view without the camera flight, so the flag that
    // finishedCameraFight would set is set here.
    isCameraToFightPos = true;
    uiController->resetUI();
    uiController->showFightStartMenu();
}

// The battle goes on after a revive, so it must be able to end again: the pending flag goes,
// the battle display comes back (without it no tap is judged), and the animals the result
// screen took off the field run in again from the spawn points. With nothing at all left to
// fight, the revived battle is won at once.
void idleHeroGameManager::reviveHero() {
    if (currHero) currHero->heroRecovery();
    isGameStarted = true;
    isWaitingForResult = false;
    cancelInvoke("showResultMenu");  // a revive inside the result's second keeps the battle
    UIController& ui = *uiController;
    ui.resultMenu->setActive(false);
    ui.gamestateGrp->setActive(false);
    ui.aimIcon->setActive(true);
    ui.aimIcon->transform().setLocalPosition(engine::Vec3(0.0f));
    ui.aimIcon->setActive(false);
    ui.lowBloodEffect->setActive(false);
    ui.refreshGameStatusUI();
    if (!isCameraToFightPos) return;  // not a battle's result: nothing to resume
    ui.showFightStartMenu();
    std::vector<enemyConfig> returning;
    // Swapping empties the member list, so a second revive cannot bring the same animals back
    // twice. After a revive that comes before the result menu opens, both lists are empty, because
    // the animals never left the field. Bosses keep their flag and get the boss treatment again in
    // showLevelMonster.
    returning.swap(clearedByResult);
    for (const enemyConfig& animal : returning) addSpawnTimer(animal);
    returning.clear();
    returning.swap(chasersClearedByResult);
    for (const enemyConfig& chaser : returning) addChaseTimer(chaser);
    // Comes after the timers are added: one returning animal is enough to keep the timer count
    // above 0 and the battle going.
    if (judgeAllMonsterDeath()) showLevelResult(true);
}

void idleHeroGameManager::restartScene() {
    // Saved first, because the reloaded scene builds a new manager that reads its progress from
    // the file.
    saveGame();
    scene().system<engine::Pool>().despawnAll();
    scene().requestReload();
}

void idleHeroGameManager::gameAddMoney(int coinValue, bool isDiamond) {
    gameSaveStatus& data = gameStutasData->gameData;
    // A reference, so the sum goes straight into the chosen account. A negative coinValue takes
    // away from it.
    int& account = isDiamond ? data.gameDiamond : data.gameMoney;
    account = saturatingAdd(account, coinValue);
}

void idleHeroGameManager::startRefreshUI() {
    uiController->refreshGameStatusUI();
}

void idleHeroGameManager::sendBattleStartEvent() {
    const gameSaveStatus& data = gameStutasData->gameData;
    const char* platform = UIController::Instance ? UIController::Instance->game_platform.c_str() : "IOS";
    char name[64];  // on the stack: the platform is "IOS" or "ANDROID"
    // Builds names such as "IOS_Start_Level_3". snprintf cuts a longer name at 63 characters
    // instead of writing past the buffer.
    std::snprintf(name, sizeof name, "%s_Start_Level_%d", platform, data.gameLevel);
    analyticsServices::reportEvent(scene(), name);
    analyticsServices::logEvent(scene(), name, {{"Sub Level", data.gameSubLevel}});
}

void idleHeroGameManager::playCameraFlight() {
    if (auto* flight = heroMainCamera->getComponent<engine::TweenAnimation>()) flight->play();
}

void idleHeroGameManager::rewindCameraFlight() {
    if (auto* flight = heroMainCamera->getComponent<engine::TweenAnimation>()) {
        flight->restart();
        flight->pause();
    }
    // The flight keeps the pose it first started from; once more areas are bought the board
    // view stands elsewhere, so the next flight must start from wherever the camera stands.
    scene().system<engine::Tweens>().kill(heroMainCamera->transform());
    setMainMenuCameraPos();
}

// ---------------------------------------------------------------------------------------
// Waves

void idleHeroGameManager::scheduleWaves(const subLevelConfig& wave) {
    // Ordinary animals and bosses share one kind of timer; the entry's own isBoss flag, not the
    // list it stands in, decides on the boss treatment.
    for (const enemyConfig& entry : wave.enemyConfigs) addSpawnTimer(entry);
    for (const enemyConfig& entry : wave.bossEnemyConfigs) addSpawnTimer(entry);
    for (const enemyConfig& entry : wave.chaseEnemyConfigs) addChaseTimer(entry);
}

void idleHeroGameManager::addChaseTimer(const enemyConfig& entry) {
    if (!stg3DTime::time) return;
    // The callback receives the timer's id and looks the animal up by it, so the entry is filed
    // under that id as soon as AddTimer returns.
    int id = stg3DTime::time->AddTimer(entry.spawnTimeDelay, 1,
                                       [this](int timerId) { showChaseMonster(timerId); });
    putTimerEntry(chaseShowMonsterDic, id, entry);
}

// The lists are swapped out first: despawning runs the animals' own disable steps, which must
// not meet a list that is being walked.
void idleHeroGameManager::clearLiveAnimals() {
    engine::Pool& pool = scene().system<engine::Pool>();
    // The member lists trade their storage back and forth, so clearing a battle needs no new
    // memory. Each is emptied after its walk, ready for the next swap.
    leavingAnimals_.swap(currMonsterList);
    for (idleHuntMonsterController* animal : leavingAnimals_) pool.despawn(animal->gameObject());
    leavingAnimals_.clear();
    leavingChasers_.swap(currChaseMonsterList);
    for (monsterController* chaser : leavingChasers_) pool.despawn(chaser->gameObject());
    leavingChasers_.clear();
}

engine::Transform* idleHeroGameManager::nextSpawnPoint() {
    // Draws again until the point differs from the last one. Ordinary animals and chasers share
    // pRandom, so two arrivals in a row come from different points. The range must offer at least
    // two values, or the loop would not end.
    int point = pRandom;
    while (point == pRandom) point = scene().random().range(1, 4);
    pRandom = point;
    char path[32];  // on the stack: every animal of a wave asks
    std::snprintf(path, sizeof path, "spawnPosGrp/pos%d", point);
    engine::Transform* spawnPoint = monsterSpawenGrp->transform().find(path);
    if (!spawnPoint) engine::logWarning(kLevelTag, "no spawn point ", point);
    return spawnPoint;
}

void idleHeroGameManager::showChaseMonster(int levelShowID) {
    auto found = chaseShowMonsterDic.find(levelShowID);
    if (found == chaseShowMonsterDic.end()) return;
    // The kind is used as an index. A negative value turns into a huge size_t and fails the size
    // test below, so the animal is skipped instead of reading outside the list.
    size_t kind = size_t(found->second.enemyType);
    engine::Transform* spawnPoint = nextSpawnPoint();
    if (!spawnPoint) return;
    const engine::Template* tmpl =
        kind < chaseMonsterPrefabs.size() ? chaseMonsterPrefabs[kind] : nullptr;
    if (!tmpl) {
        engine::logWarning(kLevelTag, "no chasing template for animal kind ", int(kind),
                           "; the animal is skipped");
        return;
    }
    engine::GameObject& spawned =
        scene().system<engine::Pool>().spawn(*tmpl, spawnPoint->position(), tmpl->rotation);
    // Being in this list is what makes a chaser count in judgeAllMonsterDeath and lets
    // clearLiveAnimals take it off the field.
    if (auto* chaser = spawned.getComponent<monsterController>())
        currChaseMonsterList.push_back(chaser);
    uiController->refreshGameStatusUI();
}

void idleHeroGameManager::addSpawnTimer(const enemyConfig& entry) {
    if (!stg3DTime::time) return;
    int id = stg3DTime::time->AddTimer(entry.spawnTimeDelay, 1,
                                       [this](int timerId) { showLevelMonster(timerId); });
    putTimerEntry(levelShowMonsterAtrribDic, id, entry);
}

void idleHeroGameManager::putTimerEntry(std::map<int, enemyConfig>& entries, int timerId,
                                        const enemyConfig& entry) {
    // An id already filed is overwritten here, because inserting a node whose key exists would
    // leave the old entry in place. With no spare node the map makes a new one.
    if (entries.contains(timerId) || spareTimerNodes_.empty()) {
        entries[timerId] = entry;
        return;
    }
    auto node = std::move(spareTimerNodes_.back());
    spareTimerNodes_.pop_back();
    // A map's key can be changed only while its node is outside the map, as it is here. Refilling
    // an old node saves an allocation per timer.
    node.key() = timerId;
    node.mapped() = entry;
    entries.insert(std::move(node));
}

void idleHeroGameManager::clearTimerEntries(std::map<int, enemyConfig>& entries) {
    while (!entries.empty()) spareTimerNodes_.push_back(entries.extract(entries.begin()));
}

void idleHeroGameManager::showLevelMonster(int levelShowID) {
    auto found = levelShowMonsterAtrribDic.find(levelShowID);
    if (found == levelShowMonsterAtrribDic.end()) {
        engine::logWarning(kLevelTag, "timer ", levelShowID, " spawns no known animal");
        return;
    }
    // A copy, so the rest of the spawn does not depend on the map's node staying where it is. The
    // entry itself remains in the map until creatLevel clears it.
    const enemyConfig entry = found->second;
    engine::Transform* spawnPoint = nextSpawnPoint();
    size_t kind = size_t(entry.enemyType);
    if (!spawnPoint || kind >= monsterPrefabs.size() || !monsterPrefabs[kind]) {
        engine::logWarning(kLevelTag, "no template for animal kind ", int(entry.enemyType),
                           "; the animal is skipped");
        return;
    }
    const engine::Template& tmpl = *monsterPrefabs[kind];
    engine::Vec3 at = spawnPoint->position();
    engine::GameObject& spawned = scene().system<engine::Pool>().spawn(tmpl, at, tmpl.rotation);
    auto* animal = spawned.getComponent<idleHuntMonsterController>();
    if (!animal) {
        engine::logWarning(kLevelTag, "template ", tmpl.name, " has no animal component");
        // An object without the component cannot join currMonsterList, so it goes back to the pool
        // at once; otherwise nothing here would ever remove it.
        scene().system<engine::Pool>().despawn(spawned);
        return;
    }
    animal->oriBurnPos = at;
    // Starts from the kind's own health, not from what the pooled animal had left, so reuse does
    // not compound the scale. A kind with 100 health at scale 1.5 starts with 150. This must
    // precede the boss treatment, which doubles currentHealth to 300.
    animal->startHealth = animal->currentHealth = animal->kindHealth * levelHealthScale();
    animal->startMoveToBarrior();
    if (entry.isBoss) applyBossTreatment(*animal);
    currMonsterList.push_back(animal);
    uiController->refreshGameStatusUI();
}

void idleHeroGameManager::applyBossTreatment(idleHuntMonsterController& animal) {
    engine::Transform& body = animal.transform();
    // These steps multiply what the animal has now, so they must run once per spawn; a second run
    // would give 1.3 * 1.3 = 1.69 times the size.
    body.setLocalScale(body.localScale() * 1.3f);
    if (animal.boosCrown) animal.boosCrown->setActive(true);
    if (animal.navMeshAgent) animal.navMeshAgent->speed *= 0.75f;
    animal.currentHealth *= 2.0f;
    animal.isBoss = true;
    engine::Transform* notice = uiController->gamestateGrp->transform().find("bossInfor");
    // The animal is already a full boss by now. Without the notice only the announcement is left
    // out, its sound and pulse included.
    if (!notice) return;
    notice->gameObject().setActive(true);
    playSound(scene(), sound::bossWarning);
    pulsePhone(scene());
    // Started over, so that a second boss gets the whole text even if the notice is still showing
    // for the first.
    if (auto* text = notice->gameObject().getComponent<engine::TextAnimation>()) text->restart();
}

bool idleHeroGameManager::judgeAllMonsterDeath() {
    // An empty field is not enough: a timer still counting may bring another animal, so the win
    // waits until the count is 0 as well.
    return currMonsterList.empty() && currChaseMonsterList.empty() &&
           (!stg3DTime::time || stg3DTime::time->getTimersCount() == 0);
}

bool idleHeroGameManager::judgeAllHeroDeath() {
    return currHeroList.empty();
}

void idleHeroGameManager::allHuntsVictory() {
    // nextLevel stops the celebration again through victoryStop.
    for (idleHuntHeroController* hunter : currHeroList) hunter->victoryStart();
}

}  // namespace game
