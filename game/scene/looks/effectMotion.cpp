/*
 * Recomputes an object's local position, rotation and scale on each update from the rest pose
 * stored in awake and the seconds since enabling. Nothing builds up from frame to frame, and
 * enabling again restarts the motion from rest.
 */
#include "game/scene/looks/effectMotion.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

void effectMotion::awake() {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
    restScale_ = transform().localScale();
}

void effectMotion::onEnable() {
    elapsed_ = 0.0f;
    apply();
}

void effectMotion::update() {
    elapsed_ += scene().time().deltaTime();
    apply();
}

void effectMotion::apply() {
    float size = 1.0f;
    if (popTime > 0.0f && elapsed_ < popTime) {
        // Out past its size and back, as a pop does.
        float u = elapsed_ / popTime - 1.0f;
        // u runs from -1 to 0, so the size starts at 1 - 2.70158 + 1.70158 = 0, is about 1.09
        // halfway and ends at exactly 1, without a jump when the pop is over.
        size = 1.0f + 2.70158f * u * u * u + 1.70158f * u * u;
    }
    transform().setLocalScale(restScale_ * size);
    transform().setLocalPosition(restPosition_ + engine::Vec3(0.0f, rise * elapsed_, 0.0f));
    transform().setLocalRotation(restRotation_ *
                                 glm::angleAxis(glm::radians(spin * elapsed_), engine::kUp));
}

}  // namespace game
