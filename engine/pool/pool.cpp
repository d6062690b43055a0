/*
 * Keeps finished game objects asleep and hands them out again, building a new one only when none
 * is idle. Each entry holds a template, its instances and a heap of the idle ones' indices, while
 * members_ leads from an object's scene slot back to its entry and index, so a despawn needs no
 * search. A spawn pops the heap or falls back to make, and a despawn pushes the index back.
 * Indices, active flags, heap and members_ must agree, so forget rebuilds them when a destroyed
 * instance leaves the middle of the list.
 */
#include "engine/pool/pool.h"

#include <algorithm>
#include <cassert>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

const Template& Pool::add(Template tmpl) {
    for (Entry& e : entries_) {
        if (e.tmpl->name == tmpl.name) {
            logWarning("POOL", "template '", tmpl.name, "' registered twice; keeping the first");
            return *e.tmpl;
        }
    }
    // The template lives on the heap, so references handed out here survive later growth of
    // entries_.
    entries_.push_back({std::make_unique<Template>(std::move(tmpl)), {}, {}});
    return *entries_.back().tmpl;
}

const Template* Pool::find(const std::string& name) const {
    for (const Entry& e : entries_)
        if (e.tmpl->name == name) return e.tmpl.get();
    return nullptr;
}

// Matches by address, not by name: a copy of a registered template gives -1.
int Pool::entryOf(const Template& tmpl) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].tmpl.get() == &tmpl) return int(i);
    return -1;
}

Pool::Instance* Pool::instanceOf(const GameObject& object) {
    uint32_t slot = object.id().slot;
    // Slots that hold no pooled instance keep the default entry of -1.
    if (slot >= members_.size() || members_[slot].entry < 0) return nullptr;
    const Member& m = members_[slot];
    Instance& i = entries_[size_t(m.entry)].instances[m.index];
    // The slot alone is no proof, since another object may hold it; the address must match too.
    return i.object == &object ? &i : nullptr;
}

void Pool::list(int entry, uint32_t index) {
    uint32_t slot = entries_[size_t(entry)].instances[index].object->id().slot;
    // Slot 40 in an empty table makes 41 rows, and the 40 before it stay at -1.
    if (slot >= members_.size()) members_.resize(slot + 1);
    members_[slot] = {entry, index};
}

void Pool::putAway(int entry, uint32_t index) {
    std::vector<uint32_t>& idle = entries_[size_t(entry)].idle;
    idle.push_back(index);
    std::push_heap(idle.begin(), idle.end(), std::greater<>());
}

Transform& Pool::root() {
    if (!root_) {
        // Made on first use, and again after forget has seen the old root destroyed.
        root_ = &scene().create("PoolRoot");
        root_->setActive(false);  // pooled instances sleep under an inactive root
    }
    return root_->transform();
}

GameObject& Pool::make(int entry, bool active) {
    // This reference outlasts a build that adds templates, because only the pointers to templates
    // move, not the templates.
    const Template& kind = *entries_[size_t(entry)].tmpl;
    GameObject& object = scene().create(kind.name, &root());
    if (kind.build) kind.build(object);  // may add templates: entries_ may move
    std::vector<Instance>& instances = entries_[size_t(entry)].instances;
    instances.push_back({&object, active});
    // Every instance may be put away at once: room for that in the list and under the root,
    // so a despawn never grows either.
    entries_[size_t(entry)].idle.reserve(instances.capacity());
    size_t all = 0;
    for (const Entry& e : entries_) all += e.instances.size();
    // Asking for double keeps this rare: 9 instances against room for 8 reserve 18 places.
    if (root().children().capacity() < all) root().reserveChildren(2 * all);
    auto index = uint32_t(instances.size() - 1);
    list(entry, index);
    if (!active) putAway(entry, index);
    return object;
}

int Pool::entryAdding(const Template& tmpl) {
    int entry = entryOf(tmpl);
    if (entry >= 0) return entry;
    logError("POOL", "template '", tmpl.name, "' was not added to this pool; add it first");
    // When another template already has this name, add returns that one, so the entry found is the
    // earlier template's.
    return entryOf(add(tmpl));
}

