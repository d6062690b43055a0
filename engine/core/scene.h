#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/system.h"
#include "engine/core/time.h"

namespace engine {

// Size of the drawing surface in pixels.
struct Screen {
    int width = 1080;
    int height = 1920;
};

// Owns every object of one running scene and runs its frames.
//
// One frame (tick), in this order:
//   1. input for the frame (fed by the platform before tick)
//   2. fixed steps: fixedUpdate, then the FixedStep and Contacts systems
//   3. start for newly enabled components, then update
//   4. the systems of the later phases: delayed calls, tweens, animation, navigation,
//      behaviour trees, late
//   5. deferred destruction, then a pending reload
//
// Objects live in a table of slots. Each retire (destroy, despawn, clear) starts a new
// generation of the object's slot, which is how handles (handle.h) tell a dead or reused
// object from the one they were made for; a destroyed object's memory goes at the end of the
// frame it was destroyed in.
class Scene {
public:
    using Builder = std::function<void(Scene&)>;

    explicit Scene(Builder builder = {}, uint32_t seed = 1);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // Runs the builder. Awake and onEnable wait until it returns, so components see the
    // values the builder gave them.
    void build();
    // Destroys everything and builds again at the end of the current frame.
    void requestReload() { reloadRequested_ = true; }
    bool reloadPending() const { return reloadRequested_; }

    // Creates an object under `parent` (the scene root when null).
    GameObject& create(std::string name, Transform* parent = nullptr);
    // Destroys the object and its children at the end of the frame.
    void destroy(GameObject& object);
    // Tells every system that `object` and its children are retired (destroyed or returned
    // to a pool), so none of them steps them on. The one path both ways of going share.
    void retire(GameObject& object);
    // Object at "root/child/..." from the scene root, or nullptr.
    GameObject* find(std::string_view path) const;
    const std::vector<GameObject*>& roots() const { return roots_; }

    // Advances one frame of `realDelta` seconds.
    void tick(float realDelta);
    // Runs now the starts the next tick would run first, so a start-up can be spread over
    // tasks that each hold the page a short while.
    void startPending() { runStarts(); }
    void applicationPause(bool paused);
    void applicationQuit();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    // The device services of the running platform (a recording stand-in until one is set).
    Device& device() { return *device_; }
    void setDevice(Device& device) { device_ = &device; }

    // The scene's system of type T, made (from the scene) the first time it is asked for.
    template <class T>
    T& system() {
        static_assert(std::is_base_of_v<System, T>, "a scene system derives from engine::System");
        if (System* found = findSystem(systemIndex<T>())) return static_cast<T&>(*found);
        return static_cast<T&>(addSystem(systemIndex<T>(), std::make_unique<T>(*this)));
    }
    // The scene's system of type T, or nullptr when none was made yet.
    template <class T>
    T* findSystem() const {
        return static_cast<T*>(findSystem(systemIndex<T>()));
    }

    // Operations the scene wires to controls (buttons, animation events, tween ends), by name.
    void wire(std::string name, std::function<void()> operation);
    // The operation wired under `name`, or an empty function.
    std::function<void()> wiredOperation(std::string_view name) const;
    // Calls a wired operation; false when nothing is wired under that name.
    bool callWired(std::string_view name);

    // Every live component, in order of creation (tests and tools walk it).
    const std::vector<Component*>& components() const { return components_; }
    // Number of objects owned by the scene.
    size_t objectCount() const { return slots_.size() - freeSlots_.size(); }
    // Whether `id` names an object in the life it has now.
    bool isLive(ObjectId id) const {
        return id.slot < slots_.size() && slots_[id.slot].generation == id.generation;
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;  // keeps roots_ in step when an object changes parent

    // One small number per system type, the same in every translation unit and every scene:
    // systems are asked for all the time, so finding one is a look into an array.
    template <class T>
    static size_t systemIndex() {
        static const size_t index = nextSystemIndex();
        return index;
    }
    static size_t nextSystemIndex();
    System* findSystem(size_t index) const {
        return index < systemsByIndex_.size() ? systemsByIndex_[index] : nullptr;
    }
    System& addSystem(size_t index, std::unique_ptr<System> system);
    void stepPhase(Phase phase, float deltaTime);
    void retireOne(GameObject& object);
    uint32_t generationOf(uint32_t slot) const { return slots_[slot].generation; }
    void endLife(uint32_t slot);
    void freeObject(GameObject& object);

    void registerComponent(Component& component, FrameHooks hooks);
    // A component was started, enabled, disabled, destroyed, or its updates held or let go:
    // it joins or leaves the lists of hooks to run.
    void runningChanged(Component& component);
    // A component enabled for the first time starts before its first update.
    void queueStart(Component& component) { pendingStarts_.push_back(&component); }
    bool lifecycleDeferred() const { return building_; }
    void runStarts();
    void runUpdates();
    void runFixedUpdates();
    void destroyPending();
    void destroyNow(GameObject& object);
    void clear();

    // The components whose update (or fixedUpdate) runs: started, enabled, not destroyed, in
    // order of registering. A hook may enable or disable others while a pass walks the list;
    // the pass's place moves with the items before it, so each runs at most once and one that
    // joins ahead of the place runs in the same pass, as it would in a walk of all of them.
    struct RunList {
        std::vector<Component*> items;
        ptrdiff_t at = -1;  // the item being run while a pass walks the list
        void add(Component& component);
        void remove(Component& component);
        template <void (Component::*hook)()>
        void run();
        void clear();
        std::vector<Component*>::iterator placeOf(const Component& component);
    };
    struct Slot {
        std::unique_ptr<GameObject> object;  // null while the slot is free
        uint32_t generation = 1;
    };

    Builder builder_;
    Time time_;
    Random random_;
    Input input_;
    Screen screen_;
    Device recordingDevice_;
    Device* device_ = &recordingDevice_;
    std::vector<std::unique_ptr<System>> systems_;  // in order of making; a system never goes
    std::vector<System*> systemsByIndex_;           // by systemIndex, null where none was made
    // The stepped systems of each phase, in order of making (a system's phase never changes).
    std::array<std::vector<System*>, size_t(Phase::Passive)> phases_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;      // taken from the back
    std::vector<GameObject*> destroyed_;   // this frame's, freed once destruction is calm
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;
    RunList updaters_;
    RunList fixedUpdaters_;
    uint32_t registered_ = 0;                // components registered so far
    std::vector<Component*> pendingStarts_;  // enabled, not started yet; in order of enabling
    std::vector<GameObject*> pendingDestroy_;
    std::vector<std::pair<std::string, std::function<void()>>> wired_;
    bool building_ = false;
    bool reloadRequested_ = false;
    bool componentsRemoved_ = false;
};

}  // namespace engine
