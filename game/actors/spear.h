#pragma once
// A spear as scenery: the fields of a thrown projectile and no behaviour at all (its hooks for
// start, activation, deactivation, contact and frame do nothing).
#include "engine/core/math.h"
#include "engine/schedule/behaviour.h"
#include "game/core/gameTypes.h"

namespace game {

class spear : public engine::Behaviour {
public:
    static constexpr float g = 9.8f;  // metres per second squared

    engine::Vec3 target{0.0f};
    spearAttrib attrib;
    bool isHited = false;
    bool isHitGround = false;
    bool isPitched = false;
    float speed = 10.0f;  // metres per second
    float verticalSpeed = 0.0f;
    engine::Vec3 moveDirection{0.0f};
    float angleSpeed = 0.0f;  // degrees per second
    float angle = 0.0f;       // degrees
    float time = 0.0f;        // seconds
};

}  // namespace game
