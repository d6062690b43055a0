#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;
class Transform;

// The watched transforms that may stand elsewhere in the world since the watcher last took
// them: a transform written, or moved to another parent, logs itself once while a watched
// one is on or under it, so a watcher looks only at what moved, never at what stood still.
class MoveLog {
public:
    MoveLog() = default;
    MoveLog(const MoveLog&) = delete;
    MoveLog& operator=(const MoveLog&) = delete;
    ~MoveLog() { drop(); }

    // visit(transform, key) once for every watched transform on or under one logged since the
    // last take, then an empty log. A visit must not write transforms.
    template <class Visit>
    void take(Visit&& visit);
    // Forgets what was logged.
    void drop();

private:
    friend class Transform;
    template <class Visit>
    static void walk(Transform& from, Visit& visit);
    std::vector<Transform*> logged_;
};

// Place of an object in its parent's space, and its place in the hierarchy.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject& gameObject() const { return owner_; }

    // Local values, relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 position) { change(localPosition_, position); }
    Quat localRotation() const { return localRotation_; }
    // A rotation already of unit length (a product of unit ones, as poses are) is kept as
    // given; others are normalized.
    void setLocalRotation(Quat rotation) { change(localRotation_, unit(rotation)); }
    Vec3 localEulerAngles() const { return toEuler(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) { change(localRotation_, fromEuler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale) { change(localScale_, scale); }

    // World values.
    // Inline for an object with no parent (most that move), whose local pose is its world pose.
    Vec3 position() const { return parent_ ? parentedPosition() : localPosition_; }
    void setPosition(Vec3 position) {
        if (parent_) setParentedPosition(position);
        else change(localPosition_, position);
    }
    Quat rotation() const;
    void setRotation(Quat rotation) {
        if (parent_) setParentedRotation(rotation);
        else change(localRotation_, glm::normalize(rotation));
    }
    Vec3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(fromEuler(degrees)); }
    Vec3 lossyScale() const;
    Mat4 localToWorld() const;
    // The same matrix, kept, with the world stamp it answers to: one walk up the chain for a
    // caller that needs both.
    const Mat4& localToWorld(uint64_t& stamp) const {
        stamp = refreshChain();
        return world_;
    }
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 transformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }
    Vec3 inverseTransformPoint(Vec3 world) const {
        return Vec3(worldToLocal() * Vec4(world, 1.0f));
    }

    // Axes of the object in world space.
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    // Turns the forward axis toward `target` (world point).
    void lookAt(Vec3 target, Vec3 up = kUp) { setRotation(lookRotation(target - position(), up)); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Moves under `parent` (nullptr: the scene root). With keepWorld the world pose stays.
    void setParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    // Room for `count` children, so taking them in later makes no allocation.
    void reserveChildren(size_t count) { children_.reserve(count); }
    Transform* child(int index) const;
    // Descendant at a path of exact child names ("a/b/c"), or nullptr.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& other) const;

    // Grows whenever the world pose may have changed: this object's or an ancestor's local
    // pose, or the chain of parents. Equal values mean an unchanged world pose.
    uint64_t worldStamp() const;
    // Grows whenever any transform anywhere moves to another parent (or leaves one): while
    // it holds, every chain of parents is as it was.
    static uint64_t hierarchyStamp() { return lastReparent_; }

    // Watching: while watched, this transform reports to `log` whenever its world pose may
    // have changed, with the watcher's own key; the watcher updates the key by watching
    // again. A transform is watched by one log at a time.
    void watch(MoveLog& log, int key);
    void unwatch();
    bool watched() const { return key_ >= 0; }
    int watchKey() const { return key_; }

private:
    friend class MoveLog;
    friend class Scene;
    void detachChild(Transform* child);
    Vec3 parentedPosition() const;
    void setParentedPosition(Vec3 position);
    void setParentedRotation(Quat rotation);
    Mat4 localMatrix() const;
    // Works out the world matrix again if the chain changed since.
    void refresh() const;
    uint64_t refreshChain() const;     // the world stamp
    uint64_t refreshRotation() const;  // likewise, for the world rotation alone
    static Quat unit(Quat q) {
        float lengthSquared = glm::dot(q, q);
        return std::abs(lengthSquared - 1.0f) <= 1e-6f ? q : glm::normalize(q);
    }
    // Writes a local value; only a different one (bit for bit) counts as a change.
    template <class T>
    void change(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        touch();
    }
    void touch() {
        stamp_ = ++lastStamp_;
        if (watchedBelow_ && !logged_) logMove();
    }
    void logMove();
    // Adds `count` watched transforms to every ancestor's tally, under `log`.
    void tallyAncestors(int count, MoveLog* log);

    static inline uint64_t lastStamp_ = 0;  // of every transform: later changes stamp higher
    static inline uint64_t lastReparent_ = 0;

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    uint64_t stamp_ = ++lastStamp_;  // of the last change of the local pose or the parent
    // The world matrix as it was at worldStamp() == worldAt_, and the world rotation at
    // rotationAt_ (0: never worked out).
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable uint64_t worldAt_ = 0;
    mutable uint64_t rotationAt_ = 0;
    // Watching: the log of this subtree's watched transforms and how many there are (this one
    // included), the watcher's key (-1: not watched), whether it is in the log now.
    MoveLog* log_ = nullptr;
    int watchedBelow_ = 0;
    int key_ = -1;
    bool logged_ = false;
};

// A logged one below is walked from itself, so nothing is visited twice.
template <class Visit>
void MoveLog::walk(Transform& from, Visit& visit) {
    if (from.key_ >= 0) visit(from, from.key_);
    for (Transform* child : from.children_)
        if (child->watchedBelow_ && !child->logged_) walk(*child, visit);
}

// Most logged transforms are watched ones with nothing watched below (a posed limb's part).
template <class Visit>
void MoveLog::take(Visit&& visit) {
    for (Transform* moved : logged_) {
        if (moved->watchedBelow_ == 1 && moved->key_ >= 0) visit(*moved, moved->key_);
        else if (moved->watchedBelow_) walk(*moved, visit);
    }
    drop();
}

}  // namespace engine
