#include "game/scene/gameScene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/pool/pool.h"
#include "engine/tween/tween_animation.h"
#include "game/actors/heroController.h"
#include "game/actors/idleHuntHeroController.h"
#include "game/actors/idleHuntMonsterController.h"
#include "game/core/idleHeroGameManager.h"
#include "game/core/sceneData.h"
#include "game/scene/looks/looks.h"
#include "game/scene/sounds/sounds.h"
#include "game/timing/stg3DTime.h"
#include "game/ui/UIController.h"

// One function per group of objects, so each group's models have one obvious place to go.
//   interface     canvasGrp and the screen groups of UIController
//   manager       the game manager with the battle clock
//   board         sceneGrp/BaseTribeGrp/mergeArea/area0..14
//   spawn points  monsterSpawenGrp/spawnPosGrp/pos1..3, and mapCenter on the barrier line
//   landscapes    gameScenes/landscape1.., one per level, with wallBuilding/updateEffect
//   camera        heroMainCamera with its flight to the fight position
//   army, leader  heroGrp and the leader hero at the tribe's edge
//   templates     the animal kinds the waves spawn
//   sound         the music (bgmController) and the effects' source; buttons click
//   wiring        the operations the scene's controls reach by name

namespace game {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vec3;

// Board grid (design: 3 columns by 5 rows, row 0 nearest the barrier).
constexpr int kBoardColumns = 3;
constexpr float kAreaSpacing = 3.0f;           // metres between area centres
constexpr float kFirstRowZ = 38.5f;            // just behind the barrier line
constexpr float kAnimalHalfLength = 1.1f;      // metres from a unit-scale animal's middle to its snout
constexpr int kHunterKinds = 4;                // HERO_TYPE values
constexpr int kHunterLevels = 5;
constexpr float kHunterScale = 0.8f;           // five of them still share one deck
const Vec3 kLeaderStart{-3.68f, 0.0f, 33.8f};  // the tribe's edge, where a battle starts

GameObject& child(Scene& scene, GameObject& parent, const std::string& name, bool active = true) {
    GameObject& made = scene.create(name, &parent.transform());
    made.setActive(active);
    return made;
}

UIController& buildInterface(Scene& scene) {
    GameObject& canvas = scene.create("canvasGrp");
    UIController& ui = canvas.addComponent<UIController>();
    ui.canvasGrp = &canvas;
    child(scene, canvas, "coinTxtGrp");
    ui.mainMunGrp = &child(scene, canvas, "mainMunGrp");
    ui.gamestateGrp = &child(scene, canvas, "gamestateGrp", false);
    child(scene, *ui.gamestateGrp, "bossInfor", false);
    ui.resultMenu = &child(scene, canvas, "resultMenu", false);
    ui.LevelUpdateSoon = &child(scene, canvas, "LevelUpdateSoon", false);
    ui.aimIcon = &child(scene, canvas, "aimIcon", false);
    ui.lowBloodEffect = &child(scene, canvas, "lowBloodEffect", false);
    dressInterface(ui);
    return ui;
}

GameObject& buildBoard(Scene& scene, idleHeroGameManager& manager) {
    GameObject& sceneGrp = scene.create("sceneGrp");
    GameObject& tribe = child(scene, sceneGrp, "BaseTribeGrp");
    GameObject& mergeArea = child(scene, tribe, "mergeArea");
    for (int n = 0; n < manager.maxMergeAreaNum; ++n) {
        GameObject& area = child(scene, mergeArea, engine::cat("area", n));
        // The camera looks toward -z, so +x is the screen's left: area 0 comes first in reading order.
        float x = float(1 - n % kBoardColumns) * kAreaSpacing;
        float z = kFirstRowZ + float(n / kBoardColumns) * kAreaSpacing;
        area.transform().setLocalPosition({x, 0.0f, z});
        child(scene, area, "areaOutline");
        child(scene, area, "areaBg").setTag("mergeArea");
        child(scene, area, "heroGrp");
        dressArea(area, n);
    }
    return sceneGrp;
}

// Where the hunters of a group of level L stand in their area: entry L - 1 holds L places,
// spread so that a group of five still fits on its deck.
std::vector<idleHeroGameManager::heroPosAttrib> buildStandingPlaces(Scene& scene, GameObject& sceneGrp) {
    static const std::vector<std::vector<Vec3>> kPlaces = {
        {{0.0f, 0.0f, 0.0f}},
        {{-0.5f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}},
        {{-0.6f, 0.0f, -0.35f}, {0.6f, 0.0f, -0.35f}, {0.0f, 0.0f, 0.45f}},
        {{-0.55f, 0.0f, -0.5f}, {0.55f, 0.0f, -0.5f}, {-0.55f, 0.0f, 0.5f}, {0.55f, 0.0f, 0.5f}},
        {{-0.6f, 0.0f, -0.6f}, {0.6f, 0.0f, -0.6f}, {0.0f, 0.0f, 0.0f}, {-0.6f, 0.0f, 0.6f},
         {0.6f, 0.0f, 0.6f}},
    };
    GameObject& group = child(scene, sceneGrp, "heroPosGrp");
    std::vector<idleHeroGameManager::heroPosAttrib> attribs;
    for (size_t level = 0; level < kPlaces.size(); ++level) {
        GameObject& row = child(scene, group, engine::cat("level", level + 1));
        idleHeroGameManager::heroPosAttrib attrib;
        for (size_t k = 0; k < kPlaces[level].size(); ++k) {
            GameObject& place = child(scene, row, engine::cat("pos", k));
            place.transform().setLocalPosition(kPlaces[level][k]);
            attrib.heroPos.push_back(&place);
        }
        attribs.push_back(std::move(attrib));
    }
    return attribs;
}

GameObject& buildSpawnPoints(Scene& scene, const sceneData& data) {
    GameObject& group = scene.create("monsterSpawenGrp");
    GameObject& points = child(scene, group, "spawnPosGrp");
    for (size_t i = 0; i < data.spawnPoints.size(); ++i) {
        GameObject& point = child(scene, points, engine::cat("pos", i + 1));
        point.transform().setLocalPosition(data.spawnPoints[i]);
        dressSpawnPoint(point, int(i));
    }
    return group;
}

GameObject& buildMapCenter(Scene& scene, const sceneData& data) {
    GameObject& center = scene.create("mapCenter");
    center.transform().setPosition(data.mapCenter);
    return center;
}

std::vector<GameObject*> buildLandscapes(Scene& scene, const sceneData& data) {
    GameObject& group = scene.create("gameScenes");
    std::vector<GameObject*> landscapes;
    for (size_t i = 0; i < data.landscapes.size(); ++i) {
        // Made inactive: creatLevel shows the current level's one.
        GameObject& landscape = child(scene, group, engine::cat("landscape", i + 1), false);
        GameObject& wall = child(scene, landscape, "wallBuilding");
        wall.transform().setPosition({0.0f, 0.0f, data.mapCenter.z});
        child(scene, wall, "updateEffect", false);
        dressLandscape(landscape, data.landscapes[i].sceneType, data.landscapes[i].index);
        landscapes.push_back(&landscape);
    }
    return landscapes;
}

GameObject& buildCamera(Scene& scene, const sceneData& data, idleHeroGameManager& manager) {
    GameObject& camera = scene.create("heroMainCamera");
    camera.transform().setPosition(data.mainMenuCameraPos.front());
    camera.transform().setEulerAngles(data.camera.boardEuler);
    auto& flight = camera.addComponent<engine::TweenAnimation>();
    flight.kind = engine::TweenAnimation::Kind::Pose;
    flight.endValue = data.camera.fightPosition;
    flight.endRotation = data.camera.fightEuler;
    flight.duration = data.camera.flightTime;
    flight.ease = engine::Ease::InOutSine;
    flight.autoPlay = false;
    flight.onComplete = [&manager, &scene] {
        manager.finishedCameraFight();
        playSound(scene, sound::battleStart);
    };
    dressCamera(camera);
    return camera;
}

GameObject& buildArmy(Scene& scene) {
    GameObject& army = scene.create("heroGrp");
    army.transform().setPosition({0.0f, 0.0f, kFirstRowZ});
    return army;
}

heroController& buildLeader(Scene& scene) {
    GameObject& leader = scene.create("leaderHero");
    leader.transform().setPosition(kLeaderStart);
    dressLeader(leader);
    return leader.addComponent<heroController>();
}

// An animal as its template makes it: agent, animal component, crown and stun effect.
void buildAnimal(GameObject& animal, const animalKind& kind) {
    auto& agent = animal.addComponent<engine::NavAgent>();
    agent.speed = kind.speed;
    agent.acceleration = kind.acceleration;
    // The snout, not the middle of the body, meets the palisade.
    agent.stoppingDistance = kAnimalHalfLength * kind.scale;
    auto& controller = animal.addComponent<idleHuntMonsterController>();
    controller.enemyType = kind.enemyType;
    controller.startHealth = kind.startHealth;
    controller.baseDizzyTime = kind.baseDizzyTime;
    Scene& scene = animal.scene();
    controller.boosCrown = &child(scene, animal, "boosCrown", false);
    controller.dizzyEffect = &child(scene, animal, "dizzyEffect", false);
    dressAnimal(animal, kind.enemyType);
    if (kind.enemyType == ENEMY_TYPE::BOAR || kind.enemyType == ENEMY_TYPE::BOAR_2)
        child(scene, child(scene, animal, "Boar"), "CG");
}

// A hunter of one kind and level as its template makes it. Hunters face the field (-z).
std::vector<idleHeroGameManager::heroPrefabAttrib> registerHunterTemplates(Scene& scene) {
    std::vector<idleHeroGameManager::heroPrefabAttrib> prefabs;
    for (int kind = 0; kind < kHunterKinds; ++kind) {
        idleHeroGameManager::heroPrefabAttrib attrib;
        for (int level = 1; level <= kHunterLevels; ++level) {
            engine::Template tmpl;
            tmpl.name = engine::cat("hunter", kind, "_", level);
            tmpl.rotation = engine::fromEuler({0.0f, 180.0f, 0.0f});
            tmpl.scale = Vec3(kHunterScale);
            tmpl.build = [kind, level](GameObject& hunter) {
                hunter.addComponent<idleHuntHeroController>();
                dressHunter(hunter, HERO_TYPE(kind), level);
            };
            attrib.heroPrefab.push_back(&scene.system<engine::Pool>().add(std::move(tmpl)));
        }
        prefabs.push_back(std::move(attrib));
    }
    return prefabs;
}

std::vector<const engine::Template*> registerAnimalTemplates(Scene& scene, const sceneData& data) {
    std::vector<const engine::Template*> templates;
    for (const animalKind& kind : data.animals) {
        engine::Template tmpl;
        tmpl.name = enemyTypeName(kind.enemyType);
        tmpl.scale = Vec3(kind.scale);
        tmpl.build = [kind](GameObject& animal) { buildAnimal(animal, kind); };
        templates.push_back(&scene.system<engine::Pool>().add(std::move(tmpl)));
    }
    return templates;
}

void wireOperations(Scene& scene, idleHeroGameManager& m) {
    scene.wire("startCurrGame", [&m] { m.startCurrGame(); });
    scene.wire("finishedCameraFight", [&m] { m.finishedCameraFight(); });
    scene.wire("nextLevel", [&m] { m.nextLevel(); });
    scene.wire("backToMenuLevel", [&m] { m.backToMenuLevel(); });
    scene.wire("restartLevel", [&m, &scene] {
        m.restartLevel();
        playSound(scene, sound::battleStart);
    });
    scene.wire("restartScene", [&m] { m.restartScene(); });
    scene.wire("reviveHero", [&m] { m.reviveHero(); });
    scene.wire("startRefreshUI", [&m] { m.startRefreshUI(); });
}

}  // namespace

