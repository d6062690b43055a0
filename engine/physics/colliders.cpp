// The components: colliders and the rigidbody marker join and leave the scene's Physics.
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_internal.h"

namespace engine {

void Collider::onEnable() {
    scene().system<Physics>().add(*this);
}

void Collider::onDisable() {
    // Looks the system up by pointer, so in a scene that has no Physics this does nothing.
    if (Physics* physics = scene().findSystem<Physics>()) physics->remove(*this);
}

// A scene torn down drops its components without onDisable.
Collider::~Collider() {
    // A negative proxy_ returns before scene() is touched.
    if (proxy_ < 0) return;
    if (Physics* physics = scene().findSystem<Physics>()) physics->remove(*this);
}

// Computed afresh from the current pose; a box from 2 to 6 along an axis gives centre 4 and
// half-size 2.
Bounds Collider::bounds() const {
    physics_detail::WorldShape shape;
    physics_detail::shapeOf(*this, physics_detail::poseOf(transform()), shape);
    physics_detail::Aabb box = physics_detail::boundsOf(shape);
    return {(box.min + box.max) * 0.5f, (box.max - box.min) * 0.5f};
}

// The search starts at the collider's own object and climbs the parents, so the nearest active and
// enabled Rigidbody wins; a disabled one is passed over.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body && body->isActiveAndEnabled()) return body;
        }
    }
    return nullptr;
}

void Rigidbody::onEnable() {
    scene().system<Physics>().addBody(*this);
}

void Rigidbody::onDisable() {
    if (Physics* physics = scene().findSystem<Physics>()) physics->removeBody(*this);
}

}  // namespace engine
