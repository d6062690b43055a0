#pragma once
// The game manager: one per scene. It owns the save record, the live lists of the battle and
// the level flags, and runs the loop menu -> camera flight -> battle -> result -> menu.
//
// Sections, in order (the operations live in three sources: idleHeroGameManager.cpp for
// start-up, save and level flow, _board.cpp for the board, _battle.cpp for battle control):
//   [start-up]            start-up and application events
//   [save file]           load, fresh data, save, tutorial flags, preferences
//   [level flow]          level creation, camera flight, result, next / back / restart / revive
//   [waves]               spawning the sub-level's animals, end-of-battle judgements
//   [battle control]      input pump, battle tap, target search, fury, defence ink
//   [merge board]         board from the record, prices, buying, the hunter draw, placing
//   [data model]          scene references, templates, tables, tuning numbers, runtime state
//   [private helpers]     save repair, wave timers, board touches, camera flight, distance nodes
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/schedule/behaviour.h"
#include "game/core/fieldTable.h"
#include "game/core/gameSaveData.h"
#include "game/core/gameTypes.h"
#include "game/services/links.h"

namespace engine {
class GameObject;
class LeaderFollow;
class Transform;
class Preferences;
class SaveSerializer;
struct Material;
struct Template;
}  // namespace engine

namespace game {

class UIController;
class heroController;
class idleHuntHeroController;
class idleHuntMonsterController;
class monsterController;
class gameSaveData;
struct heroAreaAttribute;
struct saveLimits;

class idleHeroGameManager : public engine::Behaviour {
public:
    // The configuration records (gameTypes.h), by the names the manager's users know them by.
    using heroAttrib = game::heroAttrib;
    using monsterAttrib = game::monsterAttrib;
    using spearAttrib = game::spearAttrib;
    using enemyConfig = game::enemyConfig;
    using subLevelConfig = game::subLevelConfig;
    using levelConfig = game::levelConfig;
    using heroPrefabAttrib = game::heroPrefabAttrib;
    using heroPosAttrib = game::heroPosAttrib;
    using heroArmyAttrib = game::heroArmyAttrib;
    using heroArmyConfig = game::heroArmyConfig;

    // The one manager; set when the first one is made.
    static inline idleHeroGameManager* Instance = nullptr;

    idleHeroGameManager();
    ~idleHeroGameManager() override;

    // Start-up: lists, save record, board, level, board camera, main menu.
    void start() override;
    // The input pump, every frame.
    void update() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

    // Save file and default store.
    void loadGame();
    void creatGameData();
    void saveGame();
    std::string saveCurrentTimeToString();
    bool isTutorialFinished(int step);
    void tutorialSetFinished(int step);

    // Level flow.
    void creatLevel(int level);
    void startCurrGame();
    void finishedCameraFight();
    void showLevelResult(bool isSucceed);
    void showResultMenu();
    void nextLevel();
    void backToMenuLevel();
    void restartLevel();
    void restartScene();
    void reviveHero();
    void gameAddMoney(int coinValue, bool isDiamond);
    void startRefreshUI();

    // Waves.
    void showLevelMonster(int levelShowID);
    // The timer `levelShowID` of a chasing animal fired: it comes in at a spawn point.
    void showChaseMonster(int levelShowID);
    bool judgeAllMonsterDeath();
    bool judgeAllHeroDeath();
    void allHuntsVictory();

    // The current sub-level's configuration (past the last level, the last level's again);
    // none when the sub-level is out of range or no level has both a configuration and a
    // landscape.
    const subLevelConfig* currentWave() const;
    // The level whose waves and landscape a battle uses: gameLevel, or past the last level
    // that has both a configuration and a landscape, that last one.
    int playableLevel() const;
    bool isBeyondLastLevel() const;
    // How many times its kind's health an animal of the current level has.
    float levelHealthScale() const;