// The count includes active instances: with 3 made, a count of 5 makes two more and a count of 2
// makes none.
void Pool::reserve(const Template& tmpl, int count) {
    int entry = entryAdding(tmpl);
    while (int(entries_[size_t(entry)].instances.size()) < count) make(entry, false);
}

GameObject& Pool::spawn(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent) {
    int entry = entryAdding(tmpl);
    GameObject* object = nullptr;
    if (std::vector<uint32_t>& idle = entries_[size_t(entry)].idle; !idle.empty()) {
        // pop_heap moves the smallest index to the back, where it is read and then removed: from
        // idle 1, 4 and 2 it takes 1.
        std::pop_heap(idle.begin(), idle.end(), std::greater<>());
        Instance& i = entries_[size_t(entry)].instances[idle.back()];
        idle.pop_back();
        i.active = true;
        object = i.object;
    } else {
        object = &make(entry, true);
    }
    // Read from the entry rather than from tmpl, which may be an unregistered namesake with
    // another scale.
    const Template& kind = *entries_[size_t(entry)].tmpl;
    // Reparent while the object is inactive so it wakes once, already in place.
    object->setActive(false);
    object->transform().setParent(parent, false);
    object->transform().setLocalScale(kind.scale);
    object->transform().setPosition(position);
    object->transform().setRotation(rotation);
    object->setActive(true);
    return *object;
}

void Pool::despawn(GameObject& instance) {
    Instance* i = instanceOf(instance);
    if (!i) {
        logWarning("POOL", "[", instance.name(), "] was not spawned by the pool; left alone");
        return;
    }
    if (!i->active) return;
    // Cleared before setActive, so a repeated despawn during that call stops at the check above
    // and cannot put the index on the heap twice.
    i->active = false;
    const Member& m = members_[instance.id().slot];
    putAway(m.entry, m.index);
    instance.setActive(false);
    // A reused instance must not receive the calls or tweens its previous life started.
    scene().retire(instance);
    instance.transform().setParent(&root(), false);
}

// Putting an instance away leaves its place in the list unchanged, so the walk can go by index.
void Pool::despawnAll() {
    for (Entry& e : entries_)
        for (size_t k = 0; k < e.instances.size(); ++k)
            if (e.instances[k].active) despawn(*e.instances[k].object);
}

int Pool::activeCount(const Template& tmpl) const {
    int entry = entryOf(tmpl);
    if (entry < 0) return 0;
    int n = 0;
    for (const Instance& i : entries_[size_t(entry)].instances) n += i.active ? 1 : 0;
    return n;
}

int Pool::instanceCount(const Template& tmpl) const {
    int entry = entryOf(tmpl);
    return entry < 0 ? 0 : int(entries_[size_t(entry)].instances.size());
}

std::vector<const Template*> Pool::templates() const {
    std::vector<const Template*> out;
    for (const Entry& e : entries_) out.push_back(e.tmpl.get());
    return out;
}

void Pool::forget(GameObject& object) {
    // Despawning retires an instance too; only a destroyed one leaves the pool.
    if (!object.destroyed()) return;
    if (&object == root_) root_ = nullptr;
    Instance* gone = instanceOf(object);
    if (!gone) return;
    // The instances after it move down a place: list them and the put-away ones again.
    int entry = members_[object.id().slot].entry;
    // Unlisted first, as the relisting below writes only the slots of the instances that remain.
    members_[object.id().slot] = {};
    Entry& e = entries_[size_t(entry)];
    e.instances.erase(e.instances.begin() + (gone - e.instances.data()));
    // With instances 0, 1 and 2 and idle 0 and 2, losing 1 turns 2 into 1, so the old heap would
    // point past the end; the rebuilt one holds 0 and 1.
    e.idle.clear();
    for (uint32_t k = 0; k < e.instances.size(); ++k) {
        list(entry, k);
        if (!e.instances[k].active) putAway(entry, k);
    }
}

// Destroys no game object, only drops the pointers to them; template references from add and find
// are dead afterwards.
void Pool::clear() {
    entries_.clear();
    members_.clear();
    root_ = nullptr;
}

}  // namespace engine
