#include "game/scene/gameScene.h"

#include <string>

#include "engine/behavior/behavior.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/persist/save_serializer.h"
#include "engine/physics/physics.h"
#include "engine/pool/pool.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/ui.h"
#include "game/actors/idleHuntHeroController.h"
#include "game/actors/idleHuntMonsterController.h"
#include "game/core/idleHeroGameManager.h"
#include "game/core/sceneData.h"
#include "game/scene/adsWiring.h"
#include "game/scene/battleTemplates.h"
#include "game/scene/leaderScene.h"
#include "game/scene/looks/looks.h"
#include "game/scene/panelWiring.h"
#include "game/sounds/sounds.h"
#include "game/timing/stg3DTime.h"
#include "game/ui/AwayEarningsCard.h"
#include "game/ui/DailyRewardPanel.h"
#include "game/ui/KeyShortcuts.h"
#include "game/ui/MotionComfort.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/RateAppPanel.h"
#include "game/ui/UIController.h"
#include "game/ui/upgradeShop.h"

// One function per group of objects, so each group's models have one obvious place to go.
//   interface     canvasGrp and the screen groups of UIController
//   manager       the game manager with the battle clock
//   board         sceneGrp/BaseTribeGrp/mergeArea/area0..14
//   spawn points  monsterSpawenGrp/spawnPosGrp/pos1..3, and mapCenter on the barrier line
//   landscapes    gameScenes/landscape1.., one per level, with wallBuilding/updateEffect
//   camera        heroMainCamera with its flight to the fight position
//   army, leader  heroGrp; the leader hero at the tribe's edge (leaderScene)
//   templates     the animal kinds the waves spawn
//   sound         the music (bgmController) and the effects' source; buttons click
//   wiring        the operations the scene's controls reach by name
//   ads           the ad and usage-statistics stand-ins and the video controls (adsWiring)