    // Battle control.
    // The input pump: every touch (or, with none, mouse button 0) to HandleTouch.
    void drawDenfenseWall();
    void HandleTouch(int touchFingerId, engine::Vec3 touch, engine::TouchPhase phase);
    void getPowerMultiNumShot();
    // Gives every hunter the animal nearest to its board area.
    void getNearestMonster();
    void allHuntsFuryStart();
    void countFury();
    void allHuntsFuryStop();
    // Every hunter's own attack tree on, weapon in hand.
    void allFollowHuntsAttack();
    void updateInkLevel();
    // The battle controls' relays to the leader; its throw only outside fury (the aim marker
    // throws then).
    void heroShowSpear();
    void heroRunbackStart();
    void heroRunbackStop();
    void heroRunforwardStart();
    void heroRunforwardStop();
    void heroShotSpear();

    // Board.
    void creatAreaHeros(bool isInit);
    void setMainMenuCameraPos();
    void resetHeroPos();
    // Price of a hunter (0) or a board area (1).
    int currLevelUpMoney(int index) const;
    // An unlocked area stands empty.
    bool isHasEmptyArea() const;
    void buyMoreArea();
    void buyMoreHeros();
    // The bought hunter: a weighted draw of kind and level. The one that fills the last of
    // all the areas on a board with no merge left matches a group there, so the board can
    // always go on growing until every group has the highest level.
    heroArmyAttrib getNewHero();
    // Places the claimed hunter in the first free area, landing from above; a hunter the
    // scene has no template for is refused with a line.
    void addNewHero(heroArmyAttrib heroAttrib);
    void showNewHeroPutEffect();

    // The sizes of the scene's tables that a save record indexes into.
    saveLimits recordLimits() const;

    // Every number, bool and string field by name (the driver's state and set, the data).
    static const fieldTable<idleHeroGameManager>& fields();

    // Where the save file and the default store live; set by the scene builder.
    engine::SaveSerializer* saveStore = nullptr;
    // The keyed integer preferences beside the save ("RateApp", "FirstOpen"), read once.
    engine::Preferences& preferences();
    // The addresses the settings and rating panels open.
    linkSettings links;

    // References to the scene and the interface.
    engine::GameObject* heroMainCamera = nullptr;
    UIController* uiController = nullptr;
    heroController* currHero = nullptr;
    engine::GameObject* heroGrp = nullptr;
    engine::GameObject* monsterSpawenGrp = nullptr;
    engine::GameObject* sceneGrp = nullptr;
    engine::GameObject* mapCenter = nullptr;
    std::vector<engine::GameObject*> gameScenes;  // index level - 1
    std::vector<engine::Vec3> mainMenuCameraPos;
    engine::GameObject* bgmController = nullptr;  // the music source's object

    // Templates and effects.
    const engine::Template* monsterDmgNormalTxtEffect = nullptr;
    const engine::Template* monsterDmgCriticalTxtEffect = nullptr;
    const engine::Template* rabbitConinBlastPrefab = nullptr;
    const engine::Template* boosCrownEffectPrefab = nullptr;
    std::vector<const engine::Template*> monsterPrefabs;  // index ENEMY_TYPE
    // Chasing animals, index ENEMY_TYPE; none for a kind that does not chase.
    std::vector<const engine::Template*> chaseMonsterPrefabs;
    std::vector<heroPrefabAttrib> heroPrefabs;            // index HERO_TYPE
    std::vector<heroPosAttrib> heroPosAttribs;            // index level - 1
    const engine::Template* heroUpdateEffect = nullptr;
    const engine::Template* newAreaEffect = nullptr;
    // Area looks: 0 normal, 1 under the finger, 2 merge partner.
    std::vector<std::shared_ptr<engine::Material>> areaMode;

    // Tables.
    std::vector<levelConfig> levelConfigs;        // index level - 1
    std::vector<heroArmyConfig> heroArmyConfigs;  // index HERO_TYPE
    std::vector<float> PowerMultiNum;             // Perfect, Good, Miss
    std::vector<int> coinBonusRate;               // percentage thresholds; 1 and 2 are read

