// The new-hunter menu (question mark, reveal with a live preview, claim) and the level popup
// that follows a dragged group over the board.
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/pool/pool.h"
#include "engine/render/render.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/ui.h"
#include "game/actors/idleHuntHeroController.h"
#include "game/core/gameSaveData.h"
#include "game/core/idleHeroGameManager.h"
#include "game/ui/UIController.h"
#include "game/ui/uiPaths.h"

namespace game {
namespace {

using namespace uiPaths;

constexpr float kPopupLift = 120.0f;  // canvas units the popup stands above its group

const char* hunterName(int heroType) {
    switch (HERO_TYPE(heroType)) {
        case HERO_TYPE::SPEAR:
            return "Spearman";
        case HERO_TYPE::BOW:
            return "Archer";
        case HERO_TYPE::CROSSBOW:
            return "Crossbowman";
        default:
            return nullptr;  // the label keeps its text
    }
}

constexpr float kFingertip = 30.0f;    // canvas units from the hand's top to its fingertip
constexpr float kPreviewSpin = 35.0f;  // degrees a second the shown hunter turns

engine::GameObject* previewStage(engine::GameObject* camera) { return below(camera, "newHeroArmyGrp"); }

// Lists the object itself first and then everything below it at any depth, so a model's nested
// parts are included.
void collectObjects(engine::GameObject& o, std::vector<engine::GameObject*>& out) {
    out.push_back(&o);
    for (int k = 0; k < o.transform().childCount(); ++k)
        collectObjects(o.transform().child(k)->gameObject(), out);
}

}  // namespace

void UIController::showGetArmyMenu() { show(below(canvasGrp, "newArmyMenu"), true); }

// Draws a hunter, fills in its texts and puts a live model on the preview stage. The draw is kept
// in newHeroAttribUI and reaches the manager through addNewHero only when clickClaimHeroBtn runs.
void UIController::getNewHero() {
    engine::GameObject* menu = below(canvasGrp, "newArmyMenu");
    show(below(menu, "panel_bg/heroInforGrp"), true);
    show(below(menu, "panel_bg/questionMark1"), false);
    show(below(menu, "claimButton"), true);
    show(newHeroCameraUI, true);
    idleHeroGameManager& m = *idleHeroGameManager::Instance;
    newHeroAttribUI = m.getNewHero();
    if (const char* name = hunterName(newHeroAttribUI.heroType))
        setText(menu, "panel_bg/heroInforGrp/heroName", name);
    setText(menu, "panel_bg/heroInforGrp/LvlNum", engine::cat("Level", newHeroAttribUI.level));
    setText(menu, "panel_bg/heroInforGrp/heroNum", engine::cat("x", newHeroAttribUI.level));
    engine::GameObject* stage = previewStage(newHeroCameraUI);
    size_t kind = size_t(newHeroAttribUI.heroType), level = size_t(newHeroAttribUI.level);
    // Levels count from 1 and the list from 0: with five prefabs, levels 1 to 5 pass and 6
    // returns. Level 0 must be refused, as level - 1 would wrap round to a huge index. The texts
    // and the claim button are already set, so a hunter without a model can still be claimed.
    if (!stage || kind >= m.heroPrefabs.size() || level < 1 ||
        level > m.heroPrefabs[kind].heroPrefab.size())
        return;
    const engine::Template& tmpl = *m.heroPrefabs[kind].heroPrefab[level - 1];
    // The model becomes a child of the stage, which is where clickClaimHeroBtn looks for it to
    // hand it back to the pool.
    engine::GameObject& model = scene().system<engine::Pool>().spawn(
        tmpl, engine::Vec3(0.0f), tmpl.rotation, &stage->transform());
    model.transform().setLocalPosition(engine::Vec3(0.0f));
    if (auto* hunter = model.getComponent<idleHuntHeroController>())
        hunter->oriLocalPostion = engine::Vec3(0.0f);
    // The spawn call is given only a position and a rotation, so the template's scale is applied
    // here.
    model.transform().setLocalScale(tmpl.scale);
    showOnPreviewLayer(model);
    // Each reveal starts from the same facing. Calling placePreview at once sets the camera's
    // viewport without waiting for the next update.
    previewTurn_ = 0.0f;
    placePreview();
}

// The pooled copy goes back to the board later, so its layers are kept to be given back.
void UIController::showOnPreviewLayer(engine::GameObject& model) {
    std::vector<engine::GameObject*> objects;
    collectObjects(model, objects);
    previewLayers_.clear();
    for (engine::GameObject* o : objects) {
        // The old layer must be read before it is overwritten, or restorePreviewLayers would put
        // back the preview layer.
        previewLayers_.push_back({o, o->layer()});
        o->setLayer(gameLayer::preview);
    }
}

void UIController::restorePreviewLayers() {
    for (auto [object, layer] : previewLayers_) object->setLayer(layer);
    // Emptying the list makes a second call harmless: layers are given back once for each reveal.
    previewLayers_.clear();
}

// The preview camera draws into the preview window, wherever the screen puts it; the hunter
// turns slowly on its stage.
void UIController::placePreview() {
    auto* camera = newHeroCameraUI ? newHeroCameraUI->getComponent<engine::Camera>() : nullptr;
    engine::GameObject* window = below(canvasGrp, "newArmyMenu/panel_bg/heroInforGrp/previewWindow");
    if (!camera || !window) return;
    engine::Vec2 screen{float(scene().screen().width), float(scene().screen().height)};
    engine::Rect shown = engine::placeUi(*window, screen).screenBounds();
    // The viewport is in fractions of the screen. On a screen 1080 wide, a window from 270 to 810
    // gives a start of 0.25 and a width of 0.5.
    camera->viewport = {shown.min / screen, shown.size() / screen};
    // Scaled by the frame time, so the speed does not depend on the frame rate: a 0.02 s frame
    // turns 0.7 degrees. The remainder keeps the angle below 360, so 359.8 + 0.7 becomes 0.5.
    previewTurn_ = std::fmod(previewTurn_ + kPreviewSpin * scene().time().deltaTime(), 360.0f);
    if (engine::GameObject* stage = previewStage(newHeroCameraUI))
        stage->transform().setLocalEulerAngles({0.0f, 180.0f + previewTurn_, 0.0f});
}

void UIController::clickClaimHeroBtn() {
    engine::GameObject* menu = below(canvasGrp, "newArmyMenu");
    show(below(menu, "panel_bg/heroInforGrp"), false);
    show(below(menu, "panel_bg/questionMark1"), true);
    if (engine::GameObject* stage = previewStage(newHeroCameraUI))
        if (auto* hunter = stage->getComponentInChildren<idleHuntHeroController>())
            scene().system<engine::Pool>().despawn(hunter->gameObject());
    restorePreviewLayers();
    show(newHeroCameraUI, false);
    idleHeroGameManager& m = *idleHeroGameManager::Instance;
    // The hunter must be handed over before newHeroAttribUI is reset below, or an empty one would
    // be added.
    m.addNewHero(newHeroAttribUI);
    newHeroAttribUI = {};  // claimed: nothing is on offer until the next reveal
    show(below(menu, "claimButton"), false);
    show(menu, false);
    if (m.gameStutasData->gameData.heroLevel == 1 && !m.isTutorialFinished(0))
        showMergeLesson();
}

// The lesson's hand drags from the new hunter's area onto the first one, over and over.
void UIController::showMergeLesson() {
    engine::GameObject* lesson = below(mainMunGrp, "tutorialMergeGrp");
    engine::GameObject* hand = below(lesson, "hand");
    idleHeroGameManager& m = *idleHeroGameManager::Instance;
    if (!lesson || !hand) return;
    lesson->setActive(true);
    engine::Transform* board = m.sceneGrp->transform().find("BaseTribeGrp/mergeArea");
    engine::Transform* from = board ? board->find("area1") : nullptr;
    engine::Transform* to = board ? board->find("area0") : nullptr;
    if (!from || !to) return;
    engine::Tweens& tweens = scene().system<engine::Tweens>();
    // Ends a tween left from an earlier showing, so that two do not pull the hand at the same
    // time.
    tweens.kill(hand->transform());
    const engine::Vec3 fingertip{0.0f, kFingertip, 0.0f};
    // The hand is placed 30 units higher so that its fingertip, not its top, meets the area: an
    // area at (400, 300) puts the hand at (400, 330).
    hand->transform().setLocalPosition(canvasPointOf(from->position()) + fingertip);
    // Both ends are worked out once, when the lesson opens, so the path does not follow a camera
    // that moves later. The -1 repeats the move without end, jumping back to the first point each
    // time.
    tweens.localMove(hand->transform(), canvasPointOf(to->position()) + fingertip, 1.1f)
        .setEase(engine::Ease::InOutSine)
        .setDelay(0.3f)
        .setLoops(-1, engine::LoopType::Restart);
}

// A world point as an offset from the canvas's bottom-left corner, in canvas units.
engine::Vec3 UIController::canvasPointOf(engine::Vec3 world) {
    const engine::Camera* camera = engine::Camera::main(scene());
    auto* canvas = canvasGrp->getComponent<engine::Canvas>();
    if (!camera || !canvas) return engine::Vec3(0.0f);
    engine::Vec2 screen{float(scene().screen().width), float(scene().screen().height)};
    engine::Vec3 at = camera->worldToScreenPoint(world);
    float scale = canvas->scaleFactor(screen);
    // Dividing by the scale factor turns screen pixels into canvas units: 540 pixels at a scale of
    // 1.5 are 360 units.
    return {at.x / scale, at.y / scale, 0.0f};
}

void UIController::showHeroLevelInfor(int heroLevel, engine::Transform& heroGrp) {
    engine::GameObject* popup = below(mainMunGrp, "heroLevelInforGrp");
    if (!popup) return;
    popup->setActive(true);
    popup->transform().setLocalPosition(canvasPointOf(heroGrp.position()) +
                                        engine::Vec3(0.0f, kPopupLift, 0.0f));
    // Stars are numbered from 0, so level 3 shows stars 0, 1 and 2 and hides 3 and 4. Both states
    // are set each time because the popup is reused for groups of other levels.
    for (int k = 0; k < 5; ++k)
        show(below(popup, engine::cat("levelBg/star", k, "/star").c_str()), k < heroLevel);
}

void UIController::closeHeroLevelInfor() { show(below(mainMunGrp, "heroLevelInforGrp"), false); }

void UIController::heroLevelInforShockEffect(bool isStop) {
    auto* shake = componentBelow<engine::TweenAnimation>(mainMunGrp, "heroLevelInforGrp/levelBg");
    if (!shake) return;
    if (isStop) {
        // Restarting before the pause brings the popup back to its start pose; a pause alone would
        // leave it tilted in mid-shake.
        shake->restart();
        shake->pause();
    } else if (!shake->isPlaying()) {
        shake->restart();
    }
}

}  // namespace game
