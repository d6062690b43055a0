#pragma once
// A component with one registered instance per class T. `Instance` returns it without a
// search while it lives; otherwise it takes one found in the scene, or makes an object named
// after the class (T::kName) with one. A second instance made while one lives removes its
// whole object. Instances do not outlive their scene.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

template <class T>
class Singleton : public engine::Component {
public:
    static T& Instance(engine::Scene& scene) {
        if (slot_ && !slot_->destroyed()) return static_cast<T&>(*slot_);
        slot_ = nullptr;
        for (engine::Component* c : scene.components())
            if (auto* found = dynamic_cast<T*>(c); found && !found->destroyed()) {
                slot_ = found;
                return *found;
            }
        // Made while a scene is being built, its awake comes later: register it now.
        T& made = scene.create(T::kName).template addComponent<T>();
        if (!slot_) slot_ = &made;
        return static_cast<T&>(*slot_);
    }

    void awake() override {
        if (slot_ && slot_ != this && !slot_->destroyed()) {
            scene().destroy(gameObject());
            return;
        }
        slot_ = this;
    }

    ~Singleton() override {
        if (slot_ == this) slot_ = nullptr;
    }

private:
    // Held as the base: by the time this destructor runs the T around it is gone, and a cast
    // down to it would be undefined.
    static inline Singleton* slot_ = nullptr;
};

}  // namespace game
