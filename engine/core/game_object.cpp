/*
 * Turns changes of an object's activity into component hooks. Both setActive and attach end in
 * notifyActivity, which walks the object's components and then its active children. Flags on each
 * component record which hooks it has had, so a repeated walk does not run them twice, and while
 * the scene defers its lifecycle no walk starts from here.
 */
#include "engine/core/game_object.h"

#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

ObjectId GameObject::id() const { return {slot_, scene_.generationOf(slot_)}; }

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    // Read before the flag changes; under an inactive parent both readings are false and no hook
    // runs.
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    hierarchyActivityChanged(wasActive);
}

void GameObject::attach(std::unique_ptr<Component> owned, FrameHooks hooks) {
    Component& component = *owned;
    component.madeAs_ = componentKindOf(typeid(component));
    component.owner_ = this;
    component.transform_ = &transform_;
    component.scene_ = &scene_;
    components_.push_back(std::move(owned));
    scene_.registerComponent(component, hooks);
    // Walks the whole object again, but components already awake and enabled are passed over by
    // their flags.
    if (!scene_.lifecycleDeferred() && activeInHierarchy()) notifyActivity(true);
}

void GameObject::hierarchyActivityChanged(bool wasActive) {
    if (scene_.lifecycleDeferred()) return;
    bool isActive = activeInHierarchy();
    if (isActive != wasActive) notifyActivity(isActive);
}

// Parent first, in both directions, so a child's onEnable can rely on its parent's.
void GameObject::notifyActivity(bool active) {
    if (pendingDestroy_) return;
    // Index loops: a hook may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (active) {
            if (!c.awoken_) {
                c.awoken_ = true;
                c.awake();
            }
            if (c.enabled_ && !c.enableNotified_) {
                // Set before onEnable runs, so a component that disables itself inside that hook
                // still gets its onDisable.
                c.enableNotified_ = true;
                if (!c.started_) scene_.queueStart(c);
                scene_.runningChanged(c);
                c.onEnable();
            }
        } else {
            if (c.enableNotified_) {
                c.enableNotified_ = false;
                scene_.runningChanged(c);
                c.onDisable();
            }
            // Counts disabled components too, though they hear no onDisable.
            ++c.deactivations_;
        }
        // The hook's own change has already walked the subtree with the newer state, and going on
        // would send the rest stale news.
        if (activeInHierarchy() != active) return;  // a hook flipped us back
    }
    const auto& kids = transform_.children();
    for (size_t i = 0; i < kids.size(); ++i) {
        GameObject& kid = kids[i]->gameObject();
        if (kid.activeSelf_) kid.notifyActivity(active);  // an inactive child hears nothing
    }
}

}  // namespace engine
