#include "engine/pool/pool.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/schedule/scheduler.h"
#include "engine/tween/tween.h"

namespace engine {

const Template& Pool::add(Template tmpl) {
    for (Entry& e : entries_) {
        if (e.tmpl->name == tmpl.name) {
            logWarning("POOL", "template '", tmpl.name, "' registered twice; keeping the first");
            return *e.tmpl;
        }
    }
    entries_.push_back({std::make_unique<Template>(std::move(tmpl)), {}});
    return *entries_.back().tmpl;
}

const Template* Pool::find(const std::string& name) const {
    for (const Entry& e : entries_)
        if (e.tmpl->name == name) return e.tmpl.get();
    return nullptr;
}

Pool::Entry* Pool::entryOf(const Template& tmpl) {
    for (Entry& e : entries_)
        if (e.tmpl.get() == &tmpl) return &e;
    return nullptr;
}

const Pool::Entry* Pool::entryOf(const Template& tmpl) const {
    for (const Entry& e : entries_)
        if (e.tmpl.get() == &tmpl) return &e;
    return nullptr;
}

Pool::Instance* Pool::instanceOf(const GameObject& object) {
    for (Entry& e : entries_)
        for (Instance& i : e.instances)
            if (i.object == &object) return &i;
    return nullptr;
}

Transform& Pool::root() {
    if (!root_) {
        root_ = &scene_.create("PoolRoot");
        root_->setActive(false);  // pooled instances sleep under an inactive root
    }
    return root_->transform();
}

GameObject& Pool::spawn(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent) {
    Entry* entry = entryOf(tmpl);
    if (!entry) {
        logError("POOL", "template '", tmpl.name, "' was not added to this pool; add it first");
        entry = entryOf(add(tmpl));
    }
    Instance* chosen = nullptr;
    for (Instance& i : entry->instances) {
        if (!i.active) {
            chosen = &i;
            break;
        }
    }
    if (!chosen) {
        GameObject& made = scene_.create(entry->tmpl->name, &root());
        if (entry->tmpl->build) entry->tmpl->build(made);
        entry->instances.push_back({&made, false});
        chosen = &entry->instances.back();
    }
    GameObject& object = *chosen->object;
    chosen->active = true;
    // Reparent while the object is inactive so it wakes once, already in place.
    object.setActive(false);
    object.transform().setParent(parent, false);
    object.transform().setLocalScale(entry->tmpl->scale);
    object.transform().setPosition(position);
    object.transform().setRotation(rotation);
    object.setActive(true);
    return object;
}

void Pool::despawn(GameObject& instance) {
    Instance* i = instanceOf(instance);
    if (!i) {
        logWarning("POOL", "[", instance.name(), "] was not spawned by the pool; left alone");
        return;
    }
    if (!i->active) return;
    i->active = false;
    instance.setActive(false);
    // A reused instance must not receive the calls or tweens its previous life started.
    forgetPending(instance);
    instance.transform().setParent(&root(), false);
}

void Pool::forgetPending(GameObject& object) {
    for (auto& c : object.components()) scene_.scheduler().forget(*c);
    scene_.tweens().kill(object.transform());
    for (Transform* child : object.transform().children()) forgetPending(child->gameObject());
}

void Pool::despawnAll() {
    for (Entry& e : entries_)
        for (size_t k = 0; k < e.instances.size(); ++k)
            if (e.instances[k].active) despawn(*e.instances[k].object);
}

bool Pool::isSpawned(const GameObject& instance) const {
    for (const Entry& e : entries_)
        for (const Instance& i : e.instances)
            if (i.object == &instance) return i.active;
    return false;
}

int Pool::activeCount(const Template& tmpl) const {
    const Entry* e = entryOf(tmpl);
    if (!e) return 0;
    int n = 0;
    for (const Instance& i : e->instances) n += i.active ? 1 : 0;
    return n;
}

int Pool::instanceCount(const Template& tmpl) const {
    const Entry* e = entryOf(tmpl);
    return e ? int(e->instances.size()) : 0;
}

std::vector<const Template*> Pool::templates() const {
    std::vector<const Template*> out;
    for (const Entry& e : entries_) out.push_back(e.tmpl.get());
    return out;
}

void Pool::forget(const GameObject& instance) {
    for (Entry& e : entries_)
        std::erase_if(e.instances, [&](const Instance& i) { return i.object == &instance; });
}

void Pool::clear() {
    entries_.clear();
    root_ = nullptr;
}

}  // namespace engine
