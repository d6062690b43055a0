/*
 * Moves one agent over the ground plane: setDestination stores a goal, and each step speeds up
 * towards it and writes position and rotation to the transform. Enabling puts the agent in the
 * scene's Navigation list, which calls step; disabling takes it out and clears path and hold.
 */
#include "engine/nav/nav_agent.h"

#include <algorithm>

#include "engine/nav/navigation.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

constexpr float kArrived = 1e-3f;  // metres: closer than this counts as there

Vec3 flat(Vec3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

void NavAgent::onEnable() { scene().system<Navigation>().add(*this); }

void NavAgent::onDisable() {
    scene().system<Navigation>().remove(*this);
    resetPath();
    stopped_ = false;
}

bool NavAgent::setDestination(Vec3 target) {
    if (!isActiveAndEnabled()) return false;
    destination_ = {target.x, transform().position().y, target.z};
    hasPath_ = true;
    return true;
}

void NavAgent::resetPath() {
    hasPath_ = false;
    pace_ = 0.0f;
    velocity_ = Vec3(0.0f);
}

void NavAgent::stop() {
    stopped_ = true;
    pace_ = 0.0f;
    velocity_ = Vec3(0.0f);
}

void NavAgent::resume() {
    stopped_ = false;
}

float NavAgent::remainingDistance() const {
    if (!hasPath_) return 0.0f;
    return glm::length(flat(destination_ - transform().position()));
}

bool NavAgent::atDestination() const {
    return hasPath_ && remainingDistance() <= stoppingDistance + kArrived;
}

void NavAgent::step(float deltaTime) {
    velocity_ = Vec3(0.0f);
    if (!hasPath_ || stopped_ || deltaTime <= 0.0f) return;
    Vec3 toGoal = flat(destination_ - transform().position());
    float left = glm::length(toGoal) - stoppingDistance;
    // With a stoppingDistance of zero or more, getting past this test means toGoal has length, so
    // the division below is never by zero.
    if (left <= kArrived) {
        pace_ = 0.0f;
        return;
    }
    // At the default speed and acceleration, steps of 0.25 s give a pace of 2, then 3.5 rather
    // than 4.
    pace_ = std::min(std::max(speed, 0.0f), pace_ + acceleration * deltaTime);
    // Never past the end: the last step lands exactly on it.
    float move = std::min(pace_ * deltaTime, left);
    Vec3 direction = toGoal / glm::length(toGoal);
    // facing_ starts as zero, which no unit direction equals, so the first move works out a
    // rotation.
    if (direction != facing_) {
        facing_ = direction;
        facingRotation_ = lookRotation(direction);
    }
    transform().translate(direction * move);
    transform().setRotation(facingRotation_);
    velocity_ = direction * (move / deltaTime);
}

}  // namespace engine
