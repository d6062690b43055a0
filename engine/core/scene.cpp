#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/pool/pool.h"
#include "engine/schedule/scheduler.h"
#include "engine/tween/tween.h"

namespace engine {

Scene::Scene(Builder builder, uint32_t seed)
    : builder_(std::move(builder)),
      random_(seed),
      scheduler_(std::make_unique<Scheduler>()),
      pool_(std::make_unique<Pool>(*this)),
      tweens_(std::make_unique<Tweens>()) {}

Scene::~Scene() {
    // Components may still touch the scene in their destructors; drop them first.
    for (auto& object : objects_) object->components_.clear();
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
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    if (parent) {
        object.transform_.parent_ = parent;
        parent->children_.push_back(&object.transform_);
    } else {
        roots_.push_back(&object);
    }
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

void Scene::registerComponent(Component& component) { components_.push_back(&component); }

void Scene::tick(float realDelta) {
    int fixedSteps = time_.beginFrame(realDelta);
    scheduler_->setNow(time_.preciseTime());  // calls scheduled this frame count from now
    input_.newFrame();
    for (int i = 0; i < fixedSteps; ++i) {
        runFixedUpdates();
        if (contactPass_) contactPass_();  // contacts after the bodies moved
    }
    runStarts();
    runUpdates();
    scheduler_->step(time_.preciseTime());
    tweens_->step(time_.deltaTime(), time_.unscaledDeltaTime());
    // Index loop: a step may spawn an object whose system adds a step of its own.
    for (size_t i = 0; i < lateSteps_.size(); ++i) lateSteps_[i]();
    // Destroy last: this frame's callbacks may still hold pointers to the doomed objects.
    destroyPending();
    if (reloadRequested_) {
        reloadRequested_ = false;
        clear();
        build();
    }
}

void Scene::runStarts() {
    // Index loop: a start may create components, which start in the same pass.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.started_ || c.destroyed_ || !c.enableNotified_) continue;
        c.started_ = true;
        c.start();
    }
}

void Scene::runUpdates() {
    // Components made during updates wait for their start next frame.
    size_t count = components_.size();
    for (size_t i = 0; i < count && i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.started_ && c.enableNotified_ && !c.destroyed_) c.update();
    }
}

void Scene::runFixedUpdates() {
    size_t count = components_.size();
    for (size_t i = 0; i < count && i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.started_ && c.enableNotified_ && !c.destroyed_) c.fixedUpdate();
    }
}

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

std::vector<std::string> Scene::wiredNames() const {
    std::vector<std::string> names;
    for (auto& entry : wired_) names.push_back(entry.first);
    return names;
}

void Scene::destroyPending() {
    // Destroying may queue more (onDestroy destroying a partner): loop until calm.
    while (!pendingDestroy_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(pendingDestroy_);
        for (GameObject* object : batch) destroyNow(*object);
    }
    if (componentsRemoved_) {
        std::erase_if(components_, [](Component* c) { return c->destroyed_; });
        componentsRemoved_ = false;
    }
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
        scheduler_->forget(*c);
    }
    tweens_->kill(object.transform_);  // a destroyed object's tweens end where they are
    pool_->forget(object);
    componentsRemoved_ = true;
    if (Transform* parent = object.transform_.parent_) {
        parent->detachChild(&object.transform_);
    } else {
        std::erase(roots_, &object);
    }
    // The object's memory stays until the scene is cleared, so stale pointers held by game
    // code crash nowhere; pooled objects are never destroyed anyway.
}

void Scene::clear() {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i]->activeSelf()) roots_[i]->notifyActivity(false);
    for (Component* c : components_) {
        if (!c->destroyed_) c->onDestroy();
        c->destroyed_ = true;
    }
    scheduler_->clear();
    pool_->clear();
    tweens_->clear();
    components_.clear();
    pendingDestroy_.clear();
    roots_.clear();
    wired_.clear();
    contactPass_ = nullptr;
    lateSteps_.clear();
    for (auto& object : objects_) object->components_.clear();
    objects_.clear();
    // Game time and the random sequence run on across a reload, as players expect of a clock.
}

}  // namespace engine
