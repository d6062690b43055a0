#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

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
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, and the object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Delayed calls of this component's own operations, by name (see bindOperation).
    // They count scaled game time and go on while the component is disabled; returning the
    // object to the pool cancels them.
    void invoke(std::string_view operation, float delay);
    void invokeRepeating(std::string_view operation, float delay, float rate);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;
    bool isInvoking() const;

    // Runs `step` after `seconds` of game time, unless the object leaves the hierarchy's
    // active part first (like a coroutine that waits and then continues).
    void startRoutine(float seconds, std::function<void()> step);
    void stopAllRoutines();

    // The component's operations that can be invoked by name.
    std::function<void()>* findOperation(std::string_view name);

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

protected:
    // Makes `operation` reachable by invoke("name", ...). Call it in the constructor.
    void bindOperation(std::string name, std::function<void()> operation);

private:
    friend class GameObject;
    friend class Scene;

    struct Operation {
        std::string name;
        std::function<void()> call;
    };

    GameObject* owner_ = nullptr;
    std::vector<Operation> operations_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // onEnable seen without its onDisable yet
    bool destroyed_ = false;
};

}  // namespace engine