    // Leader throw power and stats.
    float basePower = 0.0f;     // metres per second
    float baseMaxPower = 0.0f;  // metres per second
    float baseFullPowerTime = 2.0f;
    float currFullPowrTime = 0.0f;
    float currMaxPower = 0.0f;
    float baseMinPitchPower = 3.0f;
    float basePowerUpdatePercent = 0.0f;
    int heroBaseBlood = 0, heroBaseBloodUpdateAdd = 0;
    int heroBaseSpearNum = 0, heroBaseSpearNumUpdateAdd = 0;
    float heroBaseRunSpeed = 0.0f, heroBaseRunSpeedUpdatePercent = 0.0f;
    bool isPhoneVibrate = true;

    // Army.
    float heroMaxLifeNum = 500.0f;

    // Fury mode.
    float baseFuryMaxValue = 0.0f;
    float currentFuryValue = 0.0f;
    int furySpearBonusMaxNum = 0;
    bool isFuryStart = false;
    float furyDurationTime = 0.0f;  // seconds
    // The army's throws in fury deal this many times as much: a fury used well pays.
    float furyArmyPowerMulti = 1.0f;

    // Defence ink.
    float baseInkWallNum = 14.0f;
    float baseWallInkCost = 1.0f;
    float currInkWallNum = 0.0f;
    float currMaxInkNum = 0.0f;

    // Rewards.
    int baseCoinNum = 100;

    // Merge board and shot meter.
    int maxMergeAreaNum = 15;
    float reloadInterval = 1.5f;  // seconds
    float currPowerMultiNum = 0.0f;

    // Persistence.
    gameSaveData* gameStutasData = nullptr;
    bool haveGotOfflineGoldNow = false;

    // Battle and level state.
    std::vector<idleHuntMonsterController*> currMonsterList;
    std::vector<monsterController*> currChaseMonsterList;  // live chasing animals
    std::vector<idleHuntHeroController*> currHeroList;
    std::vector<engine::GameObject*> spearList;
    bool isGameStarted = false;
    bool isCameraToFightPos = false;
    bool currLevelSucceed = false;
    bool isWaitingForResult = false;
    bool isReloading = false;
    bool isStartShot = false;  // a battle tap was accepted; cleared when the reload ends
    bool isReviveUsed = false;  // this battle was revived (paid by a video); a new one clears it
    std::map<int, enemyConfig> levelShowMonsterAtrribDic;  // timer id -> animal it spawns
    std::vector<engine::ObjectHandle> nearestMonstersArray;
    std::vector<float> rabbitRunDistList;
    std::map<float, idleHuntMonsterController*> rabbitRunDistDic;

