#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

// Where an object sits in its scene's table and which life of that place it is. Handles
// (handle.h) keep one to know whether their object is still the one they were made for.
struct ObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // lives start at 1: an id of 0 names nothing
    bool operator==(const ObjectId&) const = default;
};

// A named thing in the scene with a transform and components. Owned by its Scene: create
// objects with Scene::create and never delete them yourself.
class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Scene& scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    // Destroyed, or to be destroyed at the end of this frame.
    bool destroyed() const { return pendingDestroy_; }
    // The object in its present life; retiring it (destroying, despawning) ends that life.
    ObjectId id() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Activates or deactivates the object; its components hear onEnable or onDisable.
    void setActive(bool active);

    // Adds a component; on an active object its awake and onEnable run before this returns.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        attach(std::move(owned), frameHooksOf<T>());
        return component;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (T* typed = asA<T>(*c)) return typed;
        return nullptr;
    }
    // Component of type T on this object or, failing that, on its nearest ancestor with one.
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* found = t->gameObject().getComponent<T>()) return found;
        return nullptr;
    }
    // First component of type T on this object or a descendant (inactive ones too).
    template <class T>
    T* getComponentInChildren() const {
        if (T* own = getComponent<T>()) return own;
        for (Transform* child : transform_.children())
            if (T* found = child->gameObject().getComponentInChildren<T>()) return found;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (T* typed = asA<T>(*c)) out.push_back(typed);
        for (Transform* child : transform_.children())
            child->gameObject().getComponentsInChildren<T>(out);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;

    void attach(std::unique_ptr<Component> component, FrameHooks hooks);
    // Tells the subtree that its activity may have changed; `wasActive` is the old value.
    void hierarchyActivityChanged(bool wasActive);
    void notifyActivity(bool active);

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    uint32_t slot_ = 0;  // its place in the scene's table
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
