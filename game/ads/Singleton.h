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
        if (slot_ && !slot_->destroyed()) return *slot_;
        slot_ = nullptr;
        for (engine::Component* c : scene.components())
            if (auto* found = dynamic_cast<T*>(c); found && !found->destroyed()) return *(slot_ = found);
        // Made while a scene is being built, its awake comes later: register it now.
        T& made = scene.create(T::kName).template addComponent<T>();
        if (!slot_) slot_ = &made;
        return *slot_;
    }

    void awake() override {
        T* self = static_cast<T*>(this);
        if (slot_ && slot_ != self && !slot_->destroyed()) {
            scene().destroy(gameObject());
            return;
        }
        slot_ = self;
    }

    ~Singleton() override {
        if (slot_ == static_cast<T*>(this)) slot_ = nullptr;
    }

private:
    static inline T* slot_ = nullptr;
};

}  // namespace game
