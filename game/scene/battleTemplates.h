#pragma once
// The templates a battle spawns from the pool, each built whole: model, colliders with their
// tags, animation state machine with its event times, and components with their numbers.
//   projectiles   "spear" and "arrow"
//   effects       the coin burst, the boss crown, damage numbers, the update and new-area effects
//   hunters       four kinds at five levels
//   animals       one per ENEMY_TYPE
// and the wall bricks of a landscape's barrier, which the animals' strikes start at.
#include <vector>

#include "game/core/idleHeroGameManager.h"
#include "game/core/sceneData.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

// The physics layers of the battle. Only animals against the wall's bricks and projectiles
// against animal parts ever touch; everything else passes through everything.
namespace layer {
inline constexpr int animal = 8;      // an animal's body: its trigger volume and box
inline constexpr int projectile = 9;  // spears and arrows
inline constexpr int wall = 11;       // the barrier's bricks
inline constexpr int part = 12;       // the parts of an animal that projectiles strike
inline constexpr int board = 13;      // the board's areas, which the board's touches cast at
}  // namespace layer
// Sets the scene's layer matrix to the pairs above.
void setBattleLayers(engine::Scene& scene);

// Registers the projectile and effect templates and hands the effects to the manager.
void registerEffectTemplates(engine::Scene& scene, idleHeroGameManager& manager);
// The hunter templates, index HERO_TYPE then level - 1 (after registerEffectTemplates: a
// hunter's template names its projectile).
std::vector<idleHeroGameManager::heroPrefabAttrib> registerHunterTemplates(engine::Scene& scene,
                                                                          const sceneData& data);
// The animal templates, index ENEMY_TYPE.
std::vector<const engine::Template*> registerAnimalTemplates(engine::Scene& scene,
                                                            const sceneData& data);
// Solid bricks tagged "wallBrick" along the barrier line, under `wall`.
void buildWallBricks(engine::GameObject& wall);

}  // namespace game
