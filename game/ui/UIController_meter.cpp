// The battle's instruments on the heads-up display: the timing meter with its reload pause,
// the charge meter of the leader's throw, and the fury gauge with its button.
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/ui.h"
#include "game/actors/heroController.h"
#include "game/core/idleHeroGameManager.h"
#include "game/core/haptics.h"
#include "game/ui/UIController.h"
#include "game/ui/uiPaths.h"

namespace game {
namespace {

using namespace uiPaths;

const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kYellow{1.0f, 0.921568632f, 0.0156862754f, 1.0f};
const engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// The counters glow gold while fury lasts: a boost, where red would read as a warning.
const engine::Color kFuryGold{1.0f, 0.82f, 0.25f, 1.0f};

// A missing object or one without a RectTransform counts as width 0. In getPowerMultiNum that
// shrinks the zone it would have measured to nothing instead of failing.
float widthOf(engine::GameObject* object) {
    auto* rect = object ? object->getComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->sizeDelta.x : 0.0f;
}

// The meter's zones: Perfect inside ±h, Good up to ±(h + O), Miss beyond; the edges belong to
// the outer zone. Index into PowerMultiNum.
int zoneOf(float x, float h, float O) {
    // With h = 10 and O = 20, x = 9 is Perfect (0), x = 10 and x = -10 are Good (1), and x = 30
    // and x = -30 are Miss (2). Both tests are symmetric, so x must be measured from the middle of
    // the meter.
    if (-h < x && x < h) return 0;
    if ((h <= x && x < h + O) || (-(h + O) < x && x <= -h)) return 1;
    return 2;
}

void setTint(engine::GameObject* group, const char* path, engine::Color color) {
    if (auto* label = componentBelow<engine::Label>(group, path)) label->color = color;
}

}  // namespace

void UIController::getPowerMultiNum() {
    idleHeroGameManager& m = *idleHeroGameManager::Instance;
    engine::GameObject* des = below(gamestateGrp, "powerGrp/Des");
    if (isShown(des)) des->setActive(false);
    engine::GameObject* arrow = below(gamestateGrp, "powerGrp/arrow");
    // Pausing holds the marker where the shot caught it, and it stays there until
    // finishReloadPower restarts the sweep.
    if (auto* sweep = arrow ? arrow->getComponent<engine::TweenAnimation>() : nullptr) sweep->pause();
    // The reload runs in two steps: 0.2 s with the result in view, then the mask for
    // reloadInterval. With an interval of 1 s the meter is back after 1.2 s. isReloading is set
    // here rather than in startReloadPower, so it covers both steps.
    invoke("startReloadPower", 0.2f);
    m.isReloading = true;
    float x = arrow ? arrow->transform().localPosition().x : 0.0f;
    float h = widthOf(below(gamestateGrp, "powerGrp/red")) * 0.5f;
    // Only one orange band is measured and its width is used on both sides, so the two bands must
    // be equally wide.
    float O = widthOf(below(gamestateGrp, "powerGrp/orange1"));
    int zone = zoneOf(x, h, O);
    // If PowerMultiNum has no entry for the zone, the multiplier of the shot before stays in
    // force.
    if (size_t(zone) < m.PowerMultiNum.size()) m.currPowerMultiNum = m.PowerMultiNum[size_t(zone)];
    // The order must match the values zoneOf returns: 0 Perfect, 1 Good, 2 Miss.
    static const char* const kLabels[3] = {"powerGrp/PerfectInfor", "powerGrp/GoodInfor",
                                           "powerGrp/MissInfor"};
    show(below(gamestateGrp, kLabels[zone]), true);
    if (zone == 0) pulsePhone(scene());
}

void UIController::startReloadPower() {
    show(below(gamestateGrp, "powerGrp/powerIntervalMask"), true);
    invoke("finishReloadPower", idleHeroGameManager::Instance->reloadInterval);
}

void UIController::finishReloadPower() {
    idleHeroGameManager& m = *idleHeroGameManager::Instance;
    m.isReloading = false;
    if (auto* sweep = componentBelow<engine::TweenAnimation>(gamestateGrp, "powerGrp/arrow"))
        sweep->restart();
    show(below(gamestateGrp, "powerGrp/powerIntervalMask"), false);
    m.isStartShot = false;
}

void UIController::startRaisePower() {
    auto* icon = powerIcon ? powerIcon->getComponent<engine::Image>() : nullptr;
    idleHeroGameManager& m = *idleHeroGameManager::Instance;
    // The fill doubles as the "charge in progress" mark: a meter that is not empty refuses a new
    // charge until stopRaisePower sets it back to exactly 0.
    if (!icon || icon->fillAmount != 0.0f || !m.currHero) return;
    isRaisingPower = true;
    invokeRepeating("increaseShotPower", powerInterval, powerInterval);
    // The range from base to maximum is divided by the number of steps in a full charge. From 10
    // to 40 in 1.5 s at 0.03 s a step makes 50 steps of 0.6 each.
    powerAdd = (m.currMaxPower - m.basePower) / (m.currFullPowrTime / powerInterval);
    m.currHero->currShotSpeed = m.basePower;
}

void UIController::increaseShotPower() {
    idleHeroGameManager& m = *idleHeroGameManager::Instance;
    if (!m.currHero) return;
    // A reference into the hero: each step writes the throw speed straight to it, so the hero
    // holds the current charge whenever the control is let go.
    float& speed = m.currHero->currShotSpeed;
    speed += powerAdd;
    // The last step may overshoot, such as 39.8 + 0.6 = 40.4 with a maximum of 40. The speed is
    // cut to the maximum and the repeating stops, leaving the meter full.
    if (speed > m.currMaxPower) {
        speed = m.currMaxPower;
        cancelInvoke("increaseShotPower");
    }
    auto* icon = powerIcon ? powerIcon->getComponent<engine::Image>() : nullptr;
    if (!icon || m.currMaxPower <= 0.0f) return;
    // The fill is the share of the maximum speed, not of the charge time, so it starts above zero.
    // With base 10, maximum 40 and a step of 0.6, the first step shows 10.6 / 40 = 0.265. The
    // meter is red up to 13.3, yellow up to 26.7 and green beyond.
    icon->fillAmount = speed / m.currMaxPower;
    float third = m.currMaxPower / 3.0f;
    icon->color = speed <= third ? kRed : speed <= 2.0f * third ? kYellow : kGreen;
}

// Empties the meter, which lets startRaisePower begin again, but leaves the hero's currShotSpeed
// as charged.
void UIController::stopRaisePower() {
    cancelInvoke("increaseShotPower");
    if (auto* icon = powerIcon ? powerIcon->getComponent<engine::Image>() : nullptr)
        icon->fillAmount = 0.0f;
    isRaisingPower = false;
}

void UIController::refreshFuryUI() {
    idleHeroGameManager& m = *idleHeroGameManager::Instance;
    if (auto* bar = componentBelow<engine::Image>(furyBtn, "furyBar"))
        bar->fillAmount = m.baseFuryMaxValue > 0.0f ? m.currentFuryValue / m.baseFuryMaxValue : 0.0f;
    engine::GameObject* effect = below(furyBtn, "furyEffect");
    if (m.isFuryStart) {
        if (m.currentFuryValue <= 0.0f) {
            // Once the flag is cleared, later frames take the other branch, so allHuntsFuryStop is
            // called once for each fury.
            m.isFuryStart = false;
            show(effect, false);
            m.allHuntsFuryStop();
        }
    } else if (m.currentFuryValue >= m.baseFuryMaxValue && !isShown(effect)) {
        auto* pulse = componentBelow<engine::TweenAnimation>(furyBtn, "furyBar");
        // This runs every frame while the gauge is full, so the pulse is started only when it is
        // not already playing.
        if (pulse && !pulse->isPlaying()) pulse->play();
        show(below(furyBtn, "hand"), true);
    }
    // Chosen after the branch above, so the counters turn white in the same frame that ends fury.
    engine::Color tint = m.isFuryStart ? kFuryGold : kWhite;
    setTint(gamestateGrp, "coinTxtGrp/moneyNum", tint);
    setTint(gamestateGrp, "diamondTxtGrp/diamondNum", tint);
}

void UIController::clickFuryBtn() {
    idleHeroGameManager& m = *idleHeroGameManager::Instance;
    if (m.currentFuryValue < m.baseFuryMaxValue || m.isFuryStart) return;
    show(below(furyBtn, "hand"), false);
    m.isFuryStart = true;
    m.allHuntsFuryStart();
    show(below(furyBtn, "furyEffect"), true);
    if (auto* pulse = componentBelow<engine::TweenAnimation>(furyBtn, "furyBar")) pulse->pause();
}

bool UIController::getMobileTouched() const {
    auto* events = canvasGrp ? canvasGrp->getComponent<engine::UiEvents>() : nullptr;
    // Without a canvas or its UiEvents the answer is false, and the touch counts as outside the
    // interface.
    return events && events->isBegunTouchOverElement();
}

bool UIController::isOverInterface(engine::Vec2 point) const {
    auto* events = canvasGrp ? canvasGrp->getComponent<engine::UiEvents>() : nullptr;
    return events && events->isOverElement(point);
}

void UIController::update() {
    // Fury ends only here, and a battle may end while it runs: it must drain out in the menu.
    bool battleShown = gamestateGrp && gamestateGrp->activeInHierarchy();
    const idleHeroGameManager* m = idleHeroGameManager::Instance;
    if (battleShown || (m && m->isFuryStart)) refreshFuryUI();
    if (newHeroCameraUI && newHeroCameraUI->activeInHierarchy()) placePreview();
}

}  // namespace game
