#include "engine/core/scene.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/log.h"

namespace engine {

Scene::Scene(Builder builder, uint32_t seed) : builder_(std::move(builder)), random_(seed) {}

Scene::~Scene() {
    // Components may still touch the scene and its systems in their destructors; drop them
    // while both are there.
    for (Slot& slot : slots_)
        if (slot.object) slot.object->components_.clear();
}

size_t Scene::nextSystemIndex() {
    static std::atomic<size_t> next{0};
    return next++;
}

System& Scene::addSystem(size_t index, std::unique_ptr<System> system) {
    System& made = *system;
    systems_.push_back(std::move(system));
    if (index >= systemsByIndex_.size()) systemsByIndex_.resize(index + 1, nullptr);
    systemsByIndex_[index] = &made;
    if (Phase phase = made.phase(); phase != Phase::Passive) phases_[size_t(phase)].push_back(&made);
    return made;
}

void Scene::stepPhase(Phase phase, float deltaTime) {
    // Index loop: a step may make another system (a spawned object's first agent).
    const std::vector<System*>& stepped = phases_[size_t(phase)];
    for (size_t i = 0; i < stepped.size(); ++i) stepped[i]->step(deltaTime);
}

void Scene::retire(GameObject& object) {
    retireOne(object);
    for (Transform* child : object.transform_.children()) retire(child->gameObject());
}

void Scene::retireOne(GameObject& object) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->forget(object);
    endLife(object.slot_);
}

void Scene::endLife(uint32_t slot) {
    uint32_t& generation = slots_[slot].generation;
    if (++generation == 0) generation = 1;  // 0 stays the id of nothing
}

void Scene::freeObject(GameObject& object) {
    uint32_t slot = object.slot_;
    endLife(slot);  // a handle taken while it was being destroyed ends here too
    slots_[slot].object.reset();
    freeSlots_.push_back(slot);
}

void Scene::build() {
    building_ = true;
    if (builder_) builder_(*this);
    building_ = false;
    // Wake in creation order: a manager made first is there for everything made after it.
    for (size_t i = 0; i < roots_.size(); ++i) {
        GameObject& root = *roots_[i];
        if (root.activeSelf()) root.notifyActivity(true);
    }
}

GameObject& Scene::create(std::string name, Transform* parent) {
    uint32_t slot = uint32_t(slots_.size());
    if (freeSlots_.empty()) {
        slots_.emplace_back();
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    slots_[slot].object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *slots_[slot].object;
    object.slot_ = slot;
    if (parent) {
        object.transform_.parent_ = parent;
        parent->children_.push_back(&object.transform_);
    } else {
        roots_.push_back(&object);
    }
    // Any object may become a root later: room for all of them, taken while objects are
    // made, so one moving to the top in play takes no allocation.
    roots_.reserve(slots_.capacity());
    return object;
}

void Scene::destroy(GameObject& object) {
    if (object.pendingDestroy_) return;
    pendingDestroy_.push_back(&object);
}

GameObject* Scene::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->name() != head) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

void Scene::registerComponent(Component& component, FrameHooks hooks) {
    component.order_ = registered_++;
    component.hooks_ = hooks;
    components_.push_back(&component);
}

void Scene::runningChanged(Component& c) {
    if (!c.enableNotified_) c.updatesHeld_ = false;  // a hold lasts until the next disabling
    bool running = c.started_ && c.enableNotified_ && !c.destroyed_ && !c.updatesHeld_;
    if (c.hooks_.update && running != c.updating_) {
        c.updating_ = running;
        running ? updaters_.add(c) : updaters_.remove(c);
    }
    if (c.hooks_.fixedUpdate && running != c.fixedUpdating_) {
        c.fixedUpdating_ = running;
        running ? fixedUpdaters_.add(c) : fixedUpdaters_.remove(c);
    }
}

std::vector<Component*>::iterator Scene::RunList::placeOf(const Component& component) {
    return std::lower_bound(items.begin(), items.end(), component.order_,
                            [](const Component* c, uint32_t order) { return c->order_ < order; });
}

void Scene::RunList::add(Component& component) {
    auto place = placeOf(component);
    if (place - items.begin() <= at) ++at;  // joined behind the pass: it waits for the next
    items.insert(place, &component);
}

void Scene::RunList::remove(Component& component) {
    auto place = placeOf(component);
    assert(place != items.end() && *place == &component && "a running component is listed");
    if (place - items.begin() <= at) --at;  // the pass goes on from the item after it
    items.erase(place);
}

void Scene::RunList::clear() {
    for (Component* c : items) c->updating_ = c->fixedUpdating_ = false;
    items.clear();
}

template <void (Component::*hook)()>
void Scene::RunList::run() {
    for (at = 0; at < ptrdiff_t(items.size()); ++at) (items[size_t(at)]->*hook)();
    at = -1;
}

