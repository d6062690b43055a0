#pragma once
// How the scene's things look: models, lights and screens, put on objects the builder made.
// Each call adds components to an existing object (and children of its own); none changes
// what the game does. Meshes are made once per process and shared, the landscapes' only
// when one is first shown, so headless runs pay for what they show.
#include "game/core/idleHeroGameManager.h"

namespace engine {
class GameObject;
}

namespace game {

class UIController;

// The main camera's lens, framed for a portrait screen.
void dressCamera(engine::GameObject& camera);
// Board area `index`: its background tile and outline, greyed with a lock while locked.
void dressArea(engine::GameObject& area, int index);
// Spawn point `index` (0 to 2): the den the animals come out of.
void dressSpawnPoint(engine::GameObject& point, int index);
// One level's landscape: ground, scenery, the tribe's camp, the wall, sky, fog and sun. The
// kind and its variant pick palette, plants and relief, so no two levels look alike.
void dressLandscape(engine::GameObject& landscape, SCENE_TYPE type, int index);
// The leader hero's figure.
void dressLeader(engine::GameObject& leader);
// An army hunter's figure: the kind picks its weapon and colours, the level its headdress.
void dressHunter(engine::GameObject& hunter, HERO_TYPE type, int level);
// An animal's figure, facing +z, at template scale 1.
void dressAnimal(engine::GameObject& animal, ENEMY_TYPE type);
// The canvas and the screens of the interface: coin counter, level label, start button,
// the battle's wave bar and the result's win and loss panels.
void dressInterface(UIController& ui);
// The battle display's instruments: the timing meter, the fury button, the battle counters
// and the leader's charge icon.
void dressBattleInstruments(UIController& ui);

}  // namespace game
