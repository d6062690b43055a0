#include "game/actors/Bullets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/pool/pool.h"
#include "engine/render/render.h"
#include "game/actors/idleHuntMonsterController.h"
#include "game/actors/monsterController.h"
#include "game/core/idleHeroGameManager.h"
#include "game/sounds/sounds.h"

namespace game {
namespace {

constexpr float kLowHumpSpeed = 2.94f;      // metres per second upward of a slow throw
constexpr float kRemovalAfterLaunch = 10.0f;  // seconds a projectile that never hits lives
constexpr float kRemovalAfterHit = 5.0f;     // seconds a stuck projectile stays
// A launch at no speed or no distance would divide by zero; these floors keep the numbers
// finite (a spear that cannot fly still lands in a moment).
constexpr float kSlowestSpeed = 0.1f;   // metres per second
constexpr float kShortestHalf = 1e-3f;  // seconds
constexpr float kSmallestFactor = 1e-6f;

bool isAnimalPart(const engine::GameObject& o) {
    return o.compareTag("animalsBody") || o.compareTag("animalsHead") ||
           o.compareTag("animalShield");
}

}  // namespace

Bullets::Bullets() {
    bindOperation("autoDisappear", [this] { autoDisappear(); });
}

// Found once: every launch and every hit switches them.
void Bullets::awake() {
    box_ = gameObject().getComponent<engine::BoxCollider>();
    if (engine::Transform* trail = transform().find("trail"))
        trail_ = trail->gameObject().getComponent<engine::TrailRenderer>();
}

void Bullets::setTrail(bool on) {
    if (trail_) trail_->setEnabled(on);
}

void Bullets::setCollider(bool on) {
    if (box_) box_->setEnabled(on);
}

void Bullets::startSpearFly(engine::Vec3 targetPos, float attack, engine::Transform* partTransform) {
    time = 0.0f;
    isPerfectShot = false;
    target = targetPos;
    float d = glm::distance(transform().position(), targetPos);
    targetTransform = partTransform;
    attrib.currAttack = attack;
    float h = std::max(d / std::max(speed, kSlowestSpeed) * 0.5f, kShortestHalf);
    const idleHeroGameManager* m = idleHeroGameManager::Instance;
    float minPitchPower = m ? m->baseMinPitchPower : 3.0f;
    verticalSpeed = speed < minPitchPower ? kLowHumpSpeed : h * g;
    if (glm::length(targetPos - transform().position()) > 1e-5f) transform().lookAt(targetPos);
    angle = float(std::atan(double(verticalSpeed) / double(std::max(speed, kSlowestSpeed))) *
                  57.29577951308232);
    engine::Vec3 e = transform().eulerAngles();
    transform().setEulerAngles({-angle, e.y, e.z});
    heading_ = engine::fromEuler({0.0f, e.y, 0.0f});
    roll_ = engine::fromEuler({0.0f, 0.0f, e.z});
    // Factors this far from zero keep every product of three of them clear of zero.
    auto clear = [](float f) { return std::abs(f) >= kSmallestFactor; };
    plainTurns_ = heading_.x == 0.0f && heading_.z == 0.0f && roll_.x == 0.0f &&
                  roll_.y == 0.0f && clear(heading_.w) && clear(heading_.y) && clear(roll_.w);
    rollFree_ = roll_.w == 1.0f && roll_.z == 0.0f;
    angleSpeed = angle / h;
    moveDirection = targetPos - transform().position();
    flightTime_ = 2.0f * h;
}

void Bullets::update() {
    if (isHited || isHitGround || isPitched) return;
    float dt = scene().time().deltaTime();
    // A part whose animal went back to the pool is no longer followed: on to the aimed point.
    engine::Transform* part = targetTransform.get();
    engine::Vec3 aim = part ? part->position() : target;
    engine::Transform& self = transform();
    moveDirection = aim - self.position();
    time += dt;
    float t = time;
    float left = glm::length(moveDirection);
    // At the part the direction vanishes; the hump still carries the projectile on.
    engine::Vec3 step = left > 1e-5f ? moveDirection / left * speed * dt : engine::Vec3(0.0f);
    step.y += (verticalSpeed - g * t) * dt;
    float pitch = glm::radians(angleSpeed * t - angle);
    self.translate(step);
    self.setRotation(turnAt(pitch));
    // Aimed at a point with no part to strike, the flight ends where it was aimed.
    if (!part && time >= flightTime_) autoDisappear();
}

// Only the pitch changes in flight: the turn about x between the launch's yaw and roll. A turn
// about one axis has zeros in two places, so the two products need only the terms without
// one, the same bits as the full products as long as no kept term is zero (adding a zero to
// a zero could flip its sign); a turn that comes near a zero takes the full products.
inline engine::Quat Bullets::turnAt(float pitch) const {
    float half = pitch * 0.5f;
    float c = std::cos(half), s = std::sin(half);
    if (plainTurns_ && std::abs(c) >= kSmallestFactor && std::abs(s) >= kSmallestFactor) {
        float hw = heading_.w, hy = heading_.y;
        float aw = hw * c, ax = hw * s, ay = hy * c, az = -(hy * s);
        if (rollFree_) return {aw, ax, ay, az};
        float rw = roll_.w, rz = roll_.z;
        engine::Quat q(aw * rw - az * rz, ax * rw + ay * rz, ay * rw - ax * rz, aw * rz + az * rw);
        if (q.x != 0.0f && q.z != 0.0f) return q;
    }
    return fullTurnAt(pitch);
}

engine::Quat Bullets::fullTurnAt(float pitch) const {
    return heading_ * glm::angleAxis(pitch, engine::kRight) * roll_;
}

void Bullets::onTriggerEnter(engine::Collider& other) { hit(other.gameObject()); }

void Bullets::onCollisionEnter(const engine::Collision& collision) {
    if (collision.collider) hit(collision.collider->gameObject());
}

void Bullets::hit(engine::GameObject& touched) {
    if (!isAnimalPart(touched) || isPitched || isHited || isHitGround) return;
    setTrail(false);
    isHited = true;
    holdUpdates(true);  // a struck projectile only waits for its removal
    cancelInvoke("autoDisappear");
    invoke("autoDisappear", kRemovalAfterHit);
    bool head = touched.compareTag("animalsHead");
    float damage = attrib.currAttack * (head ? headMultiplier : 1.0f);
    // The number a player sees for each hit; a head hit shows it bigger.
    if (auto* animal = touched.getComponentInParent<idleHuntMonsterController>()) {
        bool alive = animal->IsAlive();
        playSound(scene(), sound::hit);
        animal->Damage(damage);
        if (alive) animal->spawnTxtEffect(damage, head || isPerfectShot ? 2.0f : 1.0f);
    } else if (auto* chaser = touched.getComponentInParent<monsterController>()) {
        bool alive = chaser->attrib.currLife > 0.0f;
        playSound(scene(), sound::hit);
        chaser->reduceMonsterLife(damage);
        if (alive) chaser->spawnTxtEffect(damage, head || isPerfectShot ? 2.0f : 1.0f);
    }
    transform().setParent(nullptr, true);
    transform().setParent(&touched.transform(), true);
    isPitched = true;
    setCollider(false);
}

void Bullets::autoDisappear() {
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    if (!m) return;
    auto listed = std::find(m->spearList.begin(), m->spearList.end(), &gameObject());
    if (listed == m->spearList.end()) return;
    m->spearList.erase(listed);
    scene().system<engine::Pool>().despawn(gameObject());
}

void Bullets::onEnable() {
    invoke("autoDisappear", kRemovalAfterLaunch);
    isPitched = false;
    setCollider(true);
    setTrail(true);
}

void Bullets::onDisable() {
    isHited = false;
    isHitGround = false;
    isPitched = false;
    cancelInvoke("autoDisappear");
}

void releaseStuckSpears(engine::GameObject& animal) {
    std::vector<Bullets*> stuck;
    animal.getComponentsInChildren(stuck);
    std::vector<engine::GameObject*>& listed = idleHeroGameManager::Instance->spearList;
    for (Bullets* spear : stuck) {
        auto found = std::find(listed.begin(), listed.end(), &spear->gameObject());
        if (found == listed.end()) continue;
        listed.erase(found);
        spear->transform().setParent(nullptr, true);
        animal.scene().system<engine::Pool>().despawn(spear->gameObject());
    }
}

}  // namespace game
