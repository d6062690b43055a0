#pragma once
// The templates a battle spawns from the pool, each built whole: model, colliders with their
// tags, animation state machine with its event times, and components with their numbers.
//   projectiles   "spear" and "arrow"
//   effects       the coin burst, the boss crown, damage numbers, the update and new-area effects
//   hunters       four kinds at five levels
//   animals       one per ENEMY_TYPE, and a chasing one per kind that chases
// and the wall bricks of a landscape's barrier, which the animals' strikes start at.
#include <vector>

#include "game/core/idleHeroGameManager.h"
#include "game/core/sceneData.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

// The scene's layer matrix: animals meet the wall's bricks, projectiles meet animal parts.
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
// The chasing animals' templates, index ENEMY_TYPE; none for a kind that does not chase.
std::vector<const engine::Template*> registerChaseTemplates(engine::Scene& scene,
                                                           const sceneData& data);
// Solid bricks tagged "wallBrick" along the barrier line, under `wall`.
void buildWallBricks(engine::GameObject& wall);

}  // namespace game
