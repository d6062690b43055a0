#pragma once
// Object pool: templates are build functions; instances are made once and reused.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

// A kind of object the pool can spawn. The build function sets up a fresh instance (model,
// colliders, components with their template values); it runs while the instance is inactive,
// so the components' awake sees the finished object.
struct Template {
    std::string name;
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // rotation the template itself carries
    Vec3 scale{1.0f};
    std::function<void(GameObject&)> build;
};

class Pool : public System {
public:
    explicit Pool(Scene& scene) : System(scene) {}

    // Registers a template; the pool keeps it for the life of the scene.
    const Template& add(Template tmpl);
    // Template registered under `name`, or nullptr.
    const Template* find(const std::string& name) const;

    // An active instance at `position` and `rotation` under `parent` (the scene root when
    // null), reusing a pooled one when there is one.
    GameObject& spawn(const Template& tmpl, Vec3 position, Quat rotation,
                      Transform* parent = nullptr);
    // Makes pooled instances of `tmpl` until it has `count`, so spawns up to that many at once
    // make none in play.
    void reserve(const Template& tmpl, int count);
    // Deactivates the instance, retires it (its delayed calls, tweens and the like end) and
    // puts it back under the pool's root. Objects the pool did not make are left alone, with
    // a log line.
    void despawn(GameObject& instance);
    // Every active instance of every template back to the pool.
    void despawnAll();

    // Active instances of `tmpl`.
    int activeCount(const Template& tmpl) const;
    // Instances made so far (active and pooled) of `tmpl`.
    int instanceCount(const Template& tmpl) const;
    // Templates in order of registration.
    std::vector<const Template*> templates() const;
    Phase phase() const override { return Phase::Passive; }
    // A destroyed instance is forgotten, so it can never be handed out again.
    void forget(GameObject& object) override;
    // Forgets all instances and templates (the scene is being torn down).
    void clear() override;

private:
    struct Instance {
        GameObject* object = nullptr;
        bool active = false;
    };
    struct Entry {
        std::unique_ptr<Template> tmpl;
        std::vector<Instance> instances;  // in the order they were made
        // The put-away instances' places, a min-heap: a spawn takes the earliest made.
        std::vector<uint32_t> idle;
    };
    // Where an instance is listed, found by its object's scene slot.
    struct Member {
        int entry = -1;
        uint32_t index = 0;
    };
    // Index of the template's entry, or -1. Indices, not pointers: a build function may add
    // templates, which moves the entries.
    int entryOf(const Template& tmpl) const;
    // The same, adding the template (with a log line) when it was never added.
    int entryAdding(const Template& tmpl);
    Instance* instanceOf(const GameObject& object);
    // A new instance of the entry's template, listed; active or put away.
    GameObject& make(int entry, bool active);
    void list(int entry, uint32_t index);
    void putAway(int entry, uint32_t index);
    Transform& root();

    GameObject* root_ = nullptr;
    std::vector<Entry> entries_;
    std::vector<Member> members_;  // by scene slot
};

}  // namespace engine