namespace game {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vec3;

// Board grid (design: 3 columns by 5 rows, row 0 nearest the barrier).
constexpr int kBoardColumns = 3;
constexpr float kAreaSpacing = 3.0f;           // metres between area centres
constexpr float kFirstRowZ = 38.5f;            // just behind the barrier line

GameObject& child(Scene& scene, GameObject& parent, const std::string& name, bool active = true) {
    GameObject& made = scene.create(name, &parent.transform());
    made.setActive(active);
    return made;
}

// The new-hunter menu's live preview: a stage far below the world, where the drawn hunter
// stands in front of a camera of its own.
GameObject& buildPreview(Scene& scene) {
    GameObject& preview = scene.create("newHeroCameraUI");
    preview.transform().setPosition({0.0f, -500.0f, 0.0f});
    GameObject& stage = child(scene, preview, "newHeroArmyGrp");
    stage.transform().setLocalPosition({0.0f, -0.95f, 3.7f});
    dressPreviewCamera(preview);
    preview.setActive(false);
    return preview;
}

// The daily reward's coins and the away earnings' rates, given to the panels that pay them.
void applyRewardData(UIController& ui, const sceneData& data) {
    if (auto* daily = ui.canvasGrp->transform().find("dailyRewardPanel"))
        daily->gameObject().getComponent<DailyRewardPanel>()->rewardCoins = data.dailyRewardCoins;
    ui.canvasGrp->getComponent<AwayEarningsCard>()->rules = data.awayEarnings;
}

UIController& buildInterface(Scene& scene) {
    GameObject& canvas = scene.create("canvasGrp");
    UIController& ui = canvas.addComponent<UIController>();
    ui.canvasGrp = &canvas;
    child(scene, canvas, "coinTxtGrp");
    ui.mainMunGrp = &child(scene, canvas, "mainMunGrp");
    ui.gamestateGrp = &child(scene, canvas, "gamestateGrp", false);
    child(scene, *ui.gamestateGrp, "bossInfor", false);
    ui.furyBtn = &child(scene, *ui.gamestateGrp, "furyBtn");
    ui.powerIcon = &child(scene, *ui.gamestateGrp, "powerIcon");
    ui.resultMenu = &child(scene, canvas, "resultMenu", false);
    ui.LevelUpdateSoon = &child(scene, canvas, "LevelUpdateSoon", false);
    ui.aimIcon = &child(scene, canvas, "aimIcon", false);
    ui.lowBloodEffect = &child(scene, canvas, "lowBloodEffect", false);
    ui.scratchEffect = &child(scene, canvas, "scratchEffect", false);
    ui.fightStateGrp = &child(scene, *ui.gamestateGrp, "fightStateGrp");
    // Under the panels it can open (the settings).
    child(scene, canvas, "pauseMenu", false);
    canvas.addComponent<PauseMenu>();
    canvas.addComponent<KeyShortcuts>();
    canvas.addComponent<MotionComfort>();
    ui.shopMenuGrp = &child(scene, canvas, "shopMenuGrp", false);
    ui.settingMenuObj = &child(scene, canvas, "settingMenuObj", false);
    GameObject& daily = child(scene, canvas, "dailyRewardPanel", false);
    daily.addComponent<DailyRewardPanel>();
    canvas.addComponent<AwayEarningsCard>();
    GameObject& rating = child(scene, canvas, "ratePanel", false);
    ui.setPanels(&daily, &rating);
    ui.newHeroCameraUI = &buildPreview(scene);
    dressInterface(ui);
    dressMenus(ui, daily);
    dressSettings(ui, rating);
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
        // The tile that a touch on the board is cast at.
        GameObject& tile = child(scene, area, "areaBg");
        tile.setTag("mergeArea");
        tile.setLayer(gameLayer::board);
        auto& box = tile.addComponent<engine::BoxCollider>();
        box.size = {kAreaSpacing - 0.3f, 0.3f, kAreaSpacing - 0.3f};
        box.center = {0.0f, 0.15f, 0.0f};
        child(scene, area, "heroGrp");
        dressArea(area, n, manager);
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
        buildWallBricks(wall);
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

// The army group carries the army's tree: its "Leader Follow" task lists the board's hunters.
GameObject& buildArmy(Scene& scene) {
    GameObject& army = scene.create("heroGrp");
    army.transform().setPosition({0.0f, 0.0f, kFirstRowZ});
    army.addComponent<engine::BehaviorTree>().addTask<engine::LeaderFollow>("Leader Follow");
    return army;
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
    scene.wire("updateInkLevel", [&m] { m.updateInkLevel(); });
    scene.wire("allFollowHuntsAttack", [&m] { m.allFollowHuntsAttack(); });
    UIController& ui = *m.uiController;
    scene.wire("clickFuryBtn", [&ui] { ui.clickFuryBtn(); });
    scene.wire("uiAddMoneyEffect", [&ui] { ui.uiAddMoneyEffect(); });
    scene.wire("buyHunter", [&ui] { ui.clickUpdateBtn(0); });
    scene.wire("buyArea", [&ui] { ui.clickUpdateBtn(1); });
    scene.wire("getNewHero", [&ui] { ui.getNewHero(); });
    // The claim puts the hunter on the board; the menu comes back with it.
    scene.wire("clickClaimHeroBtn", [&ui] {
        ui.clickClaimHeroBtn();
        ui.showMainMenu();
    });
    scene.wire("openShopMenu", [&ui] { ui.openShopMenu(); });
    scene.wire("clickShopCloseMenu", [&ui] { ui.clickShopCloseMenu(); });
    scene.wire("openDailyReward", [&ui] { ui.ShowDailyReward(true); });
    scene.wire("closeDailyReward", [&ui] { ui.ShowDailyReward(false); });
    GameObject& canvas = *ui.canvasGrp;
    scene.wire("claimDailyReward", [&canvas] {
        if (auto* daily = canvas.transform().find("dailyRewardPanel"))
            daily->gameObject().getComponent<DailyRewardPanel>()->claim();
    });
    scene.wire("collectAwayCoins", [&canvas] { canvas.getComponent<AwayEarningsCard>()->collect(); });
    PauseMenu& pause = *canvas.getComponent<PauseMenu>();
    scene.wire("pauseBattle", [&pause] { pause.pauseBattle(); });
    scene.wire("resumeBattle", [&pause] { pause.resumeBattle(); });
    scene.wire("pauseSettings", [&pause, &canvas] {
        pause.openSettings();
        canvas.getComponent<MotionComfort>()->refreshToggle();
    });
    scene.wire("pauseBackToMenu", [&pause] { pause.backToMenu(); });
    scene.wire("openSettingMenu", [&ui] {
        ui.openSettingMenu();
        ui.canvasGrp->getComponent<MotionComfort>()->refreshToggle();
    });
    scene.wire("closeSettingMenu", [&ui] { ui.settingMenuObj->setActive(false); });
    // The win's continue: the button goes at once, so however fast it is tapped the reward is
    // paid and the next sub-level reached once.
    scene.wire("continueAfterWin", [&ui, &m, &scene] {
        engine::Transform* button = ui.resultMenu->transform().find("winGrp/continueButton");
        if (!button || !button->gameObject().activeInHierarchy()) return;
        button->gameObject().setActive(false);
        // A rating offer still open leaves with its result screen, unrated: it comes again.
        if (GameObject* rating = scene.find("canvasGrp/ratePanel"))
            if (auto* panel = rating->getComponent<RateAppPanel>()) panel->Close();
        ui.uiAddMoneyEffect();
        m.nextLevel();
    });
    scene.wire("refreshFuryUI", [&ui] { ui.refreshFuryUI(); });
    // The leader's relays and its charge, which its thumb controls and keys reach.
    scene.wire("heroShowSpear", [&m] { m.heroShowSpear(); });
    scene.wire("heroRunbackStart", [&m] { m.heroRunbackStart(); });
    scene.wire("heroRunbackStop", [&m] { m.heroRunbackStop(); });
    scene.wire("heroRunforwardStart", [&m] { m.heroRunforwardStart(); });
    scene.wire("heroRunforwardStop", [&m] { m.heroRunforwardStop(); });
    scene.wire("heroShotSpear", [&m] { m.heroShotSpear(); });
    scene.wire("startRaisePower", [&ui] { ui.startRaisePower(); });
    scene.wire("stopRaisePower", [&ui] { ui.stopRaisePower(); });
}

// Every button of the interface and the wired operation its click calls, resolved once here
// so a click runs the operation directly.
void wireButtons(Scene& scene, UIController& ui) {
    struct control {
        GameObject* UIController::*group;
        const char* path;
        const char* operation;
    };
    static const control kControls[] = {
        {&UIController::mainMunGrp, "startGameBtn", "startCurrGame"},
        {&UIController::resultMenu, "winGrp/continueButton", "continueAfterWin"},
        {&UIController::resultMenu, "looseGrp/retryButton", "restartLevel"},
        {&UIController::resultMenu, "looseGrp/menuButton", "backToMenuLevel"},
        {&UIController::gamestateGrp, "furyBtn", "clickFuryBtn"},
        {&UIController::mainMunGrp, "getHeroBtnBG/getHeroButton", "buyHunter"},
        {&UIController::mainMunGrp, "getAreaBtnBG/getAreaButton", "buyArea"},
        {&UIController::mainMunGrp, "settingBtn", "openSettingMenu"},
        {&UIController::mainMunGrp, "shopBtn", "openShopMenu"},
        {&UIController::mainMunGrp, "dailyBtn", "openDailyReward"},
        {&UIController::canvasGrp, "newArmyMenu/panel_bg/questionMark1/openButton", "getNewHero"},
        {&UIController::canvasGrp, "newArmyMenu/claimButton", "clickClaimHeroBtn"},
        {&UIController::shopMenuGrp, "panel/closeBtn", "clickShopCloseMenu"},
        {&UIController::canvasGrp, "dailyRewardPanel/panel/closeBtn", "closeDailyReward"},
        {&UIController::canvasGrp, "dailyRewardPanel/panel/claimBtn", "claimDailyReward"},
        {&UIController::canvasGrp, "awayCard/panel/collectBtn", "collectAwayCoins"},
        {&UIController::gamestateGrp, "pauseBtn", "pauseBattle"},
        {&UIController::canvasGrp, "pauseMenu/card/resumeBtn", "resumeBattle"},
        {&UIController::canvasGrp, "pauseMenu/card/settingsBtn", "pauseSettings"},
        {&UIController::canvasGrp, "pauseMenu/card/menuBtn", "pauseBackToMenu"},
        {&UIController::settingMenuObj, "panel/closeBtn", "closeSettingMenu"},
    };
    for (const control& c : kControls) {
        engine::Transform* found = (ui.*c.group)->transform().find(c.path);
        auto* button = found ? found->gameObject().getComponent<engine::Button>() : nullptr;
        std::function<void()> operation = scene.wiredOperation(c.operation);
        if (!button || !operation) {
            engine::logError("SCENE", "button ", c.path, " or operation ", c.operation,
                             " is missing; the control does nothing");
            continue;
        }
        button->onClick = std::move(operation);
    }
}

// The shop's upgrade cards: their offers from the data, each buy button to its upgrade.
void buildUpgradeShop(UIController& ui, const sceneData& data) {
    auto& shop = ui.shopMenuGrp->addComponent<upgradeShop>();
    shop.offers = data.upgrades;
    for (int kind = 0; kind < kUpgradeKinds; ++kind) {
        std::string path = upgradeShop::cardPath(upgradeKind(kind)) + "/buyButton";
        engine::Transform* found = ui.shopMenuGrp->transform().find(path);
        auto* button = found ? found->gameObject().getComponent<engine::Button>() : nullptr;
        if (!button) {
            engine::logError("SCENE", "shop card ", path, " is missing; that upgrade cannot be bought");
            continue;
        }
        button->onClick = [&shop, kind] { shop.buy(upgradeKind(kind)); };
    }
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
    applyRewardData(ui, data);
    manager.sceneGrp = &buildBoard(scene, manager);
    manager.areaMode = areaMaterials();
    manager.heroPosAttribs = buildStandingPlaces(scene, *manager.sceneGrp);
    setBattleLayers(scene);
    registerEffectTemplates(scene, manager);
    manager.heroPrefabs = registerHunterTemplates(scene, data);
    manager.monsterSpawenGrp = &buildSpawnPoints(scene, data);
    manager.mapCenter = &buildMapCenter(scene, data);
    manager.gameScenes = buildLandscapes(scene, data);
    manager.heroMainCamera = &buildCamera(scene, data, manager);
    manager.heroGrp = &buildArmy(scene);
    // After the manager: the leader's start reads the save record the manager's start loads.
    manager.currHero = &buildLeader(scene, data, ui);
    manager.monsterPrefabs = registerAnimalTemplates(scene, data);
    manager.chaseMonsterPrefabs = registerChaseTemplates(scene, data);
    manager.bgmController = &buildSoundObjects(scene);
    wireOperations(scene, manager);
    wireButtons(scene, ui);
    wirePanels(scene, ui);
    buildUpgradeShop(ui, data);
    buildAds(scene, data, ui, store.folder());
    addButtonSounds(*ui.canvasGrp);
}

}  // namespace game
