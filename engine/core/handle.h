#pragma once
// Handles: references to a scene object (or its transform, or one of its components) that
// know when the object is gone.
//
// Hold a Handle for anything kept across frames that may go before its holder does: a target,
// a lifted group, a projectile in flight. A plain pointer is fine for the holder's own children
// and for the scene's fixed furniture, which live exactly as long as the holder.
//
// Every retire ends a life: destroying the object, returning it to its pool, and clearing or
// reloading the scene. A pooled instance that comes out again starts a new life, so a handle
// to the animal it was resolves to nothing, never to the animal it now is.
#include <cstddef>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

template <class T>
class Handle {
    static_assert(std::is_same_v<T, GameObject> || std::is_same_v<T, Transform> ||
                      std::is_base_of_v<Component, T>,
                  "a handle refers to a GameObject, a Transform or a Component");

public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // The thing in the life its object has now; a null pointer gives an empty handle.
    Handle(T* thing) {
        if (!thing) return;
        GameObject& object = objectOf(*thing);
        scene_ = &object.scene();
        id_ = object.id();
        thing_ = thing;
    }
    Handle(T& thing) : Handle(&thing) {}

    // The thing while its object lives the life the handle was made in, else nullptr.
    T* get() const { return scene_ && scene_->isLive(id_) ? thing_ : nullptr; }
    // The thing; the caller checked the handle first.
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Handle(); }
    // Compared by what they resolve to: every handle whose life ended equals nullptr.
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(const Handle& other) const { return get() == other.get(); }

private:
    static GameObject& objectOf(T& thing) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return thing;
        } else {
            return thing.gameObject();
        }
    }

    Scene* scene_ = nullptr;
    T* thing_ = nullptr;  // read only while the life holds
    ObjectId id_;
};

using ObjectHandle = Handle<GameObject>;

}  // namespace engine
