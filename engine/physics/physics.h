#pragma once
// The whole physics API: colliders, the rigidbody marker, contact reports, ray and line casts
// and the gravity vector. Nothing here moves anything: the game moves every object itself, and
// the Physics system only finds what touches and tells the components.
//
// Which pairs report. A collider belongs to the nearest enabled Rigidbody on its object or an
// ancestor (none: it is static scenery). Two colliders can report only when
//   - both are enabled and their objects active,
//   - at least one of them belongs to a Rigidbody (static scenery never touches scenery), and
//   - they do not share their topmost Rigidbody: the colliders of one body, and those of the
//     bodies nested under it (an animal's parts under the animal), never touch each other,
//   - their objects' layers may touch (Physics::setLayerCollision; all may at first).
// A trigger pair (either collider is a trigger) reports onTriggerEnter(other) to both sides;
// a solid pair reports onCollisionEnter(collision) to both sides. Each reports once, at the
// first pass in which the two overlap after a pass in which they did not; touching counts
// (within kContactSlop). A collider that is disabled, deactivated, retired or destroyed
// forgets its pairs, so it reports again once it is back and still overlapping.
//
// Who hears. On each side, the enabled components of the collider's object, then those of the
// object of the Rigidbody it belongs to when that is an ancestor. A continuous collider that
// moved since the last pass hears first, else the side with a body. Every call is made only
// while both colliders are still enabled and active, so a callback may disable, deactivate,
// despawn or destroy either side, or add colliders, and the pass stays sound.
//
// Continuous colliders (fast small movers, such as projectiles) are tested along the straight
// path their shape's centre took since the last pass (or since they were enabled), so they
// never pass through a thin part between two passes. A pass delivers its reports in the order
// the movers met them along those paths; pairs that simply overlap come first.
//
// Casts see every collider as it stood at the last pass (place, shape, layer, trigger), or,
// for one enabled since, as it stood at the first cast after that. A ray that starts inside
// a collider does not hit it.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/core/transform.h"

namespace engine {

class GameObject;
class Rigidbody;
class Scene;
namespace physics_detail {
struct Aabb;
struct WorldShape;
}

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;  // layer masks: bit n is layer n (0..31)
inline constexpr float kContactSlop = 1e-4f;         // metres: closer than this is touching

// World-space axis-aligned box.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};                            // half the size on each axis
    Vec3 size() const { return extents * 2.0f; }   // full edge lengths
    Vec3 min() const { return center - extents; }  // lowest corner
    Vec3 max() const { return center + extents; }  // highest corner
};

// A shape on its object, in the object's local space (moved, turned and scaled with it). The
// object's tag and layer are the collider's.
class Collider : public Component {
public:
    enum class Shape : uint8_t { Box, Sphere, Capsule };

    bool isTrigger = false;   // reports onTriggerEnter instead of onCollisionEnter
    bool continuous = false;  // swept along its path between passes (fast small movers)

    // Which of the three shapes it is.
    Shape shape() const { return shape_; }
    // World-space box around the shape as the object stands now.
    Bounds bounds() const;
    // The nearest enabled Rigidbody on the object or an ancestor, or nullptr (static).
    Rigidbody* attachedRigidbody() const;

    // Joins the scene's contacts and casts.
    void onEnable() override;
    // Leaves them and forgets its pairs.
    void onDisable() override;
    ~Collider() override;

protected:
    explicit Collider(Shape shape) : shape_(shape) {}

private:
    friend class Physics;
    Shape shape_ = Shape::Box;
    int proxy_ = -1;  // slot in the Physics system while it takes part, else -1
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    Vec3 center{0.0f};  // local
    Vec3 size{1.0f};    // local, full edge lengths
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    Vec3 center{0.0f};    // local
    float radius = 0.5f;  // local; scaled by the object's largest scale
};

// A cylinder with half-spheres on its ends, along one of the object's local axes.
class CapsuleCollider : public Collider {
public:
    enum class Axis : uint8_t { X, Y, Z };
    CapsuleCollider() : Collider(Shape::Capsule) {}
    Vec3 center{0.0f};    // local
    float radius = 0.5f;  // local; scaled by the larger scale across the axis
    float height = 2.0f;  // local, end to end including the caps; scaled along the axis
    Axis axis = Axis::Y;
};

