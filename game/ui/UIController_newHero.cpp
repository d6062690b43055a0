// The new-hunter menu (question mark, reveal with a live preview, claim) and the level popup
// that follows a dragged group over the board.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/pool/pool.h"
#include "engine/render/render.h"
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

engine::GameObject* previewStage(engine::GameObject* camera) { return below(camera, "newHeroArmyGrp"); }

}  // namespace

void UIController::showGetArmyMenu() { show(below(canvasGrp, "newArmyMenu"), true); }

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
    if (!stage || kind >= m.heroPrefabs.size() || level < 1 ||
        level > m.heroPrefabs[kind].heroPrefab.size())
        return;
    const engine::Template& tmpl = *m.heroPrefabs[kind].heroPrefab[level - 1];
    engine::GameObject& model = scene().system<engine::Pool>().spawn(
        tmpl, engine::Vec3(0.0f), tmpl.rotation, &stage->transform());
    model.transform().setLocalPosition(engine::Vec3(0.0f));
    if (auto* hunter = model.getComponent<idleHuntHeroController>())
        hunter->oriLocalPostion = engine::Vec3(0.0f);
    model.transform().setLocalScale(tmpl.scale);
}

void UIController::clickClaimHeroBtn() {
    engine::GameObject* menu = below(canvasGrp, "newArmyMenu");
    show(below(menu, "panel_bg/heroInforGrp"), false);
    show(below(menu, "panel_bg/questionMark1"), true);
    if (engine::GameObject* stage = previewStage(newHeroCameraUI))
        if (auto* hunter = stage->getComponentInChildren<idleHuntHeroController>())
            scene().system<engine::Pool>().despawn(hunter->gameObject());
    show(newHeroCameraUI, false);
    idleHeroGameManager& m = *idleHeroGameManager::Instance;
    m.addNewHero(newHeroAttribUI);
    show(below(menu, "claimButton"), false);
    show(menu, false);
    if (m.gameStutasData->gameData.heroLevel == 1 && !m.isTutorialFinished(0))
        show(below(mainMunGrp, "tutorialMergeGrp"), true);
}

void UIController::showHeroLevelInfor(int heroLevel, engine::Transform& heroGrp) {
    engine::GameObject* popup = below(mainMunGrp, "heroLevelInforGrp");
    if (!popup) return;
    popup->setActive(true);
    const engine::Camera* camera = engine::Camera::main(scene());
    auto* canvas = canvasGrp->getComponent<engine::Canvas>();
    if (camera && canvas) {
        engine::Vec2 screen{float(scene().screen().width), float(scene().screen().height)};
        engine::Vec3 at = camera->worldToScreenPoint(heroGrp.position());
        float scale = canvas->scaleFactor(screen);
        // Screen pixels to the popup's offset from its anchor (the canvas's bottom-left).
        popup->transform().setLocalPosition({at.x / scale, (at.y + kPopupLift * scale) / scale, 0.0f});
    }
    for (int k = 0; k < 5; ++k)
        show(below(popup, engine::cat("levelBg/star", k, "/star").c_str()), k < heroLevel);
}

void UIController::closeHeroLevelInfor() { show(below(mainMunGrp, "heroLevelInforGrp"), false); }

void UIController::heroLevelInforShockEffect(bool isStop) {
    auto* shake = componentBelow<engine::TweenAnimation>(mainMunGrp, "heroLevelInforGrp/levelBg");
    if (!shake) return;
    if (isStop) {
        shake->restart();
        shake->pause();
    } else if (!shake->isPlaying()) {
        shake->restart();
    }
}

}  // namespace game
