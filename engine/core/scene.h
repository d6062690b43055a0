#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/device.h"
#include "engine/platform/input.h"

namespace engine {

class Scheduler;
class Pool;
class Tweens;

// Size of the drawing surface in pixels.
struct Screen {
    int width = 1080;
    int height = 1920;
};

// Owns every object of one running scene and runs its frames.
//
// One frame (tick), in this order:
//   1. input for the frame (fed by the platform before tick)
//   2. fixed steps: fixedUpdate, then the contact pass
//   3. start for newly enabled components, then update
//   4. due delayed calls and routines, then tweens, then the late steps (navigation)
//   5. deferred destruction, then a pending reload
class Scene {
public:
    using Builder = std::function<void(Scene&)>;
    using FrameHook = std::function<void()>;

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
    // Object at "root/child/..." from the scene root, or nullptr.
    GameObject* find(std::string_view path) const;
    const std::vector<GameObject*>& roots() const { return roots_; }

    // Advances one frame of `realDelta` seconds.
    void tick(float realDelta);
    void applicationPause(bool paused);
    void applicationQuit();

    Time& time() { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    Screen& screen() { return screen_; }
    Scheduler& scheduler() { return *scheduler_; }
    Pool& pool() { return *pool_; }
    Tweens& tweens() { return *tweens_; }
    // The device services of the running platform (a recording stand-in until one is set).
    Device& device() { return *device_; }
    void setDevice(Device& device) { device_ = &device; }

    // Engine systems step here, in the order of design: physics after fixedUpdate,
    // tweens and animation after the delayed calls.
    void setContactPass(FrameHook hook) { contactPass_ = std::move(hook); }
    void addLateStep(FrameHook hook) { lateSteps_.push_back(std::move(hook)); }

    // Operations the scene wires to controls (buttons, animation events, tween ends), by name.
    void wire(std::string name, std::function<void()> operation);
    // Calls a wired operation; false when nothing is wired under that name.
    bool callWired(std::string_view name);
    std::vector<std::string> wiredNames() const;

    // Every live component, in order of creation (tests and tools walk it).
    const std::vector<Component*>& components() const { return components_; }
    // Number of objects owned by the scene.
    size_t objectCount() const { return objects_.size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;  // keeps roots_ in step when an object changes parent

    void registerComponent(Component& component);
    bool lifecycleDeferred() const { return building_; }
    void runStarts();
    void runUpdates();
    void runFixedUpdates();
    void destroyPending();
    void destroyNow(GameObject& object);
    void clear();

    Builder builder_;
    Time time_;
    Random random_;
    Input input_;
    Screen screen_;
    Device recordingDevice_;
    Device* device_ = &recordingDevice_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Pool> pool_;
    std::unique_ptr<Tweens> tweens_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<std::pair<std::string, std::function<void()>>> wired_;
    FrameHook contactPass_;
    std::deque<FrameHook> lateSteps_;  // a deque: a step added while one runs moves none
    bool building_ = false;
    bool reloadRequested_ = false;
    bool componentsRemoved_ = false;
};

}  // namespace engine
