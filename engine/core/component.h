#pragma once
#include <array>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

// Which per-frame hooks a component type overrides. The scene walks only the started, enabled
// components that have one, so the thousands of renderers and colliders of a battle, and the
// pooled objects put away, cost nothing per frame.
struct FrameHooks {
    bool update = true;
    bool fixedUpdate = true;
};

// Behaviour attached to a GameObject. The scene calls the hooks in this order:
//   awake        once, when the object is first active in the hierarchy
//   onEnable     each time the component is enabled and its object active in the hierarchy
//   start        once, before the first update, after the first onEnable
//   update       every frame; fixedUpdate every fixed step
//   onDisable    when disabled, deactivated or returned to the pool
//   onDestroy    once, when the object is destroyed
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    // Kept beside the owner: components ask for these all the time, hot loops included.
    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, and the object active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Leaves the component out of the scene's update and fixedUpdate passes while it has
    // nothing to do each frame, without disabling it: no onDisable, and its delayed calls and
    // contacts go on. Held until released or until the component is next disabled.
    void holdUpdates(bool held);

    // How many times the component has left the active part of the hierarchy; work that must
    // not outlive an activation (routines) remembers it.
    uint32_t deactivations() const { return deactivations_; }
    // The component's object was destroyed; its memory goes at the end of that frame, so
    // keep a Handle, not a pointer, to ask this later.
    bool destroyed() const { return destroyed_; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* owner_ = nullptr;
    Transform* transform_ = nullptr;  // the owner's
    Scene* scene_ = nullptr;          // the owner's
    uint32_t deactivations_ = 0;
    uint32_t order_ = 0;  // of registering with the scene: the order hooks run in
    FrameHooks hooks_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // onEnable seen without its onDisable yet
    bool destroyed_ = false;
    bool updating_ = false;       // in the scene's list of updates to run
    bool fixedUpdating_ = false;  // and of fixed updates
    bool updatesHeld_ = false;
    uint32_t madeAs_ = 0;  // componentKind of the type it was made as; 0: made outside an object

    template <class T>
    friend bool isA(const Component& component);
};

// A small number for each type components are made as, from 1: what isA keeps its answers
// by. Asked once a component is made, never in a frame.
uint32_t componentKindOf(const std::type_info& type);

// Whether `component` is a T. A dynamic_cast compares type names on every miss, and a frame
// asks the same few questions of the same few types thousands of times, so each answer is
// kept by the kind the component was made as, in a small table per T and thread; kinds past
// the table (or a component made outside an object) ask the cast every time.
template <class T>
bool isA(const Component& component) {
    static thread_local std::array<uint8_t, 256> kept{};  // 0: not asked yet, 1: no, 2: yes
    const uint32_t kind = component.madeAs_;
    if (kind == 0 || kind >= kept.size()) return dynamic_cast<const T*>(&component) != nullptr;
    uint8_t& k = kept[kind];
    if (k == 0) k = dynamic_cast<const T*>(&component) != nullptr ? 2 : 1;
    return k == 2;
}

// `component` as a T, when it is one.
template <class T>
T* asA(Component& component) {
    if (!isA<T>(component)) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(&component);
    else return dynamic_cast<T*>(&component);  // an interface beside Component
}

template <class T>
constexpr FrameHooks frameHooksOf() {
    return {!std::is_same_v<decltype(&T::update), void (Component::*)()>,
            !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>};
}

}  // namespace engine