    // Merge board state.
    std::vector<heroArmyAttrib> heroBuyRandomList;
    // A copy of the lifted entry, the key it is found again by: the list may grow under it.
    std::optional<heroAreaAttribute> currHeroMoveAtrrib;
    engine::ObjectHandle currHeroMoveGrp;
    int currHeroLocateAreaIndex = 0;
    std::vector<idleHuntHeroController*> currHeroControllerArray;

private:
    std::unique_ptr<engine::Preferences> preferences_;
    // Makes the fresh record and board (creatGameData without its log line).
    void startFreshData();
    // The record component on the manager's object, added the first time.
    gameSaveData& recordComponent();
    // Checks a record read from disk and repairs what is out of range, with log lines.
    void repairLoadedRecord();
    // Hunters paid for before the game last closed, drawn and placed now.
    void claimPendingHeroes();
    // The current sub-level's waves on the timer service.
    void scheduleWaves(const subLevelConfig& wave);
    void addSpawnTimer(const enemyConfig& entry);
    void addChaseTimer(const enemyConfig& entry);
    // The next spawn point: never the one used last.
    engine::Transform* nextSpawnPoint();
    // Both kinds of live animal back to the pool; the lists emptied.
    void clearLiveAnimals();
    // Spawns the `level` hunters of `kind` into area `areaID` at their standing places.
    void placeHeroGroup(int kind, int level, int areaID);
    // Board helpers: area n and its hunters' group, whether hunters stand there.
    engine::Transform* areaTransform(int area) const;
    engine::Transform* areaHeroGrp(int area) const;
    bool areaHasHunters(int area) const;
    // The draw that fills the last area of a board with no merge left, and its rows.
    bool drawMustMerge() const;
    void keepMergingRows();
    // Every hunter of `group` back to the pool and out of currHeroList.
    void removeGroupHunters(engine::Transform& group);
    // The area whose tile a touch at a screen point lands on, or -1.
    int touchedArea(engine::Vec3 touch);
    void setAreaMode(int area, int mode);
    heroAreaAttribute* entryOfArea(int area);
    // The record's entry of the lifted group, or none when nothing is lifted or the record no
    // longer holds the entry as it was lifted.
    heroAreaAttribute* liftedEntry();
    // Areas of the same kind and level as `lifted` look like partners; the others normal.
    void markPartners(const heroAreaAttribute& lifted);
    void setLiftedTint(bool red);
    // The board's three touch phases, and what a drop does.
    // A touch beginning on the board, by the one-finger rule.
    void boardTouchBegan(int fingerId, engine::Vec3 touch);
    // Whether finger `fingerId` still touches the screen (it may be ending this frame).
    bool fingerDown(int fingerId) const;
    void liftGroup(engine::Vec3 touch);
    void dragGroup(engine::Vec3 touch);
    void dropGroup();
    // The lifted group back home with nothing moved or merged (a cancelled touch, or one
    // that ended in battle).
    void cancelLift();
    // A drop's first step and its last: the group down and the popup closed; the marks off
    // and nothing lifted.
    void lowerLiftedGroup();
    void endLift();
    void moveGroup(const heroAreaAttribute& lifted, int target);
    void mergeGroup(const heroAreaAttribute& lifted, int target);
    void applyBossTreatment(idleHuntMonsterController& animal);
    // Plays the camera's flight animation; rewinds it to the board view.
    void playCameraFlight();
    // The army tree's "Leader Follow" task with the board's hunters as its agents, or none.
    engine::LeaderFollow* armyFormation();
    // Whether the current sub-level can be fought; tells the player about new lands.
    bool canStartBattle();
    void rewindCameraFlight();
    void sendBattleStartEvent();

    std::string gameDataFile = "idleheroQuorrelmeadGameDataFile202011.es3";
    std::string gameDataTag = "idleheroQuorrelmeadGameData2020";
    std::string gameCurrentTimeStr = "2017";
    int pRandom = 0;  // spawn point used last
    int lastNewHeroPutAreaID = 0;
    engine::Vec3 VIEW_PORT_LEFT_BOTTOM{0.0f};
    engine::Vec3 VIEW_PORT_RIGHT_TOP{0.0f};
    engine::Vec3 clampPos{0.0f};
    // Animals the last result screen took off the field; a revive sends them in again.
    std::vector<enemyConfig> clearedByResult;
    std::vector<enemyConfig> chasersClearedByResult;
    std::map<int, enemyConfig> chaseShowMonsterDic;  // timer id -> chasing animal it spawns
    bool levelUpdateSoonShown_ = false;  // once a session
    int liftFinger_ = 0;                 // the finger holding the lifted group
    // Nodes of rabbitRunDistDic kept between target searches, so a battle tap allocates nothing.
    std::vector<std::map<float, idleHuntMonsterController*>::node_type> spareDistNodes_;
    // Empties rabbitRunDistDic into spareDistNodes_; inserts into it from there.
    void recycleDistNodes();
    bool insertDist(float key, idleHuntMonsterController* animal);
    // The waves' timer entries likewise keep their nodes from battle to battle.
    std::vector<std::map<int, enemyConfig>::node_type> spareTimerNodes_;
    void putTimerEntry(std::map<int, enemyConfig>& entries, int timerId, const enemyConfig& entry);
    void clearTimerEntries(std::map<int, enemyConfig>& entries);
    // What clearLiveAnimals walks, swapped with the live lists so both keep their room.
    std::vector<idleHuntMonsterController*> leavingAnimals_;
    std::vector<monsterController*> leavingChasers_;
};

}  // namespace game
