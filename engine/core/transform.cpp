#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

Transform::~Transform() {
    if (logged_ && log_) std::erase(log_->logged_, this);
}

// Translation × rotation × scale, written out: the products of the full matrices would only
// add zeros to these same terms.
Mat4 Transform::localMatrix() const {
    Mat4 m = glm::mat4_cast(localRotation_);
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = Vec4(localPosition_, 1.0f);
    return m;
}

namespace {

// parent × local for matrices whose last row is (0, 0, 0, 1), as every transform's are: the
// terms of the full product that only ever add zeros are left out.
Mat4 affineProduct(const Mat4& a, const Mat4& b) {
    Mat4 r(1.0f);
    for (int j = 0; j < 3; ++j)
        r[j] = Vec4(Vec3(a[0]) * b[j][0] + Vec3(a[1]) * b[j][1] + Vec3(a[2]) * b[j][2], 0.0f);
    r[3] = Vec4(Vec3(a[0]) * b[3][0] + Vec3(a[1]) * b[3][1] + Vec3(a[2]) * b[3][2] + Vec3(a[3]),
                1.0f);
    return r;
}

}  // namespace

uint64_t Transform::worldStamp() const {
    uint64_t stamp = stamp_;
    for (const Transform* up = parent_; up; up = up->parent_) stamp = std::max(stamp, up->stamp_);
    return stamp;
}

// Kept until something on the chain changes: many ask for the same object's place in a frame
// (the projectiles aimed at one animal, its colliders, its trail, the particles it emits),
// few of them move it.
void Transform::refresh() const {
    if (worldAt_ != worldStamp()) refreshChain();
}

// Once the chain has changed, each parent answers with its own world stamp, so the chain is
// walked once however many of its matrices are out of date.
uint64_t Transform::refreshChain() const {
    uint64_t stamp = parent_ ? std::max(stamp_, parent_->refreshChain()) : stamp_;
    if (worldAt_ == stamp) return stamp;
    world_ = parent_ ? affineProduct(parent_->world_, localMatrix()) : localMatrix();
    worldAt_ = stamp;
    return stamp;
}

// Kept apart from the matrix: most chains are refreshed for their colliders' places, and few
// of their limbs are ever asked for their turn.
uint64_t Transform::refreshRotation() const {
    uint64_t stamp = parent_ ? std::max(stamp_, parent_->refreshRotation()) : stamp_;
    if (rotationAt_ == stamp) return stamp;
    worldRotation_ = parent_ ? parent_->worldRotation_ * localRotation_ : localRotation_;
    rotationAt_ = stamp;
    return stamp;
}

Mat4 Transform::localToWorld() const {
    refresh();
    return world_;
}

// A kept matrix answers at once; else the parent's kept one does, without working out this
// one's, which a mover changes again before anything reads it whole. One walk up the chain
// serves both checks, and the parent's matrix is read where it is kept.
Vec3 Transform::parentedPosition() const {
    uint64_t parentStamp = parent_->worldStamp();
    if (worldAt_ == std::max(stamp_, parentStamp)) return Vec3(world_[3]);
    if (parent_->worldAt_ != parentStamp) parent_->refreshChain();
    return Vec3(parent_->world_ * Vec4(localPosition_, 1.0f));
}

void Transform::setParentedPosition(Vec3 position) {
    change(localPosition_, parent_->inverseTransformPoint(position));
}

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (rotationAt_ != worldStamp()) refreshRotation();
    return worldRotation_;
}

void Transform::setParentedRotation(Quat rotation) {
    Quat world = glm::normalize(rotation);
    change(localRotation_, glm::normalize(glm::inverse(parent_->rotation()) * world));
}

Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    Vec3 worldPosition = position();
    Quat worldRotation = rotation();
    Vec3 worldScale = lossyScale();
    bool wasActive = owner_.activeInHierarchy();
    // An object without a parent is one of the scene's roots, found and drawn from there.
    std::vector<GameObject*>& roots = owner_.scene().roots_;
    if (parent_) {
        parent_->detachChild(this);
    } else if (auto root = std::find(roots.rbegin(), roots.rend(), &owner_); root != roots.rend()) {
        roots.erase(std::next(root).base());  // the newest roots are the likeliest to move
    }
    parent_ = parent;
    ++lastReparent_;
    if (watchedBelow_) tallyAncestors(watchedBelow_, log_);
    touch();
    if (parent_) parent_->children_.push_back(this);
    else roots.push_back(&owner_);
    if (keepWorld) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        change(localScale_, worldScale / glm::max(glm::abs(parentScale), Vec3(1e-6f)) *
                                glm::sign(parentScale + Vec3(1e-12f)));
    }
    owner_.hierarchyActivityChanged(wasActive);
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[size_t(index)];
}

Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (current && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->owner_.name() == name) {
                next = c;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

void Transform::detachChild(Transform* child) {
    // A child is listed once: one scan to it and one move of those after it.
    if (auto place = std::find(children_.begin(), children_.end(), child); place != children_.end())
        children_.erase(place);
    ++lastReparent_;
    if (child->watchedBelow_) child->tallyAncestors(-child->watchedBelow_, child->log_);
}

// [SECTION] watching

void Transform::logMove() {
    log_->logged_.push_back(this);
    logged_ = true;
}

void Transform::tallyAncestors(int count, MoveLog* log) {
    for (Transform* up = parent_; up; up = up->parent_) {
        up->watchedBelow_ += count;
        if (up->watchedBelow_) up->log_ = log;
        else if (!up->logged_) up->log_ = nullptr;  // a logged one keeps it to leave the log
    }
}

void Transform::watch(MoveLog& log, int key) {
    if (key_ < 0) {
        ++watchedBelow_;
        log_ = &log;
        tallyAncestors(1, &log);
    }
    key_ = key;
}

void Transform::unwatch() {
    if (key_ < 0) return;
    key_ = -1;
    --watchedBelow_;
    tallyAncestors(-1, log_);
    if (!watchedBelow_ && !logged_) log_ = nullptr;
}

void MoveLog::drop() {
    for (Transform* t : logged_) t->logged_ = false;
    logged_.clear();
}

}  // namespace engine
