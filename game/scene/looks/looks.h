#pragma once
// How the scene's things look: models, lights and screens, put on objects the builder made.
// Each call adds components to an existing object (and children of its own); none changes
// what the game does. Meshes are made once per process and shared, the landscapes' only
// when one is first shown, so headless runs pay for what they show.
//
// Figures (animals, hunters, the leader) are articulated: body, head and limbs are child
// objects with renderers of their own, moved by a figurePoser. They face +z and stand on y = 0.
// Their dress functions answer what the game needs of the model: the parts colliders go on,
// the named children it shows and hides, the renderer it tints.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/core/idleHeroGameManager.h"
#include "game/scene/looks/figurePoser.h"

namespace engine {
class GameObject;
class MeshRenderer;
struct Material;
class ParticleSystem;
class TrailRenderer;
class WorldBar;
class WorldLabel;
}  // namespace engine

namespace game {

class UIController;

// A box in the local space of the object it belongs to.
struct lookBox {
    engine::Vec3 center{0.0f};
    engine::Vec3 size{1.0f};  // edge lengths, metres
};

// A collider's shape in the local space of its part.
struct partShape {
    enum class kind { Box, Sphere, Capsule };
    kind type = kind::Box;
    engine::Vec3 center{0.0f};
    engine::Vec3 size{1.0f};  // Box: edge lengths
    float radius = 0.5f;      // Sphere, Capsule
    float height = 1.0f;      // Capsule: whole length, ends included
    int direction = 2;        // Capsule: its axis, 0 x, 1 y, 2 z
};

// One part of an animal that spears hit.
struct bodyPart {
    engine::GameObject* object = nullptr;  // posed with the figure; carries the tag already
    std::string tag;                       // "animalsBody", "animalsHead" or "animalShield"
    partShape shape;
};

struct animalParts {
    // The body first, then the head, then any armour ("animalShield").
    std::vector<bodyPart> parts;
    engine::MeshRenderer* body = nullptr;  // the renderer the hit look recolours (`_renderer`)
    lookBox bodyBox;                       // the whole animal, in its own space (its box collider)
    lookBox triggerBox;  // the volume that meets the wall's bricks, in its own space
    float snout = 1.1f;  // metres from the animal's origin to its snout along +z
    engine::GameObject* boosCrown = nullptr;        // a crown on the head; hidden
    engine::GameObject* dizzyEffect = nullptr;      // stars circling the head; hidden
    engine::GameObject* boarCG = nullptr;           // "Boar/CG" for BOAR and BOAR_2, else nullptr
    engine::GameObject* healthBarAnchor = nullptr;  // above the animal; where its bar stands
    figurePoser* poser = nullptr;                   // rests in Run
};

struct hunterParts {
    engine::GameObject* rig = nullptr;         // "Stickman_01.c": the figure below the root
    engine::MeshRenderer* body = nullptr;      // tinted red while dragged (`_renderer`)
    engine::GameObject* handSpear = nullptr;   // what leaves the hand at the release: the spear,
                                               // the arrow on the bow, the bolt on the crossbow,
                                               // the sword (which never leaves)
    engine::GameObject* shotPos = nullptr;     // where a projectile appears: at the weapon hand
    engine::GameObject* shieldBack = nullptr;  // on the back; nullptr for kinds without shield
    engine::GameObject* shieldHand = nullptr;  // in the left hand; hidden; nullptr likewise
    engine::GameObject* furyEffect = nullptr;  // "Stickman_01.c/furyEffect", an aura; hidden
    figurePoser* poser = nullptr;              // rests in Idle
};

struct leaderParts {
    hunterParts figure;  // handSpear holds "Spear" (shown) and "CandyCane" (hidden)
    engine::GameObject* reviveEffect = nullptr;  // a burst of light; hidden
    lookBox triggerBox;                          // meets the track's end markers
};

struct projectileParts {
    engine::GameObject* trail = nullptr;  // the child "trail"
    engine::TrailRenderer* trailRenderer = nullptr;
    lookBox colliderBox;  // the front of the shaft, in the projectile's space
};

// An effect template's look: its particle system on its own object (which the effect's
// lifetime component restarts), and how long it shows.
struct effectParts {
    engine::ParticleSystem* particles = nullptr;
    float lifetime = 1.0f;  // seconds
};

// The leader's controls under the battle display's fightStateGrp, for thumbs.
struct leaderControlParts {
    engine::GameObject* runForward = nullptr;  // "runForwardButton"; its arrow "runForwardButton2"
    engine::GameObject* runBack = nullptr;     // "runBackButton"; its arrow "runBackButton2"
    engine::GameObject* throwButton = nullptr;  // held to charge, let go to throw
    engine::GameObject* aimPad = nullptr;       // "joystick": slid on to aim
};

// The main camera's lens, framed for a portrait screen.
void dressCamera(engine::GameObject& camera);
// The new-hunter menu's camera: over the interface, seeing only the preview layer; the menu
// sets its viewport to the preview window.
void dressPreviewCamera(engine::GameObject& camera);
// The tiles' three looks while a group is dragged: 0 normal, 1 under the finger, 2 a merge
// partner (the manager's areaMode).
const std::vector<std::shared_ptr<engine::Material>>& areaMaterials();
// Board area `index`: its background tile and outline, greyed with a lock while locked.
void dressArea(engine::GameObject& area, int index, const idleHeroGameManager& manager);
// Spawn point `index` (0 to 2): the den the animals come out of.
void dressSpawnPoint(engine::GameObject& point, int index);
// One level's landscape: ground, scenery, the tribe's camp, the wall, sky, fog and sun. The
// kind and its variant pick palette, plants and relief, so no two levels look alike.
void dressLandscape(engine::GameObject& landscape, SCENE_TYPE type, int index);
// The leader hero: a tall chief with a feathered bonnet, a cape and a spear. Nothing turns
// the leader's object, so its figure faces -z (the field) within it.
leaderParts dressLeader(engine::GameObject& leader);
// An army hunter: the kind picks weapon and colours, the level the finery (headband and
// feather, face paint, armour, a cape, a glowing trim at 5).
hunterParts dressHunter(engine::GameObject& hunter, HERO_TYPE type, int level);
// An animal at template scale 1; stronger variants are heavier, scarred and armoured.
animalParts dressAnimal(engine::GameObject& animal, ENEMY_TYPE type);
// A thrown spear, nose along +z.
projectileParts dressSpear(engine::GameObject& spear);
// An arrow, nose along +z.
projectileParts dressArrow(engine::GameObject& arrow);
// A dying animal's burst of gold coins and sparkles.
effectParts dressCoinBurst(engine::GameObject& effect);
// A boss's death: its crown pops up, spinning, in a shower of sparkles.
effectParts dressBossCrownEffect(engine::GameObject& effect);
// A merged or newly placed area: a ring of light and sparkles rising.
effectParts dressUpdateEffect(engine::GameObject& effect);
// A newly bought area: dust and confetti.
effectParts dressNewAreaEffect(engine::GameObject& effect);
// A floating damage number: white-yellow, or bigger and orange-red when `critical`. It pops
// in and fades over `lifetime` seconds; the game sets its text.
engine::WorldLabel& dressDamageNumber(engine::GameObject& number, bool critical,
                                      float lifetime = 1.0f);
// An animal's health bar (a fill of 0 to 1, above 1 for a boss's extra health).
engine::WorldBar& dressHealthBar(engine::GameObject& bar);
// The canvas and the screens of the interface: coin counter, level label, start button,
// the battle's wave bar and the result's win and loss panels.
void dressInterface(UIController& ui);
// The main menu's buy buttons and corner buttons, its two lessons, the level popup, and the
// panels: the new-hunter menu, the shop, the daily reward (given) and the settings' frame.
void dressMenus(UIController& ui, engine::GameObject& dailyReward);
// The settings panel's switches and links, and the rating panel's stars.
void dressSettings(UIController& ui, engine::GameObject& rating);
// The battle display's instruments: the timing meter, the fury button, the battle counters
// and the leader's charge icon (a ring round the throw button).
void dressBattleInstruments(UIController& ui);
// The run buttons at the bottom-left, the throw button at the bottom-right and the aim pad
// between them (the controller's joystick).
leaderControlParts dressLeaderControls(UIController& ui);
// The aim marker (a child of the canvas): a dot that the aim colours, in a ring of ticks.
void dressAimMarker(engine::GameObject& marker);
// The flash of a throw at the leader's hand.
effectParts dressThrowFlash(engine::GameObject& effect);
// The bullseye where the arc meets something: red and white rings, flat.
void dressBullseye(engine::GameObject& bullseye);
// A glow in the leader's hand (a child of `hand`, hidden) that a charge grows.
engine::GameObject& dressChargeGlow(engine::GameObject& hand);
// The arc's dashes.
std::shared_ptr<engine::Material> arcMaterial();

}  // namespace game
