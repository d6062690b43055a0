#pragma once
// A thrown spear or arrow. It flies a hump-shaped path of its own (no physics moves it) that
// homes on the body part it was aimed at, deals its attack to the animal on the first contact
// with an animal part, sticks in that part, and goes back to the pool a few seconds later.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/schedule/behaviour.h"
#include "game/core/gameTypes.h"

namespace engine {
class BoxCollider;
class TrailRenderer;
class Transform;
}

namespace game {

class Bullets : public engine::Behaviour {
public:
    static constexpr float g = 9.8f;  // gravity of the flight, metres per second squared

    Bullets();

    // Launches the flight at `targetPos` (on `partTransform`, followed as it moves) carrying
    // `attack`. Without a part it flies to the point and is put away when it arrives there.
    void startSpearFly(engine::Vec3 targetPos, float attack, engine::Transform* partTransform);
    // Takes a listed projectile off the field.
    void autoDisappear();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

    engine::Vec3 target{0.0f};  // the aimed point of the current flight
    spearAttrib attrib;         // currAttack: the damage of this flight
    engine::Handle<engine::Transform> targetTransform;  // none once its animal left play
    bool isHited = false;
    bool isHitGround = false;
    bool isPitched = false;             // stuck in a body
    float speed = 10.0f;                // metres per second along the line to the target
    float verticalSpeed = 0.0f;         // metres per second upward at launch
    engine::Vec3 moveDirection{0.0f};   // toward the target part, refreshed every frame
    float angleSpeed = 0.0f;            // degrees per second of the nose's pitch change
    float angle = 0.0f;                 // degrees of launch pitch, nose up
    float time = 0.0f;                  // seconds since launch
    float headMultiplier = 1.0f;        // a head hit deals the attack times this
    // A throw on a Perfect tap: its hit shows the big number a head hit shows, so the first
    // battles teach what red is worth. Set after each launch by the thrower.
    bool isPerfectShot = false;

private:
    // The first counted contact: damage, stick, schedule the removal.
    void hit(engine::GameObject& touched);
    void setTrail(bool on);
    void setCollider(bool on);
    engine::Quat turnAt(float pitch) const;  // the nose's turn at `pitch` radians
    engine::Quat fullTurnAt(float pitch) const;

    engine::BoxCollider* box_ = nullptr;      // this projectile's own
    engine::TrailRenderer* trail_ = nullptr;  // on its "trail" child

    float flightTime_ = 0.0f;  // seconds to reach the target (2h); a flight without a part ends there
    engine::Quat heading_{1.0f, 0.0f, 0.0f, 0.0f};  // the launch's yaw, kept through the flight
    engine::Quat roll_{1.0f, 0.0f, 0.0f, 0.0f};     // and its roll
    bool plainTurns_ = false;  // both are turns about one axis, with no factor near zero
    bool rollFree_ = false;    // no roll at all
};

// The spears stuck in `animal` go back to the pool and leave the manager's list (an animal
// leaving the field must not take them along while the list still holds them).
void releaseStuckSpears(engine::GameObject& animal);

}  // namespace game
