#pragma once
// Scene systems: whatever steps objects other than their own components (delayed calls,
// tweens, the pool, physics, navigation, animation, behaviour trees). A system names the frame
// phase it runs in; the scene steps every system of a phase in the order the systems were
// made, and tells all of them when an object is retired and when the scene is torn down.
#include <cstdint>

namespace engine {

class GameObject;
class Scene;

// The phases of one frame, in the order they run (design §3).
enum class Phase : uint8_t {
    FixedStep,       // every fixed step, after fixedUpdate
    Contacts,        // every fixed step, after FixedStep: contacts and their enter callbacks
    DelayedCalls,    // after update
    Tweens,
    Animation,
    Navigation,
    BehaviourTrees,
    Late,
    Passive,  // never stepped; the system only hears forget and clear
};

class System {
public:
    explicit System(Scene& scene) : scene_(scene) {}
    System(const System&) = delete;
    System& operator=(const System&) = delete;
    virtual ~System() = default;

    // The phase the system steps in.
    virtual Phase phase() const = 0;
    // One step: a fixed step's length in the fixed phases, else the frame's scaled delta.
    virtual void step(float /*deltaTime*/) {}
    // `object` was destroyed or returned to its pool: drop what the system holds for it
    // (its children hear their own forget).
    virtual void forget(GameObject& /*object*/) {}
    // The scene is being torn down (a reload): drop everything.
    virtual void clear() {}

    Scene& scene() const { return scene_; }

private:
    Scene& scene_;
};

}  // namespace engine