// Marks an object as a body: its colliders and those of its descendants (up to a nested body)
// move together and report contacts (see the rules at the top). Kinematic: nothing moves it.
class Rigidbody : public Component {
public:
    // Makes its object a body for the colliders on and under it.
    void onEnable() override;
    // Leaves them static (or to a body further up).
    void onDisable() override;
};

// What onCollisionEnter tells each side of a solid pair.
struct Collision {
    Collider* collider = nullptr;  // the other side's collider
    Vec3 point{0.0f};              // where the two touch, world space
    Vec3 normal{0.0f};             // unit, from the other side toward this one
};

// The nearest hit of a cast.
struct RaycastHit {
    Vec3 point{0.0f};              // world space
    Vec3 normal{0.0f};             // unit surface normal at the point
    float distance = 0.0f;         // from the cast's origin, metres
    Collider* collider = nullptr;  // the collider hit
};

// The first hit along a path of segments.
struct PathHit {
    RaycastHit hit;    // on that segment, its distance measured from the segment's start
    int segment = 0;  // index of the segment: from points[segment] to points[segment + 1]
};

// Whether casts stop at trigger colliders. Aim rays pass through trigger volumes by default.
enum class Triggers : uint8_t { Ignore, Hit };

// The scene's physics: finds new contacts every fixed step and answers casts.
class Physics : public System {
public:
    explicit Physics(Scene& scene);
    ~Physics() override;

    Vec3 gravity{0.0f, -9.81f, 0.0f};  // metres per second squared; read by the game

