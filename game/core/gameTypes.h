#pragma once
// The game's shared vocabulary: the enumerations and the configuration records the manager
// carries with the scene data. Each enumeration is stored as a 32-bit signed integer.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
struct Template;
}  // namespace engine

namespace game {

enum class LEVEL_TYPE : int32_t { NORMAL = 0, BOSS = 1, TREASURE = 2, DEFENSE = 3 };
enum class ANIMALL_TYPE : int32_t { AGGRESSIVE = 0, PASSIVE = 1, DEFENSIVE = 2 };
enum class HERO_TYPE : int32_t { SPEAR = 0, BOW = 1, CROSSBOW = 2, SINGLE_SWORD = 3 };
enum class ENEMY_TYPE : int32_t {
    BOAR = 0,
    BOAR_2 = 1,
    BEAR = 2,
    BEAR_2 = 3,
    TIGER = 4,
    TIGER_2 = 5,
    ELEPHANT = 6,
    ELEPHANT_2 = 7,
    ELEPHANT_3 = 8,
    WOLF = 9,
    WOLF2 = 10,
    WOLF3 = 11,
    Z1_BOARD_3 = 12,
};
enum class SCENE_TYPE : int32_t { FOREST = 0, HILLS = 1, AFRICAPLANE = 2 };

// The physics layers of the game. Only animals against the wall's bricks, and projectiles
// against animal parts, ever touch; the board's tiles are met by touches cast at them.
namespace gameLayer {
inline constexpr int animal = 8;      // an animal's body: its trigger volume and box
inline constexpr int projectile = 9;  // spears and arrows
inline constexpr int wall = 11;       // the barrier's bricks
inline constexpr int part = 12;       // the parts of an animal that projectiles strike
inline constexpr int board = 13;      // the board's area tiles
inline constexpr int leader = 14;     // the leader's volume and its track's end markers
inline constexpr int ground = 15;     // the ground the aim and the arc meet
inline constexpr int preview = 20;    // what the new-hunter menu shows, which the world camera does not
}  // namespace gameLayer

// Configuration records: plain data, zero until the scene data fills them.
struct heroAttrib {
    HERO_TYPE type = HERO_TYPE::SPEAR;
    int MaxSpearNum = 0;
    float MaxLife = 0.0f;
    float currLife = 0.0f;
    int currSpearNum = 0;
    float runSpeed = 0.0f;       // metres per second
    float currShotSpeed = 0.0f;  // metres per second
};
struct monsterAttrib {
    ANIMALL_TYPE monsterType = ANIMALL_TYPE::AGGRESSIVE;
    bool isCanJump = false;
    bool isCanTurn = false;
    bool isMoving = false, isJumping = false, isTurning = false;
    float minAtkDistance = 0.0f;
    float minWalkDistance = 0.0f;
    float MaxWalkSpeed = 0.0f, MaxRunSpeed = 0.0f;
    float MaxJumpHight = 0.0f;
    float MaxLife = 0.0f, currLife = 0.0f;
    float currWalkSpeed = 0.0f, currRunSpeed = 0.0f;
    std::string walkingState, runingState;
    std::string closingAnimBoolPar, runingBoolPar;
    float atk = 0.0f;
};
struct spearAttrib {
    float baseAttack = 0.0f, MaxAttack = 0.0f, currAttack = 0.0f, MaxSpeed = 0.0f,
          currSpeed = 0.0f;
};
struct enemyConfig {
    ENEMY_TYPE enemyType = ENEMY_TYPE::BOAR;
    float spawnTimeDelay = 0.0f;  // seconds of battle time from the start of the fight
    bool isBoss = false;
};
struct subLevelConfig {
    LEVEL_TYPE levelType = LEVEL_TYPE::NORMAL;
    SCENE_TYPE sceneType = SCENE_TYPE::FOREST;
    std::vector<enemyConfig> enemyConfigs;
    std::vector<enemyConfig> bossEnemyConfigs;
    // Animals that go for the leader instead of the barrier (none in older data).
    std::vector<enemyConfig> chaseEnemyConfigs;
};
struct levelConfig {
    std::vector<subLevelConfig> subLevelConfigs;  // index sub-level - 1
    // The level's animals have this many times their kind's health, so a late level's wave
    // stands up to the board the player has built by then.
    float healthScale = 1.0f;
};
struct heroPrefabAttrib {
    std::vector<const engine::Template*> heroPrefab;  // index hunter level - 1
};
struct heroPosAttrib {
    std::vector<engine::GameObject*> heroPos;
};
struct heroArmyAttrib {
    int heroType = 0;
    int level = 0;
    float Atk = 0.0f;
    float showRate = 0.0f;
    // Past the first rows every draw offers, this row joins the draw from this game level
    // on; 0: never.
    int drawFromLevel = 0;
};
struct heroArmyConfig {
    std::vector<heroArmyAttrib> armyAttribs;  // index level - 1
};


}  // namespace game
