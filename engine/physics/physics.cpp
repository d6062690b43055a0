// [SECTION] index
//   slots      colliders and bodies joining and leaving
//   pass       placing every collider, sort and sweep on one axis, the pair tests
//   reports    delivering the enters found, after the detection
//   casts      rays and segments against the colliders
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_internal.h"

namespace engine {

using physics_detail::Aabb;
using physics_detail::Contact;

struct Physics::Proxy {
    Collider* collider = nullptr;  // null: a free slot
    uint32_t generation = 0;       // bumped whenever the slot is taken or freed
    physics_detail::WorldShape shape;
    Aabb box;               // around the shape, and around its path when it sweeps
    Vec3 start{0.0f};       // the shape's centre at the last pass, where this pass's path starts
    Vec3 motion{0.0f};      // of that centre over this pass, for a continuous collider
    Vec3 enabledAt{0.0f};   // the object's origin when the collider joined
    bool passed = false;    // has been through a pass since it joined
    GameObject* body = nullptr;      // object of the nearest enabled Rigidbody
    GameObject* rootBody = nullptr;  // object of the topmost one
    uintptr_t chain = 0;             // the ancestors the bodies were found through
    uint32_t bodyEpoch = 0;          // bodies as they were then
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

Aabb merged(const Aabb& a, const Aabb& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

bool boxesMeet(const Aabb& a, const Aabb& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y &&
           b.min.y <= a.max.y && a.min.z <= b.max.z && b.min.z <= a.max.z;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Slabs: whether the ray passes through the box within maxDistance.
bool rayMeetsBox(Vec3 origin, Vec3 direction, const Aabb& box, float maxDistance) {
    float enter = 0.0f, leave = maxDistance;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(direction[k]) < 1e-12f) {
            if (origin[k] < box.min[k] || origin[k] > box.max[k]) return false;
            continue;
        }
        float t0 = (box.min[k] - origin[k]) / direction[k];
        float t1 = (box.max[k] - origin[k]) / direction[k];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace

Physics::Physics(Scene& scene)
    : System(scene), poses_(std::make_unique<physics_detail::PoseCache>()) {}

// Colliders leave on their own when they go, before the scene drops its systems.
Physics::~Physics() = default;

int Physics::colliderCount() const { return int(order_.size()); }

// [SECTION] slots

void Physics::add(Collider& collider) {
    if (collider.proxy_ >= 0) return;
    int slot;
    if (freeSlots_.empty()) {
        slot = int(proxies_.size());
        proxies_.emplace_back();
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
    order_.push_back(slot);
    unplaced_.push_back(slot);
}

void Physics::remove(Collider& collider) {
    int slot = collider.proxy_;
    collider.proxy_ = -1;
    if (slot < 0 || size_t(slot) >= proxies_.size() || proxies_[size_t(slot)].collider != &collider)
        return;
    std::erase_if(touching_, [slot](uint64_t key) { return keyHolds(key, slot); });
    std::erase(order_, slot);
    std::erase(unplaced_, slot);
    Proxy& proxy = proxies_[size_t(slot)];
    proxy.collider = nullptr;
    ++proxy.generation;
    freeSlots_.push_back(slot);
}

void Physics::addBody(Rigidbody& body) {
    GameObject* object = &body.gameObject();
    bodies_.insert(std::upper_bound(bodies_.begin(), bodies_.end(), object), object);
    ++bodyEpoch_;
}

void Physics::removeBody(Rigidbody& body) {
    auto at = std::lower_bound(bodies_.begin(), bodies_.end(), &body.gameObject());
    if (at == bodies_.end() || *at != &body.gameObject()) return;
    bodies_.erase(at);
    ++bodyEpoch_;
}

void Physics::forget(GameObject& object) {
    for (size_t i = 0; i < object.components().size(); ++i) {
        auto* collider = dynamic_cast<Collider*>(object.components()[i].get());
        if (collider && collider->proxy_ >= 0) remove(*collider);
    }
    auto [first, last] = std::equal_range(bodies_.begin(), bodies_.end(), &object);
    if (first != last) {
        bodies_.erase(first, last);
        ++bodyEpoch_;
    }
}

void Physics::clear() {
    for (Proxy& proxy : proxies_)
        if (proxy.collider) proxy.collider->proxy_ = -1;
    proxies_.clear();
    freeSlots_.clear();
    order_.clear();
    unplaced_.clear();
    bodies_.clear();
    touching_.clear();
    overlapping_.clear();
    reports_.clear();
    ++bodyEpoch_;
}

// [SECTION] pass

void Physics::step(float /*deltaTime*/) {
    poses_->invalidate();
    unplaced_.clear();
    for (int slot : order_) advance(proxies_[size_t(slot)]);
    chooseAxis();
    overlapping_.clear();
    reports_.clear();
    findPairs();
    std::sort(overlapping_.begin(), overlapping_.end());
    touching_.swap(overlapping_);
    std::sort(reports_.begin(), reports_.end(), [](const Report& x, const Report& y) {
        return x.time < y.time || (x.time == y.time && x.order < y.order);
    });
    // Index loop: a callback may add colliders, but reports found later wait for the next pass.
    for (size_t i = 0; i < reports_.size(); ++i) deliver(reports_[i]);
}

// Puts the collider where its object stands now.
Vec3 Physics::place(Proxy& proxy) {
    physics_detail::Affine pose = poses_->of(proxy.collider->transform());
    proxy.shape = physics_detail::shapeOf(*proxy.collider, pose);
    Aabb box = physics_detail::boundsOf(proxy.shape);
    proxy.box = {box.min - Vec3(kContactSlop), box.max + Vec3(kContactSlop)};
    return pose.t;
}

void Physics::placeUnplaced() {
    if (unplaced_.empty()) return;
    poses_->invalidate();
    for (int slot : unplaced_) place(proxies_[size_t(slot)]);
    unplaced_.clear();
}

// Places the collider for a pass, with its path since the last pass if it sweeps.
void Physics::advance(Proxy& proxy) {
    Vec3 origin = place(proxy);
    if (!proxy.passed) proxy.start = proxy.shape.center + (proxy.enabledAt - origin);
    proxy.passed = true;
    proxy.motion = proxy.collider->continuous ? proxy.shape.center - proxy.start : Vec3(0.0f);
    if (proxy.motion != Vec3(0.0f)) {
        Aabb from = physics_detail::boundsOf(physics_detail::moved(proxy.shape, -proxy.motion));
        proxy.box = merged(proxy.box, {from.min - Vec3(kContactSlop), from.max + Vec3(kContactSlop)});
    }
    proxy.start = proxy.shape.center;
    findBody(proxy);
}

// The bodies found last time hold while the chain of ancestors and the set of bodies do.
void Physics::findBody(Proxy& proxy) {
    uintptr_t chain = 0;
    for (const Transform* t = &proxy.collider->transform(); t; t = t->parent())
        chain = chain * 1000003u ^ reinterpret_cast<uintptr_t>(t);
    if (chain == proxy.chain && proxy.bodyEpoch == bodyEpoch_) return;
    proxy.chain = chain;
    proxy.bodyEpoch = bodyEpoch_;
    proxy.body = proxy.rootBody = nullptr;
    for (const Transform* t = &proxy.collider->transform(); t; t = t->parent()) {
        GameObject* object = &t->gameObject();
        if (!std::binary_search(bodies_.begin(), bodies_.end(), object)) continue;
        if (!proxy.body) proxy.body = object;
        proxy.rootBody = object;
    }
}

// Sweeps along the axis where the colliders spread most; it changes only for a clear gain,
// and the order kept from the last pass is nearly sorted, so insertion sort is quick.
void Physics::chooseAxis() {
    if (order_.empty()) return;
    Vec3 sum(0.0f), sum2(0.0f);
    for (int slot : order_) {
        const Aabb& box = proxies_[size_t(slot)].box;
        Vec3 center = (box.min + box.max) * 0.5f;
        sum += center;
        sum2 += center * center;
    }
    Vec3 spread = sum2 / float(order_.size()) - (sum / float(order_.size())) * (sum / float(order_.size()));
    int widest = spread.x >= spread.y ? (spread.x >= spread.z ? 0 : 2) : (spread.y >= spread.z ? 1 : 2);
    auto low = [this](int slot) { return proxies_[size_t(slot)].box.min[axis_]; };
    if (widest != axis_ && spread[widest] > 1.5f * spread[axis_]) {
        axis_ = widest;
        std::sort(order_.begin(), order_.end(), [&](int x, int y) { return low(x) < low(y); });
        return;
    }
    for (size_t i = 1; i < order_.size(); ++i) {
        int slot = order_[i];
        float value = low(slot);
        size_t j = i;
        for (; j > 0 && low(order_[j - 1]) > value; --j) order_[j] = order_[j - 1];
        order_[j] = slot;
    }
}

void Physics::findPairs() {
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const Proxy& p = proxies_[size_t(order_[i])];
        float reach = p.box.max[axis_];
        for (size_t j = i + 1; j < count; ++j) {
            const Proxy& q = proxies_[size_t(order_[j])];
            if (q.box.min[axis_] > reach) break;
            if (!p.body && !q.body) continue;                      // scenery with scenery
            if (p.rootBody && p.rootBody == q.rootBody) continue;  // one body
            if (!boxesMeet(p.box, q.box)) continue;
            testPair(order_[i], order_[j]);
        }
    }
}

void Physics::testPair(int first, int second) {
    const Proxy* p = &proxies_[size_t(first)];
    const Proxy* q = &proxies_[size_t(second)];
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
    // The other side is taken where it stands now; only the motion between the two counts.
    float time = physics_detail::sweep(p->shape, p->motion - q->motion, q->shape,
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

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                           uint32_t layerMask, Triggers triggers) {
    placeUnplaced();
    float length = glm::length(direction);
    if (!finite(origin) || !finite(direction) || length < 1e-12f || !(maxDistance >= 0.0f))
        return std::nullopt;
    Vec3 unit = direction / length;
    RaycastHit best;
    best.distance = maxDistance;
    for (int slot : order_) {
        const Proxy& proxy = proxies_[size_t(slot)];
        const Collider& collider = *proxy.collider;
        if (triggers == Triggers::Ignore && collider.isTrigger) continue;
        int layer = collider.gameObject().layer();
        if (layer < 0 || layer > 31 || !((layerMask >> layer) & 1u)) continue;
        if (!rayMeetsBox(origin, unit, proxy.box, best.distance)) continue;
        Vec3 normal;
        float t = physics_detail::raycast(proxy.shape, origin, unit, best.distance, &normal);
        if (t < 0.0f || (best.collider && t >= best.distance)) continue;
        best = {origin + unit * t, normal, t, proxy.collider};
    }
    if (!best.collider) return std::nullopt;
    return best;
}

std::optional<RaycastHit> Physics::linecast(Vec3 from, Vec3 to, uint32_t layerMask,
                                            Triggers triggers) {
    Vec3 path = to - from;
    float length = glm::length(path);
    if (!(length >= 1e-12f)) return std::nullopt;
    return raycast(from, path / length, length, layerMask, triggers);
}

}  // namespace engine