    // Nearest hit along the ray within maxDistance (metres; infinity for no limit) among the
    // colliders on layers in layerMask. No hit for a zero direction or a non-finite input.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                      uint32_t layerMask = kAllLayers,
                                      Triggers triggers = Triggers::Ignore);
    // Nearest hit on the segment from `from` to `to`.
    std::optional<RaycastHit> linecast(Vec3 from, Vec3 to, uint32_t layerMask = kAllLayers,
                                       Triggers triggers = Triggers::Ignore);
    // The segments through `points` cast in turn, stopping at the first that hits: what a
    // linecast on each would give, for the price of one look at every collider.
    std::optional<PathHit> linecastPath(std::span<const Vec3> points,
                                        uint32_t layerMask = kAllLayers,
                                        Triggers triggers = Triggers::Ignore);

    // Whether colliders on layers a and b (0..31) may touch; every pair may until told. Casts
    // go by their own layer masks. The setting outlives clear, as gravity does.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // Changes whenever what the casts see may have changed (a pass that found anything moved,
    // a collider joining or leaving), so a caller may keep a cast's answer while it holds.
    uint64_t castVersion() const { return castVersion_; }
    // Whether what casts see inside `region` may have changed since castVersion() was
    // `version`: a collider whose box meets it moved, joined, left or changed its numbers.
    // Changes are kept over the last two passes; an older version has always changed.
    bool changedWithin(uint64_t version, const Bounds& region) {
        return version != castVersion_ && changedSince(version, region);
    }

    // Colliders taking part now (enabled, on active objects).
    int colliderCount() const;
    // Pairs that overlapped at the last pass and reported (or would have) their enter.
    int touchingPairCount() const { return int(touching_.size()); }

    Phase phase() const override { return Phase::Contacts; }
    // One pass: detection, then the enter reports.
    void step(float deltaTime) override;
    // Drops the object's colliders and their pairs.
    void forget(GameObject& object) override;
    // Drops every collider, body and pair.
    void clear() override;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Proxy;
    struct Hot;
    struct Group;
    struct Report;

    // The components join and leave as they are enabled and disabled.
    void add(Collider& collider);
    void remove(Collider& collider);
    int orderIndexOf(int slot) const;
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void reserveLists();

    bool place(Proxy& proxy);
    const physics_detail::WorldShape& shapeOf(Proxy& proxy);
    void placeUnplaced();
    void unchain(Transform& transform, int slot);
    void markDirty(int slot);
    void collectDirty();
    bool restated(const Proxy& proxy) const;
    bool advance(Proxy& proxy);
    bool advanceDirty(uint64_t version, bool& kept);
    void findBody(Proxy& proxy);
    bool chooseAxis();
    void sortAndGroup(bool kept, bool axisChanged);
    Hot hotOf(int slot) const;
    bool sortHot(bool axisChanged);
    void group();
    void regroupDirty();
    void addToGroup(Group& group, const Hot& collider) const;
    // The layers that a collider on `layer` (above 31: none) may touch.
    uint32_t touchesOf(uint32_t layer) const {
        return layer < 32 ? layerTouches_[layer] : kAllLayers;
    }
    void findPairs();
    void meetGroups(const Group& p, const Group& q);
    void testPair(int first, int second);
    void deliver(const Report& report);
    template <class Hook>
    void tell(const Report& report, Collider& self, GameObject* body, Hook hook);
    bool alive(int slot, uint32_t generation) const;
    bool castable(int slot, uint32_t layerMask, Triggers triggers) const;
    bool changedSince(uint64_t version, const Bounds& region);
    void noteChange(const physics_detail::Aabb& box, uint64_t version);
    void forgetChanges(uint64_t version);
    void keepChangesSince(uint64_t version);
    std::optional<RaycastHit> castAmong(std::span<const int> slots, Vec3 origin, Vec3 unit,
                                        float maxDistance, uint32_t layerMask, Triggers triggers);

    std::vector<Proxy> proxies_;  // slots; a free slot has no collider
    std::vector<int> freeSlots_;
    std::vector<int> order_;             // live slots sorted on the sweep axis
    std::vector<int> unplaced_;          // joined since the last pass, not placed yet
    std::vector<int> joined_;            // joined since the last pass
    std::vector<int> swept_;             // swept along a path at the last pass
    std::vector<int> dirty_;             // to be placed again at this pass
    MoveLog moves_;                      // the colliders' transforms that moved
    std::vector<Hot> hot_;               // what this pass's sweep reads, in axis order
    std::vector<Group> groups_;          // this pass's, in axis order
    std::vector<int> groupOf_;           // group of each of hot_
    std::vector<int> groupOfBody_;       // group of each of bodies_, or -1
    std::vector<int> members_;           // indices into hot_, grouped
    std::vector<int> bodyGroups_;        // the groups of bodies, in axis order
    std::vector<GameObject*> bodies_;    // objects with an enabled Rigidbody, sorted
    std::vector<uint64_t> touching_;     // pairs overlapping at the last pass, sorted
    std::vector<uint64_t> overlapping_;  // pairs found by this pass
    std::vector<Report> reports_;        // this pass's enters, delivered after detection
    std::vector<int> candidates_;        // a path cast's colliders near its path
    std::vector<int> nearRun_;           // those near a run of its segments
    std::vector<physics_detail::Aabb> runs_;  // the boxes around a path cast's runs
    struct Change;
    std::vector<Change> changes_;        // boxes changed at versions after changesFrom_
    uint64_t changesFrom_ = 1;    // changedWithin answers for versions from here on
    uint64_t lastPassFrom_ = 1;   // castVersion_ just before the last moving pass
    // Row a: the layers that layer a touches.
    std::array<uint32_t, 32> layerTouches_ = [] {
        std::array<uint32_t, 32> rows;
        rows.fill(kAllLayers);
        return rows;
    }();
    uint32_t bodyEpoch_ = 1;  // bumped whenever a body comes or goes
    uint32_t passBodyEpoch_ = 0;  // the bodies as the last pass found them
    uint32_t pass_ = 0;           // passes so far
    // Since the last pass a collider joined or left, a body came or went, or the layers'
    // rules changed: the pass cannot stand on the last one's pairs.
    bool changed_ = true;
    bool sweptLastPass_ = false;  // the last pass swept a collider along its path
    bool hotKept_ = false;        // hot_ and the groups stand for order_ as the last pass left it
    uint64_t castVersion_ = 1;
    int axis_ = 2;            // sweep axis (0 x, 1 y, 2 z)
};

}  // namespace engine
