// [SECTION] index
//   slots      colliders and bodies joining and leaving
//   pass       placing the colliders that moved, sort and sweep on one axis, the pair tests
//   reports    delivering the enters found, after the detection
//   casts      rays and segments against the colliders
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_internal.h"

namespace engine {

using physics_detail::Aabb;
using physics_detail::Contact;

struct Physics::Proxy {
    Collider* collider = nullptr;  // null: a free slot
    uint32_t generation = 0;       // bumped whenever the slot is taken or freed
    physics_detail::WorldShape shape;
    Aabb box;              // around the shape, and around its path when it sweeps
    Vec3 start{0.0f};      // the shape's centre at the last pass, where this pass's path starts
    Vec3 motion{0.0f};     // of that centre over this pass, for a continuous collider
    Vec3 enabledAt{0.0f};  // the object's origin when the collider joined
    bool passed = false;   // has been through a pass since it joined
    GameObject* body = nullptr;      // object of the nearest enabled Rigidbody
    GameObject* rootBody = nullptr;  // object of the topmost one
    int rootIndex = -1;              // of the topmost one in bodies_
    uintptr_t chain = 0;             // the ancestors the bodies were found through
    uint32_t bodyEpoch = 0;          // bodies as they were then
    uint64_t hierarchyAt = 0;        // Transform::hierarchyStamp() then
    uint32_t layer = 0;              // the object's when placed; above 31 for none
    int layerHeld = 0;               // that layer as the object held it
    bool trigger = false;            // the collider's when placed
    bool lost = false;               // placed at a non-finite place: takes part in nothing
    // How it was last placed: a collider whose transform's world stamp and own numbers are
    // the same stands where it stood, and keeps its shape and box.
    uint64_t placedAt = 0;  // the transform's worldStamp; 0: never placed
    physics_detail::ShapeInputs inputs;
    Aabb placedBox;         // `box` before any path was added to it
    Vec3 origin{0.0f};      // the object's origin
    // A box with no parent (a projectile in flight) is placed by its bounds alone; its shape
    // is made from the pose it was placed at when a pair test or a cast first needs it.
    physics_detail::Affine pose;
    bool shapeOwed = false;
    int nextOnTransform = -1;  // another slot whose collider is on the same transform
    uint32_t dirtyAt = 0;      // the pass that put it in dirty_
    int hot = -1;              // its entry in hot_ as the last pass sorted them
};

// One collider as the sweep reads it: its extent on the sweep axis and on the other two.
struct Physics::Hot {
    float low = 0.0f, high = 0.0f;  // on the sweep axis
    float min1 = 0.0f, max1 = 0.0f, min2 = 0.0f, max2 = 0.0f;
    int slot = -1;
    uint32_t layer = 0;  // above 31 for none
};

// The colliders of one topmost body, or one collider of the scenery: the sweep meets groups,
// then the colliders inside two groups that meet.
struct Physics::Group {
    Hot extent;                // around all of them; `slot` unused
    uint32_t layers = 0;       // bits of their layers
    uint32_t touches = 0;      // the layers any of them may touch
    int first = 0, count = 0;  // in members_
    uint32_t refreshedAt = 0;  // the pass that last worked its bounds out again
    bool body = false;
};

// A box within which what casts see changed at `version`.
struct Physics::Change {
    Aabb box;
    uint64_t version = 0;
};

struct Physics::Report {
    int a = -1, b = -1;  // slots; `a` is the mover when one of them moved
    uint32_t generationA = 0, generationB = 0;
    float time = 0.0f;  // fraction of the mover's path at the first touch
    int order = 0;      // of detection, for equal times
    bool trigger = false;
    Contact contact;  // normal from b toward a
};

namespace {

uint64_t pairKey(int a, int b) {
    auto low = uint32_t(std::min(a, b)), high = uint32_t(std::max(a, b));
    return uint64_t(low) << 32 | high;
}

bool keyHolds(uint64_t key, int slot) {
    return uint32_t(key >> 32) == uint32_t(slot) || uint32_t(key) == uint32_t(slot);
}

Aabb merged(const Aabb& a, const Aabb& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

bool boxesMeet(const Aabb& a, const Aabb& b) {
    return glm::all(glm::lessThanEqual(a.min, b.max)) && glm::all(glm::lessThanEqual(b.min, a.max));
}

// A finite value times zero is zero; an infinite or NaN one gives NaN, which the sum keeps.
bool finite(Vec3 v) {
    return v.x * 0.0f + v.y * 0.0f + v.z * 0.0f == 0.0f;
}

// Slabs: whether the ray (its direction given as 1 / direction, per axis) passes through the
// box within maxDistance.
bool rayMeetsBox(Vec3 origin, Vec3 inverse, const Aabb& box, float maxDistance) {
    float enter = 0.0f, leave = maxDistance;
    for (int k = 0; k < 3; ++k) {
        if (std::isinf(inverse[k])) {  // parallel to this slab
            if (origin[k] < box.min[k] || origin[k] > box.max[k]) return false;
            continue;
        }
        float t0 = (box.min[k] - origin[k]) * inverse[k];
        float t1 = (box.max[k] - origin[k]) * inverse[k];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace

Physics::Physics(Scene& scene)
    : System(scene) {}

// Colliders leave on their own when they go, before the scene drops its systems.
Physics::~Physics() = default;

int Physics::colliderCount() const {
    return int(order_.size());
}

void Physics::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        logWarning("PHYSICS", "layers ", a, " and ", b, " are not both in 0..31; nothing changed");
        return;
    }
    auto set = [collide](uint32_t& row, int bit) {
        row = collide ? row | 1u << bit : row & ~(1u << bit);
    };
    set(layerTouches_[a], b);
    set(layerTouches_[b], a);
    changed_ = true;
}

bool Physics::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (layerTouches_[a] >> b) & 1u;
}

// [SECTION] slots

void Physics::add(Collider& collider) {
    if (collider.proxy_ >= 0) return;
    int slot;
    if (freeSlots_.empty()) {
        slot = int(proxies_.size());
        proxies_.emplace_back();
        reserveLists();
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    Proxy& proxy = proxies_[size_t(slot)];
    uint32_t generation = proxy.generation + 1;
    proxy = Proxy{};
    proxy.collider = &collider;
    proxy.generation = generation;
    collider.proxy_ = slot;
    // Its first sweep starts here. Its shape is placed at the next cast or pass, after the
    // caller has set it up.
    proxy.enabledAt = physics_detail::poseOf(collider.transform()).t;
    // The colliders of one transform hang on one chain, whose first slot the transform
    // reports when it moves.
    Transform& transform = collider.transform();
    proxy.nextOnTransform = transform.watchKey();
    transform.watch(moves_, slot);
    order_.push_back(slot);
    unplaced_.push_back(slot);
    joined_.push_back(slot);
    changed_ = true;
    ++castVersion_;
}

// The lists a pass fills hold one entry a collider, or about that many pairs: room for as
// many as there are slots, taken when the slots grow, so a warm battle's passes never grow
// them.
void Physics::reserveLists() {
    size_t room = proxies_.capacity();
    for (std::vector<int>* list : {&order_, &unplaced_, &joined_, &swept_, &dirty_, &groupOf_,
                                   &members_, &bodyGroups_, &candidates_, &nearRun_, &freeSlots_})
        list->reserve(room);
    hot_.reserve(room);
    groups_.reserve(room);
    touching_.reserve(room);
    overlapping_.reserve(room);
    reports_.reserve(room);
}

void Physics::remove(Collider& collider) {
    int slot = collider.proxy_;
    collider.proxy_ = -1;
    if (slot < 0 || size_t(slot) >= proxies_.size() || proxies_[size_t(slot)].collider != &collider)
        return;
    std::erase_if(touching_, [slot](uint64_t key) { return keyHolds(key, slot); });
    if (int at = orderIndexOf(slot); at >= 0) order_.erase(order_.begin() + at);
    std::erase(unplaced_, slot);
    std::erase(joined_, slot);
    Proxy& proxy = proxies_[size_t(slot)];
    unchain(collider.transform(), slot);
    proxy.collider = nullptr;
    ++proxy.generation;
    freeSlots_.push_back(slot);
    changed_ = true;
    ++castVersion_;
    if (proxy.placedAt != 0) noteChange(proxy.box, castVersion_);  // casts saw it there
}

// Since the last pass sorted order_, entries have only moved down as others left, and those
// that joined since are at its end: the search starts where the pass left the slot.
int Physics::orderIndexOf(int slot) const {
    int last = int(order_.size()) - 1;
    int hot = proxies_[size_t(slot)].hot;
    for (int i = hot >= 0 ? std::min(hot, last) : last; i >= 0; --i)
        if (order_[size_t(i)] == slot) return i;
    return -1;
}

void Physics::unchain(Transform& transform, int slot) {
    int next = proxies_[size_t(slot)].nextOnTransform;
    if (transform.watchKey() == slot) {
        if (next < 0) transform.unwatch();
        else transform.watch(moves_, next);
        return;
    }
    for (int at = transform.watchKey(); at >= 0; at = proxies_[size_t(at)].nextOnTransform) {
        if (proxies_[size_t(at)].nextOnTransform != slot) continue;
        proxies_[size_t(at)].nextOnTransform = next;
        return;
    }
}

void Physics::addBody(Rigidbody& body) {
    GameObject* object = &body.gameObject();
    bodies_.insert(std::upper_bound(bodies_.begin(), bodies_.end(), object), object);
    ++bodyEpoch_;
    changed_ = true;
}

void Physics::removeBody(Rigidbody& body) {
    auto at = std::lower_bound(bodies_.begin(), bodies_.end(), &body.gameObject());
    if (at == bodies_.end() || *at != &body.gameObject()) return;
    bodies_.erase(at);
    ++bodyEpoch_;
    changed_ = true;
}

void Physics::forget(GameObject& object) {
    for (size_t i = 0; i < object.components().size(); ++i) {
        auto* collider = asA<Collider>(*object.components()[i]);
        if (collider && collider->proxy_ >= 0) remove(*collider);
    }
    auto [first, last] = std::equal_range(bodies_.begin(), bodies_.end(), &object);
    if (first != last) {
        bodies_.erase(first, last);
        ++bodyEpoch_;
        changed_ = true;
    }
}

void Physics::clear() {
    for (Proxy& proxy : proxies_) {
        if (!proxy.collider) continue;
        proxy.collider->proxy_ = -1;
        proxy.collider->transform().unwatch();
    }
    moves_.drop();
    joined_.clear();
    swept_.clear();
    dirty_.clear();
    proxies_.clear();
    freeSlots_.clear();
    order_.clear();
    unplaced_.clear();
    bodies_.clear();
    touching_.clear();
    overlapping_.clear();
    reports_.clear();
    hotKept_ = false;
    ++bodyEpoch_;
    changed_ = true;
    ++castVersion_;
    forgetChanges(castVersion_);
}

// [SECTION] pass

// Only the colliders that may have changed are placed again: those whose transforms moved,
// those that joined, those swept along a path last time (their path is now empty) and those
// whose own numbers, layer or trigger flag were changed. A pass where none of them changed,
// after one that swept none along a path, would find the same pairs and no enter.
void Physics::step(float /*deltaTime*/) {
    unplaced_.clear();
    bool moved = changed_ || sweptLastPass_;
    // The last pass's sorted list and groups hold while no collider came or went, no body did
    // and the layers' rules stand: then only the colliders placed again are looked at.
    bool kept = hotKept_ && !changed_;
    collectDirty();
    const uint64_t version = castVersion_ + 1;  // this pass's, if anything moved
    moved |= advanceDirty(version, kept);
    changed_ = false;
    if (!moved) {
        dirty_.clear();
        reports_.clear();
        return;
    }
    castVersion_ = version;
    keepChangesSince(lastPassFrom_);
    lastPassFrom_ = version - 1;
    bool axisChanged = chooseAxis();
    // A new sort may put equally near colliders in another order.
    if (axisChanged) forgetChanges(version);
    sortAndGroup(kept && !axisChanged, axisChanged);
    dirty_.clear();
    overlapping_.clear();
    reports_.clear();
    findPairs();
    std::sort(overlapping_.begin(), overlapping_.end());
    touching_.swap(overlapping_);
    std::sort(reports_.begin(), reports_.end(), [](const Report& x, const Report& y) {
        return x.time < y.time || (x.time == y.time && x.order < y.order);
    });
    // Index loop, each report copied out: a callback may add colliders (whose slots may give
    // the lists more room), but reports found later wait for the next pass.
    for (size_t i = 0; i < reports_.size(); ++i) deliver(Report(reports_[i]));
}

// Places the colliders that may have changed, noting where casts may see a change; whether
// any changed. `kept` turns false when one now belongs to another body.
bool Physics::advanceDirty(uint64_t version, bool& kept) {
    bool moved = false, swept = false;
    for (int slot : dirty_) {
        Proxy& proxy = proxies_[size_t(slot)];
        Aabb was = proxy.box;
        bool seen = proxy.placedAt != 0;
        int root = proxy.rootIndex;
        const GameObject* body = proxy.body;
        if (advance(proxy)) {
            moved = true;
            if (version > changesFrom_) noteChange(seen ? merged(was, proxy.box) : proxy.box, version);
        }
        kept &= proxy.rootIndex == root && proxy.body == body;
        if (proxy.motion == Vec3(0.0f)) continue;
        swept = true;
        swept_.push_back(slot);
    }
    sweptLastPass_ = swept;
    return moved;
}

void Physics::markDirty(int slot) {
    Proxy& proxy = proxies_[size_t(slot)];
    if (!proxy.collider || proxy.dirtyAt == pass_) return;
    proxy.dirtyAt = pass_;
    dirty_.push_back(slot);
}

void Physics::collectDirty() {
    if (++pass_ == 0) pass_ = 1;  // 0 is a fresh slot's mark
    for (int slot : joined_) markDirty(slot);
    joined_.clear();
    for (int slot : swept_) markDirty(slot);
    swept_.clear();
    moves_.take([this](Transform&, int head) {
        for (int slot = head; slot >= 0; slot = proxies_[size_t(slot)].nextOnTransform)
            markDirty(slot);
    });
    // Public numbers change without a word: a quick look at each, and at the bodies when
    // they changed.
    bool bodiesChanged = passBodyEpoch_ != bodyEpoch_;
    passBodyEpoch_ = bodyEpoch_;
    for (int slot : order_) {
        Proxy& proxy = proxies_[size_t(slot)];
        if (proxy.dirtyAt == pass_) continue;
        if (restated(proxy)) markDirty(slot);
        else if (bodiesChanged) findBody(proxy);
    }
}

// The collider's numbers, layer or trigger flag differ from those it was placed with.
bool Physics::restated(const Proxy& proxy) const {
    const Collider& collider = *proxy.collider;
    // The layer as the object holds it: another number for no layer costs one needless place.
    return collider.gameObject().layer() != proxy.layerHeld || collider.isTrigger != proxy.trigger ||
           !physics_detail::sameInputs(collider, proxy.inputs);
}

// Puts the collider where its object stands now; one that stands where it was placed last
// keeps its shape. Whether anything the pairs depend on changed: place, layer or trigger.
bool Physics::place(Proxy& proxy) {
    const Collider& collider = *proxy.collider;
    const Transform& transform = collider.transform();
    // An unparented box's world pose is its local one: no matrix to keep up to date. One
    // flattened on an axis takes the full way, which makes that axis up.
    const bool quick = !transform.parent() && collider.shape() == Collider::Shape::Box &&
                       glm::all(glm::greaterThan(glm::abs(transform.localScale()), Vec3(1e-6f)));
    uint64_t stamp = 0;
    const Mat4* world = quick ? nullptr : &transform.localToWorld(stamp);
    if (quick) stamp = transform.worldStamp();
    const bool restatedInputs = !physics_detail::sameInputs(collider, proxy.inputs);
    bool changed = stamp != proxy.placedAt || restatedInputs;
    if (changed) {
        if (restatedInputs) proxy.inputs = physics_detail::shapeInputsOf(collider);
        Aabb box;
        if (quick) {
            proxy.pose = physics_detail::rootPoseOf(transform);
            box = physics_detail::quickBoxBounds(proxy.inputs, proxy.pose, proxy.shape.center);
            proxy.shapeOwed = true;
        } else {
            proxy.pose = {glm::mat3(*world), Vec3((*world)[3])};
            physics_detail::shapeOf(collider, proxy.pose, proxy.shape);
            box = physics_detail::boundsOf(proxy.shape);
            proxy.shapeOwed = false;
        }
        bool lost = !finite(box.min) || !finite(box.max);
        if (lost && !proxy.lost)
            logWarning("PHYSICS", "[", collider.gameObject().name(),
                       "] stands at a non-finite place; it takes part in nothing until it is back");
        proxy.lost = lost;
        // An empty box far beyond everything: the sweep and the casts pass it by.
        proxy.placedBox = lost ? Aabb{Vec3(kInfinity), Vec3(-kInfinity)}
                               : Aabb{box.min - Vec3(kContactSlop), box.max + Vec3(kContactSlop)};
        proxy.placedAt = stamp;
        proxy.origin = proxy.pose.t;
    }
    proxy.box = proxy.placedBox;
    int layer = collider.gameObject().layer();
    uint32_t layerIndex = layer >= 0 && layer < 32 ? uint32_t(layer) : 32u;
    changed |= layerIndex != proxy.layer || collider.isTrigger != proxy.trigger;
    proxy.layer = layerIndex;
    proxy.layerHeld = layer;
    proxy.trigger = collider.isTrigger;
    return changed;
}

// The shape of a collider placed by its box alone, made as it stood then.
const physics_detail::WorldShape& Physics::shapeOf(Proxy& proxy) {
    if (proxy.shapeOwed) {
        physics_detail::boxShapeOf(proxy.inputs, proxy.pose, proxy.shape);
        proxy.shapeOwed = false;
    }
    return proxy.shape;
}

void Physics::placeUnplaced() {
    if (unplaced_.empty()) return;
    for (int slot : unplaced_) {
        place(proxies_[size_t(slot)]);
        noteChange(proxies_[size_t(slot)].box, castVersion_);
    }
    unplaced_.clear();
}

// Places the collider for a pass, with its path since the last pass if it sweeps; whether it
// changed since the last pass.
bool Physics::advance(Proxy& proxy) {
    bool changed = place(proxy) || !proxy.passed;
    if (!proxy.passed) proxy.start = proxy.shape.center + (proxy.enabledAt - proxy.origin);
    proxy.passed = true;
    // Back from a non-finite place, it starts afresh.
    bool sweeps = proxy.collider->continuous && !proxy.lost && finite(proxy.start);
    proxy.motion = sweeps ? proxy.shape.center - proxy.start : Vec3(0.0f);
    if (proxy.motion != Vec3(0.0f))
        proxy.box = merged(proxy.box, {proxy.box.min - proxy.motion, proxy.box.max - proxy.motion});
    proxy.start = proxy.shape.center;
    // A new chain of ancestors stamps the transform anew, so one that was not placed again
    // has the bodies it had, and so has one moved while no transform changed its parent.
    bool chainMoved = changed && proxy.hierarchyAt != Transform::hierarchyStamp();
    if (chainMoved || proxy.bodyEpoch != bodyEpoch_) findBody(proxy);
    return changed;
}

// The bodies found last time hold while the chain of ancestors and the set of bodies do.
void Physics::findBody(Proxy& proxy) {
    proxy.hierarchyAt = Transform::hierarchyStamp();
    uintptr_t chain = 0;
    for (const Transform* t = &proxy.collider->transform(); t; t = t->parent())
        chain = chain * 1000003u ^ reinterpret_cast<uintptr_t>(t);
    if (chain == proxy.chain && proxy.bodyEpoch == bodyEpoch_) return;
    proxy.chain = chain;
    proxy.bodyEpoch = bodyEpoch_;
    proxy.body = proxy.rootBody = nullptr;
    proxy.rootIndex = -1;
    for (const Transform* t = &proxy.collider->transform(); t; t = t->parent()) {
        GameObject* object = &t->gameObject();
        auto at = std::lower_bound(bodies_.begin(), bodies_.end(), object);
        if (at == bodies_.end() || *at != object) continue;
        if (!proxy.body) proxy.body = object;
        proxy.rootBody = object;
        proxy.rootIndex = int(at - bodies_.begin());
    }
}

// Sweeps along the axis where the colliders spread most; it changes only for a clear gain.
bool Physics::chooseAxis() {
    Vec3 sum(0.0f), sum2(0.0f);
    int placed = 0;
    for (int slot : order_) {
        const Proxy& proxy = proxies_[size_t(slot)];
        if (proxy.lost) continue;
        Vec3 center = (proxy.box.min + proxy.box.max) * 0.5f;
        sum += center;
        sum2 += center * center;
        ++placed;
    }
    if (placed == 0) return false;
    Vec3 mean = sum / float(placed);
    Vec3 spread = sum2 / float(placed) - mean * mean;
    int widest =
        spread.x >= spread.y ? (spread.x >= spread.z ? 0 : 2) : (spread.y >= spread.z ? 1 : 2);
    if (widest == axis_ || spread[widest] <= 1.5f * spread[axis_]) return false;
    axis_ = widest;
    return true;
}

// What the sweep reads of each collider, side by side in axis order, and their groups. With
// the last pass's lists kept, only the entries of the colliders placed again are written, and
// while the sort moves none of them, only their groups' bounds are worked out again.
void Physics::sortAndGroup(bool kept, bool axisChanged) {
    if (kept) {
        for (int slot : dirty_) hot_[size_t(proxies_[size_t(slot)].hot)] = hotOf(slot);
    } else {
        hot_.clear();
        for (int slot : order_) hot_.push_back(hotOf(slot));
    }
    if (!sortHot(axisChanged) && kept) {
        regroupDirty();
        return;
    }
    for (size_t i = 0; i < hot_.size(); ++i) {
        order_[i] = hot_[i].slot;
        proxies_[size_t(hot_[i].slot)].hot = int(i);
    }
    group();
    hotKept_ = true;
}

Physics::Hot Physics::hotOf(int slot) const {
    constexpr int next[3] = {1, 2, 0}, last[3] = {2, 0, 1};
    const Proxy& proxy = proxies_[size_t(slot)];
    const Aabb& box = proxy.box;
    const int one = next[axis_], two = last[axis_];
    return {box.min[axis_], box.max[axis_], box.min[one], box.max[one], box.min[two],
            box.max[two], slot, proxy.layer};
}

// The order kept from the last pass is nearly sorted, so insertion sort is quick unless the
// axis changed; whether any entry moved.
bool Physics::sortHot(bool axisChanged) {
    auto lower = [](const Hot& x, const Hot& y) { return x.low < y.low; };
    if (axisChanged) {
        std::sort(hot_.begin(), hot_.end(), lower);
        return true;
    }
    bool moved = false;
    for (size_t i = 1; i < hot_.size(); ++i) {
        if (!lower(hot_[i], hot_[i - 1])) continue;
        Hot moving = hot_[i];
        size_t j = i;
        for (; j > 0 && lower(moving, hot_[j - 1]); --j) hot_[j] = hot_[j - 1];
        hot_[j] = moving;
        moved = true;
    }
    return moved;
}

namespace {

bool extentsMeet(const auto& p, const auto& q) {
    return (q.min1 <= p.max1) & (p.min1 <= q.max1) & (q.min2 <= p.max2) & (p.min2 <= q.max2);
}

// Two groups whose colliders may touch: not both scenery, layers that may touch, bounds
// that meet.
inline bool mayMeet(const auto& p, const auto& q) {
    return (p.body || q.body) && (p.touches & q.layers) && extentsMeet(p.extent, q.extent);
}

uint32_t layerBit(uint32_t layer) {
    return layer < 32 ? 1u << layer : kAllLayers;
}

}  // namespace

// The bounds and layers of the groups with a collider placed again, from their members as
// group() gathers them.
void Physics::regroupDirty() {
    for (int slot : dirty_) {
        Group& group = groups_[size_t(groupOf_[size_t(proxies_[size_t(slot)].hot)])];
        if (group.refreshedAt == pass_) continue;
        group.refreshedAt = pass_;
        const int* member = &members_[size_t(group.first)];
        group.extent = hot_[size_t(member[0])];
        group.layers = group.touches = 0;
        for (int m = 0; m < group.count; ++m) addToGroup(group, hot_[size_t(member[m])]);
    }
}

void Physics::addToGroup(Group& group, const Hot& c) const {
    Hot& e = group.extent;
    e.high = std::max(e.high, c.high);
    e.min1 = std::min(e.min1, c.min1), e.max1 = std::max(e.max1, c.max1);
    e.min2 = std::min(e.min2, c.min2), e.max2 = std::max(e.max2, c.max2);
    group.layers |= layerBit(c.layer);
    group.touches |= touchesOf(c.layer);
}

// Gathers the colliders into groups, in the order of their lowest member; as the colliders
// come in axis order, that is the groups' axis order too.
void Physics::group() {
    groups_.clear();
    groupOfBody_.assign(bodies_.size(), -1);
    groupOf_.resize(hot_.size());
    for (size_t h = 0; h < hot_.size(); ++h) {
        const Proxy& proxy = proxies_[size_t(hot_[h].slot)];
        int g = proxy.rootIndex >= 0 ? groupOfBody_[size_t(proxy.rootIndex)] : -1;
        groupOf_[h] = g;
        if (g >= 0) {
            Group& group = groups_[size_t(g)];
            addToGroup(group, hot_[h]);
            ++group.count;
            continue;
        }
        // A group's first member is its bounds and layers as they stand.
        const Hot& first = hot_[h];
        groupOf_[h] = int(groups_.size());
        if (proxy.rootIndex >= 0) groupOfBody_[size_t(proxy.rootIndex)] = groupOf_[h];
        groups_.push_back({first, layerBit(first.layer), touchesOf(first.layer), 0, 1, 0,
                           proxy.body != nullptr});
    }
    int next = 0;
    for (Group& group : groups_) {
        group.first = next;
        next += group.count;
        group.count = 0;  // counts again as the members go in
    }
    members_.resize(hot_.size());
    for (size_t h = 0; h < hot_.size(); ++h) {
        Group& group = groups_[size_t(groupOf_[h])];
        members_[size_t(group.first + group.count++)] = int(h);
    }
}

// Sort and sweep over the groups; inside two groups whose bounds meet, every pair of colliders
// whose bounds meet and whose layers may touch is tested. Scenery meets only bodies, so a
// scenery group sweeps over the bodies alone (many still projectiles overlap on the axis).
void Physics::findPairs() {
    bodyGroups_.clear();
    for (size_t g = 0; g < groups_.size(); ++g)
        if (groups_[g].body) bodyGroups_.push_back(int(g));
    const size_t count = groups_.size();
    size_t nextBody = 0;  // the first of bodyGroups_ after group i
    for (size_t i = 0; i < count; ++i) {
        const Group& p = groups_[i];
        while (nextBody < bodyGroups_.size() && size_t(bodyGroups_[nextBody]) <= i) ++nextBody;
        // Only scenery is left, which meets nothing but bodies.
        if (nextBody == bodyGroups_.size() && !p.body) break;
        if (p.body) {
            for (size_t j = i + 1; j < count && groups_[j].extent.low <= p.extent.high; ++j)
                if (mayMeet(p, groups_[j])) meetGroups(p, groups_[j]);
        } else {
            for (size_t k = nextBody; k < bodyGroups_.size(); ++k) {
                const Group& q = groups_[size_t(bodyGroups_[k])];
                if (q.extent.low > p.extent.high) break;
                if (mayMeet(p, q)) meetGroups(p, q);
            }
        }
    }
}

// A collider that touches none of the other group's layers, or misses its bounds, meets none
// of its members: most of an animal's colliders pass a projectile by on their layer alone.
void Physics::meetGroups(const Group& p, const Group& q) {
    const Hot& e = q.extent;
    for (int m = p.first; m < p.first + p.count; ++m) {
        const Hot& x = hot_[size_t(members_[size_t(m)])];
        uint32_t touches = touchesOf(x.layer);
        if (!(touches & q.layers) || !(x.low <= e.high && e.low <= x.high && extentsMeet(x, e)))
            continue;
        for (int n = q.first; n < q.first + q.count; ++n) {
            const Hot& y = hot_[size_t(members_[size_t(n)])];
            if (!(touches & layerBit(y.layer))) continue;
            if (x.low <= y.high && y.low <= x.high && extentsMeet(x, y)) testPair(x.slot, y.slot);
        }
    }
}

void Physics::testPair(int first, int second) {
    Proxy* p = &proxies_[size_t(first)];
    Proxy* q = &proxies_[size_t(second)];
    // The side that moved hears first, else the side with a body.
    auto rank = [](const Proxy& x) { return (x.motion != Vec3(0.0f) ? 2 : 0) + (x.body ? 1 : 0); };
    if (rank(*q) > rank(*p)) {
        std::swap(first, second);
        std::swap(p, q);
    }
    uint64_t key = pairKey(first, second);
    bool known = std::binary_search(touching_.begin(), touching_.end(), key);
    bool trigger = p->collider->isTrigger || q->collider->isTrigger;
    Contact contact;
    // A pair that touched at the last pass and still does needs no sweep: no report, no time.
    // Otherwise the other side is taken where it stands now, and only the motion between the
    // two counts.
    const physics_detail::WorldShape& a = shapeOf(*p);
    const physics_detail::WorldShape& b = shapeOf(*q);
    float time = known && physics_detail::overlap(a, b, nullptr)
                     ? 0.0f
                     : physics_detail::sweep(a, p->motion - q->motion, b,
                                             known || trigger ? nullptr : &contact);
    if (time < 0.0f) return;
    overlapping_.push_back(key);
    if (known) return;
    reports_.push_back({first, second, p->generation, q->generation, time, int(reports_.size()),
                        trigger, contact});
}

// [SECTION] reports

bool Physics::alive(int slot, uint32_t generation) const {
    return slot >= 0 && size_t(slot) < proxies_.size() && proxies_[size_t(slot)].collider &&
           proxies_[size_t(slot)].generation == generation;
}

void Physics::deliver(const Report& report) {
    if (!alive(report.a, report.generationA) || !alive(report.b, report.generationB)) return;
    Collider& a = *proxies_[size_t(report.a)].collider;
    Collider& b = *proxies_[size_t(report.b)].collider;
    GameObject* bodyA = proxies_[size_t(report.a)].body;
    GameObject* bodyB = proxies_[size_t(report.b)].body;
    if (report.trigger) {
        tell(report, a, bodyA, [&b](Component& c) { c.onTriggerEnter(b); });
        tell(report, b, bodyB, [&a](Component& c) { c.onTriggerEnter(a); });
        return;
    }
    const Contact& touch = report.contact;
    Collision toA{&b, touch.point, touch.normal}, toB{&a, touch.point, -touch.normal};
    tell(report, a, bodyA, [&toA](Component& c) { c.onCollisionEnter(toA); });
    tell(report, b, bodyB, [&toB](Component& c) { c.onCollisionEnter(toB); });
}

// The components of the collider's object, then of its body's object above it; each call only
// while both colliders still take part (an earlier call may have switched either off).
template <class Hook>
void Physics::tell(const Report& report, Collider& self, GameObject* body, Hook hook) {
    GameObject* own = &self.gameObject();
    for (GameObject* object : {own, body == own ? nullptr : body}) {
        if (!object) continue;
        for (size_t k = 0; k < object->components().size(); ++k) {
            if (!alive(report.a, report.generationA) || !alive(report.b, report.generationB))
                return;
            Component& component = *object->components()[k];
            if (component.isActiveAndEnabled() && !component.destroyed()) hook(component);
        }
    }
}

// [SECTION] casts

// A bounded list: past its room, every earlier version counts as changed everywhere.
void Physics::noteChange(const Aabb& box, uint64_t version) {
    constexpr size_t kRoom = 64;
    if (version <= changesFrom_) return;
    if (changes_.size() == kRoom) {
        forgetChanges(version);
        return;
    }
    changes_.push_back({box, version});
}

void Physics::forgetChanges(uint64_t version) {
    changes_.clear();
    changesFrom_ = version;
}

void Physics::keepChangesSince(uint64_t version) {
    if (version <= changesFrom_) return;
    changesFrom_ = version;
    std::erase_if(changes_, [version](const Change& c) { return c.version <= version; });
}

// A version equal to the last one has seen every collider placed: any joining since would
// have moved it on.
bool Physics::changedSince(uint64_t version, const Bounds& region) {
    placeUnplaced();
    if (version < changesFrom_ || version > castVersion_) return true;
    // Widened a little: a region given by its centre and half size may have lost an ulp.
    const Aabb box{region.min() - Vec3(kContactSlop), region.max() + Vec3(kContactSlop)};
    for (const Change& c : changes_)
        if (c.version > version && boxesMeet(c.box, box)) return true;
    return false;
}

bool Physics::castable(int slot, uint32_t layerMask, Triggers triggers) const {
    const Proxy& proxy = proxies_[size_t(slot)];
    // The layer first: most colliders a cast passes by are on layers it does not look at.
    if (proxy.layer > 31 || !((layerMask >> proxy.layer) & 1u)) return false;
    return !proxy.lost && !(triggers == Triggers::Ignore && proxy.trigger);
}

// Nearest hit among the given colliders of a ray already checked to be finite and of unit
// length; the first of equally near ones.
std::optional<RaycastHit> Physics::castAmong(std::span<const int> slots, Vec3 origin, Vec3 unit,
                                             float maxDistance, uint32_t layerMask,
                                             Triggers triggers) {
    Vec3 inverse(0.0f);
    for (int k = 0; k < 3; ++k) inverse[k] = unit[k] == 0.0f ? kInfinity : 1.0f / unit[k];
    RaycastHit best;
    best.distance = maxDistance;
    for (int slot : slots) {
        if (!castable(slot, layerMask, triggers)) continue;
        Proxy& proxy = proxies_[size_t(slot)];
        if (!rayMeetsBox(origin, inverse, proxy.box, best.distance)) continue;
        Vec3 normal;
        float t = physics_detail::raycast(shapeOf(proxy), origin, unit, best.distance, &normal);
        if (t < 0.0f || (best.collider && t >= best.distance)) continue;
        best = {origin + unit * t, normal, t, proxy.collider};
    }
    if (!best.collider) return std::nullopt;
    return best;
}

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                           uint32_t layerMask, Triggers triggers) {
    placeUnplaced();
    float length = glm::length(direction);
    if (!finite(origin) || !finite(direction) || length < 1e-12f || !(maxDistance >= 0.0f))
        return std::nullopt;
    return castAmong(order_, origin, direction / length, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::linecast(Vec3 from, Vec3 to, uint32_t layerMask,
                                            Triggers triggers) {
    Vec3 path = to - from;
    float length = glm::length(path);
    if (!(length >= 1e-12f)) return std::nullopt;
    return raycast(from, path / length, length, layerMask, triggers);
}

namespace {

Aabb aroundPoints(std::span<const Vec3> points) {
    Aabb around{Vec3(kInfinity), Vec3(-kInfinity)};
    for (Vec3 p : points)
        if (finite(p)) around = {glm::min(around.min, p), glm::max(around.max, p)};
    return around;
}

}  // namespace

// Only the colliders whose boxes meet the box around the whole path can be hit by any of its
// segments, so they are picked once; a long path crosses many, so each run of a few segments
// picks its own few from those before its segments are cast. The box around the path is the
// one around the runs' boxes, so each point is looked at once.
std::optional<PathHit> Physics::linecastPath(std::span<const Vec3> points, uint32_t layerMask,
                                             Triggers triggers) {
    constexpr size_t kRun = 8;  // segments that share one pick
    placeUnplaced();
    if (points.size() < 2) return std::nullopt;
    runs_.clear();
    Aabb around{Vec3(kInfinity), Vec3(-kInfinity)};
    for (size_t first = 0; first + 1 < points.size(); first += kRun) {
        size_t last = std::min(first + kRun, points.size() - 1);  // the run's last point
        runs_.push_back(aroundPoints(points.subspan(first, last - first + 1)));
        around = merged(around, runs_.back());
    }
    candidates_.clear();
    for (int slot : order_)
        if (castable(slot, layerMask, triggers) && boxesMeet(proxies_[size_t(slot)].box, around))
            candidates_.push_back(slot);
    for (size_t first = 0, run = 0; first + 1 < points.size(); first += kRun, ++run) {
        size_t last = std::min(first + kRun, points.size() - 1);
        nearRun_.clear();
        for (int slot : candidates_)
            if (boxesMeet(proxies_[size_t(slot)].box, runs_[run])) nearRun_.push_back(slot);
        for (size_t k = first; k < last; ++k) {
            Vec3 from = points[k], path = points[k + 1] - from;
            float length = glm::length(path);
            // A segment with a non-finite end hits nothing, as its own linecast would not.
            if (!(length >= 1e-12f) || !finite(from) || !finite(path)) continue;
            if (auto hit = castAmong(nearRun_, from, path / length, length, layerMask, triggers))
                return PathHit{*hit, int(k)};
        }
    }
    return std::nullopt;
}

}  // namespace engine