void buildGameScene(Scene& scene, const sceneData& data, engine::SaveSerializer& store) {
    // The interface first: it starts before the manager, which shows the menu in its start.
    UIController& ui = buildInterface(scene);
    GameObject& managerObject = scene.create("gameManager");
    auto& manager = managerObject.addComponent<idleHeroGameManager>();
    managerObject.addComponent<stg3DTime>();
    manager.saveStore = &store;
    manager.uiController = &ui;
    applySceneData(manager, data);
    manager.sceneGrp = &buildBoard(scene, manager);
    manager.heroPosAttribs = buildStandingPlaces(scene, *manager.sceneGrp);
    manager.heroPrefabs = registerHunterTemplates(scene);
    manager.monsterSpawenGrp = &buildSpawnPoints(scene, data);
    manager.mapCenter = &buildMapCenter(scene, data);
    manager.gameScenes = buildLandscapes(scene, data);
    manager.heroMainCamera = &buildCamera(scene, data, manager);
    manager.heroGrp = &buildArmy(scene);
    // After the manager: the leader's start reads the save record the manager's start loads.
    manager.currHero = &buildLeader(scene);
    manager.monsterPrefabs = registerAnimalTemplates(scene, data);
    manager.bgmController = &buildSoundObjects(scene);
    wireOperations(scene, manager);
    addButtonSounds(*ui.canvasGrp);
}

}  // namespace game