void Scene::tick(float realDelta) {
    int fixedSteps = time_.beginFrame(realDelta);
    input_.newFrame();
    for (int i = 0; i < fixedSteps; ++i) {
        runFixedUpdates();
        stepPhase(Phase::FixedStep, Time::fixedDeltaTime);
        stepPhase(Phase::Contacts, Time::fixedDeltaTime);  // contacts after the bodies moved
    }
    runStarts();
    runUpdates();
    for (Phase phase : {Phase::DelayedCalls, Phase::Tweens, Phase::Animation, Phase::Navigation,
                        Phase::BehaviourTrees, Phase::Late})
        stepPhase(phase, time_.deltaTime());
    // Destroy last: this frame's callbacks may still hold pointers to the doomed objects.
    destroyPending();
    if (reloadRequested_) {
        reloadRequested_ = false;
        clear();
        build();
    }
}

void Scene::runStarts() {
    // Index loop: a start may enable components, which start in the same pass.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component& c = *pendingStarts_[i];
        if (c.started_ || c.destroyed_ || !c.enableNotified_) continue;
        c.started_ = true;
        runningChanged(c);
        c.start();
    }
    // Disabled again before their start came: they wait for their next enabling.
    pendingStarts_.clear();
}

// Components made during updates join when they start, next frame.
void Scene::runUpdates() { updaters_.run<&Component::update>(); }

void Scene::runFixedUpdates() { fixedUpdaters_.run<&Component::fixedUpdate>(); }

void Scene::applicationPause(bool paused) {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->enableNotified_) components_[i]->onApplicationPause(paused);
}

void Scene::applicationQuit() {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->enableNotified_) components_[i]->onApplicationQuit();
}

void Scene::wire(std::string name, std::function<void()> operation) {
    for (auto& entry : wired_) {
        if (entry.first == name) {
            entry.second = std::move(operation);
            return;
        }
    }
    wired_.emplace_back(std::move(name), std::move(operation));
}

std::function<void()> Scene::wiredOperation(std::string_view name) const {
    for (auto& entry : wired_)
        if (entry.first == name) return entry.second;
    return {};
}

bool Scene::callWired(std::string_view name) {
    for (auto& entry : wired_) {
        if (entry.first == name) {
            auto call = entry.second;  // the call may rewire
            call();
            return true;
        }
    }
    return false;
}

void Scene::destroyPending() {
    // Destroying may queue more (onDestroy destroying a partner): loop until calm.
    while (!pendingDestroy_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(pendingDestroy_);
        for (GameObject* object : batch) destroyNow(*object);
    }
    if (componentsRemoved_) {
        auto gone = [](Component* c) { return c->destroyed_; };
        std::erase_if(components_, gone);
        std::erase_if(pendingStarts_, gone);
        componentsRemoved_ = false;
    }
    // Freed only now: until destruction was calm, a later onDestroy could still reach them.
    for (GameObject* object : destroyed_) freeObject(*object);
    destroyed_.clear();
}

void Scene::destroyNow(GameObject& object) {
    if (object.pendingDestroy_) return;
    while (!object.transform_.children_.empty())
        destroyNow(object.transform_.children_.back()->gameObject());
    if (object.activeInHierarchy()) object.notifyActivity(false);
    object.pendingDestroy_ = true;
    for (size_t i = 0; i < object.components_.size(); ++i) {  // onDestroy may add components
        Component* c = object.components_[i].get();
        c->onDestroy();
        c->destroyed_ = true;
        runningChanged(*c);
    }
    retireOne(object);  // its children went first, each through its own destroyNow
    componentsRemoved_ = true;
    if (Transform* parent = object.transform_.parent_) {
        parent->detachChild(&object.transform_);
    } else {
        std::erase(roots_, &object);
    }
    destroyed_.push_back(&object);
}

void Scene::clear() {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i]->activeSelf()) roots_[i]->notifyActivity(false);
    for (Component* c : components_) {
        if (!c->destroyed_) c->onDestroy();
        c->destroyed_ = true;
    }
    for (auto& system : systems_) system->clear();
    components_.clear();
    updaters_.clear();
    fixedUpdaters_.clear();
    pendingStarts_.clear();
    pendingDestroy_.clear();
    roots_.clear();
    wired_.clear();
    destroyed_.clear();
    for (Slot& slot : slots_)
        if (slot.object) slot.object->components_.clear();
    // Every slot free, lowest taken first, each in a new life: handles from before the
    // clear resolve to nothing, not to what the rebuild puts in their slot.
    freeSlots_.clear();
    for (uint32_t slot = uint32_t(slots_.size()); slot-- > 0;) {
        slots_[slot].object.reset();
        endLife(slot);
        freeSlots_.push_back(slot);
    }
    // Game time and the random sequence run on across a reload, as players expect of a clock.
}

}  // namespace engine
