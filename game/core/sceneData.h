#pragma once
// Scene data: the tuning numbers and tables that come with the scene (data/game.json), built
// into the binary and replaceable with --data FILE. A file that lacks a table or has a value
// of the wrong type is refused with a message that names the field.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "game/core/awayEarnings.h"
#include "game/core/idleHeroGameManager.h"
#include "game/services/adSettings.h"

namespace game {

// Numbers of one animal template.
struct animalKind {
    ENEMY_TYPE enemyType = ENEMY_TYPE::BOAR;
    float startHealth = 0.0f;
    float baseDizzyTime = 0.0f;  // seconds
    float speed = 0.0f;          // metres per second
    float acceleration = 0.0f;   // metres per second, per second
    float scale = 1.0f;
};

// Numbers of a kind that chases the leader.
struct chaseAnimalKind {
    monsterAttrib attrib;
    float fleeTime = 0.0f;  // seconds a hit it survives scares it off
};

// Numbers of one hunter kind's templates (every level alike).
struct hunterKind {
    HERO_TYPE heroType = HERO_TYPE::SPEAR;
    float attackDistance = 0.0f;  // metres
    float attackAngle = 0.0f;     // degrees off the hunter's forward axis
};

// The landscape of one level: its kind, and which variant of that kind it is.
struct landscapeEntry {
    std::string name;
    SCENE_TYPE sceneType = SCENE_TYPE::FOREST;
    int index = 0;
};

// The main camera: its rotation over the board and the pose its flight ends in.
struct cameraSetup {
    engine::Vec3 boardEuler{0.0f};  // degrees
    engine::Vec3 fightPosition{0.0f};
    engine::Vec3 fightEuler{0.0f};  // degrees
    float flightTime = 1.0f;        // seconds
};

// The leader's throw.
struct leaderSetup {
    float spearAttack = 0.0f;         // damage of a throw at baseMaxPower; a charge scales it
    float headShotMultiplier = 1.0f;  // a head hit deals this many times as much
};

// One upgrade the shop sells: the price of its first step, the factor each step multiplies
// it by, and the highest level.
struct upgradeOffer {
    int basePrice = 0;
    float priceGrowth = 1.0f;
    int maxLevel = 1;
};

// The four upgrades, in the shop's order.
enum class upgradeKind : uint8_t { blood, spearNum, spearPower, runSpeed };
inline constexpr int kUpgradeKinds = 4;
inline constexpr const char* kUpgradeNames[kUpgradeKinds] = {"bloodLevel", "spearNumLevel",
                                                            "spearPowerLevel", "runSpeedLevel"};

struct sceneData {
    nlohmann::json managerTuning = nlohmann::json::object();  // manager fields by name
    std::vector<idleHeroGameManager::levelConfig> levelConfigs;
    std::vector<idleHeroGameManager::heroArmyConfig> heroArmyConfigs;
    std::vector<float> PowerMultiNum;
    std::vector<int> coinBonusRate;
    std::vector<engine::Vec3> mainMenuCameraPos;
    cameraSetup camera;
    std::vector<engine::Vec3> spawnPoints;  // pos1, pos2, pos3
    engine::Vec3 mapCenter{0.0f};
    std::vector<landscapeEntry> landscapes;  // index level - 1
    std::vector<animalKind> animals;         // index ENEMY_TYPE
    // index ENEMY_TYPE; none for a kind that does not chase
    std::vector<std::optional<chaseAnimalKind>> chaseAnimals;
    std::vector<hunterKind> hunters;         // index HERO_TYPE
    linkSettings links;
    leaderSetup leader;
    std::array<upgradeOffer, kUpgradeKinds> upgrades;  // index upgradeKind
    float furyArmyPowerMulti = 1.0f;  // the army's throws in fury deal this many times as much
    std::vector<int> dailyRewardCoins;  // day 1 to 7 of the streak
    awayEarningsRules awayEarnings;
    adSettings ads;              // none given: no network in the rotation
    analyticsSettings analytics;  // none given: no collector
};

// The data, or the reason it was refused.
struct sceneDataResult {
    std::optional<sceneData> data;
    std::string error;
};

// Reads scene data from JSON text.
sceneDataResult parseSceneData(const std::string& text);
// Its first half, for a start-up that runs the two apart: the JSON of `text`, else nothing
// and `error` says why.
std::optional<nlohmann::json> parseSceneJson(const std::string& text, std::string& error);
// Its second half: the scene data in parsed JSON.
sceneDataResult readSceneData(const nlohmann::json& parsed);
// Reads the file at `path`.
sceneDataResult loadSceneDataFile(const std::string& path);
// The data built into the binary, and its text.
sceneDataResult embeddedSceneData();
std::string embeddedSceneText();
// Gives the manager its tuning numbers and tables.
void applySceneData(idleHeroGameManager& manager, const sceneData& data);

// Names of the enumeration values, as the data writes them.
const char* enemyTypeName(ENEMY_TYPE type);
constexpr int kEnemyTypeCount = 13;
constexpr int kHeroTypeCount = 4;
constexpr int kHeroLevelCount = 5;

}  // namespace game
