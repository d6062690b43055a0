#include "game/scene/leaderAim.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "game/actors/Bullets.h"
#include "game/actors/heroController.h"
#include "game/actors/parabola.h"
#include "game/core/idleHeroGameManager.h"
#include "game/ui/UIController.h"

namespace game {
namespace {

constexpr float kLowHumpSpeed = 2.94f;  // a slow throw's rise, as the spear flies it
constexpr float kShortest = 0.05f;      // metres: closer aim points draw no arc

}  // namespace

void leaderAim::update() {
    if (!leader || !arc || !ui || !ui->aimIcon) return;
    engine::GameObject& arcObject = arc->gameObject();
    bool aiming = ui->aimIcon->activeInHierarchy() && leader->attrib.currLife > 0.0f;
    if (arcObject.activeSelf() != aiming) arcObject.setActive(aiming);
    if (aiming) pointArc();
    showCharge();
}

// The spear's flight from the arc's origin: its speed along the line to the aim point, and
// the upward speed that brings it down there.
void leaderAim::pointArc() {
    const idleHeroGameManager& m = *idleHeroGameManager::Instance;
    engine::Transform& origin = arc->transform();
    pointing now{origin.worldStamp(), leader->hitPointPos, std::max(leader->currShotSpeed, 0.1f),
                 m.baseMinPitchPower};
    if (now == pointed_) return;
    pointed_ = now;
    engine::Vec3 to = now.at - origin.position();
    float d = glm::length(to);
    if (d < kShortest) return;
    float speed = now.speed;
    float rise = speed < now.minPitchSpeed ? kLowHumpSpeed : d / speed * 0.5f * Bullets::g;
    engine::Vec3 velocity = to / d * speed + engine::Vec3(0.0f, rise, 0.0f);
    origin.setRotation(engine::lookRotation(glm::normalize(velocity)));
    arc->startVelocity = glm::length(velocity);
    pointed_.originStamp = origin.worldStamp();  // turning it moved its stamp on
}

void leaderAim::showCharge() {
    const idleHeroGameManager& m = *idleHeroGameManager::Instance;
    if (engine::Animator* animator = leader->heroAnimatior) {
        if (animator != chargeAnimator_) {
            chargeAnimator_ = animator;
            chargeBool_ = animator->boolId("charge");
        }
        animator->setBool(chargeBool_, ui->isRaisingPower);
    }
    if (!glow) return;
    float span = m.currMaxPower - m.basePower;
    float share = ui->isRaisingPower && span > 0.0f
                      ? std::clamp((leader->currShotSpeed - m.basePower) / span, 0.0f, 1.0f)
                      : 0.0f;
    if (glow->activeSelf() != (share > 0.0f)) glow->setActive(share > 0.0f);
    glow->transform().setLocalScale(engine::Vec3(0.25f + share));
}

}  // namespace game
