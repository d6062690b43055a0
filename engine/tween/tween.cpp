/*
 * Runs a scene's tweens: each one sits in a numbered slot, is set up through a handle and is moved
 * along by step. The factory methods only store the request; the first step after the delay calls
 * capture, which fixes start values, end values and duration. From there advance adds up time,
 * progress turns it into an eased fraction and apply writes the value. Callbacks can add, kill or
 * restart tweens in the middle of a walk, so released slots are recycled only once busy_ is back
 * at zero.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_internal.h"

namespace engine {
namespace {
// Frame deltas are floats: fifty 0.02 s frames sum to a hair under one second.
constexpr double kTimeSlack = 1e-6;

// Degrees of the shortest turn from a to b. q and -q are the same rotation, hence the abs; the min
// keeps rounding from pushing the dot product past 1, where acos gives NaN. A dot of 0.7071 gives
// acos 45 degrees, doubled to 90.
float angleBetween(Quat a, Quat b) {
    float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

Quat rotationOf(const Tween& t) {
    return t.kind == TweenKind::LocalRotation ? t.target->localRotation() : t.target->rotation();
}

// Reads the start values and works out the end values and, for speed, the duration.
void capture(Tween& t) {
    // Stays set for as long as the tween lives, so a restart plays from the values read here
    // instead of reading the target again.
    t.started = true;
    Transform* target = t.target;
    float distance = 0.0f;
    switch (t.kind) {
        case TweenKind::Position:
        case TweenKind::LocalPosition:
        case TweenKind::Scale:
            t.fromVector = t.kind == TweenKind::Position        ? target->position()
                           : t.kind == TweenKind::LocalPosition ? target->localPosition()
                                                                : target->localScale();
            t.toVector = t.relative ? t.fromVector + t.endVector : t.endVector;
            distance = glm::distance(t.fromVector, t.toVector);
            break;
        case TweenKind::LocalY:
        case TweenKind::Value:
            t.fromFloat = t.kind == TweenKind::LocalY ? target->localPosition().y : t.getter();
            t.toFloat = t.relative ? t.fromFloat + t.endFloat : t.endFloat;
            distance = std::abs(t.toFloat - t.fromFloat);
            break;
        case TweenKind::BlendMove:
            t.blendApplied = Vec3(0.0f);
            distance = glm::length(t.endVector);
            break;
        case TweenKind::Rotation:
        case TweenKind::LocalRotation:
        case TweenKind::Pose:
            t.fromRotation = rotationOf(t);
            t.toRotation =
                t.relative ? fromEuler(t.endEuler) * t.fromRotation : fromEuler(t.endEuler);
            // A relative turn counts its full Euler length: 360 degrees at speed 90 takes 4
            // seconds, where the angle between the two equal end rotations would give 0.
            distance =
                t.relative ? glm::length(t.endEuler) : angleBetween(t.fromRotation, t.toRotation);
            if (t.kind == TweenKind::Pose) {
                t.fromVector = target->position();
                t.toVector = t.relative ? t.fromVector + t.endVector : t.endVector;
                distance = glm::distance(t.fromVector, t.toVector);
            }
            break;
        case TweenKind::LookAt: {
            t.fromRotation = target->rotation();
            Vec3 point = t.relative ? target->position() + t.endVector : t.endVector;
            t.toRotation = lookRotation(point - target->position());
            distance = angleBetween(t.fromRotation, t.toRotation);
            break;
        }
        case TweenKind::Path:
            // Relative waypoints are each offset from the start position, not from the waypoint
            // before: from x = 5, waypoints 1 and 2 become 6 and 7.
            t.path.build(target->position(), t.waypoints,
                         t.relative ? target->position() : Vec3(0.0f));
            distance = t.path.length();
            break;
    }
    // 10 units at speed 5 last 2 seconds. A speed of zero or less gives duration 0, which progress
    // treats as already at the end.
    t.duration = t.speedBased ? (t.durationOrSpeed > 0.0f ? distance / t.durationOrSpeed : 0.0f)
                              : std::max(0.0f, t.durationOrSpeed);
    // With no duration, the loop in advance would take nothing off elapsed, and lastLoop never
    // holds for endless loops, so that loop would not exit.
    if (t.duration <= 0.0f && t.loops < 0) {
        logWarning("TWEEN", "a tween of no duration cannot loop forever; it ends at once");
        t.loops = 1;
    }
}

// Slerp lands a hair off its end; the end itself must be exact.
Quat slerpTo(const Tween& t, float e) {
    return e == 1.0f ? t.toRotation : glm::slerp(t.fromRotation, t.toRotation, e);
}

// Relative turns take a share of the Euler angles, so a turn by 360 degrees goes all the
// way round instead of nowhere.
Quat turned(const Tween& t, float e) {
    if (t.relative) return fromEuler(t.endEuler * e) * t.fromRotation;
    return slerpTo(t, e);
}

// Puts the target where eased progress `e` says.
void apply(Tween& t, float e) {
    Transform* target = t.target;
    switch (t.kind) {
        case TweenKind::Position:
            target->setPosition(glm::mix(t.fromVector, t.toVector, e));
            break;
        case TweenKind::LocalPosition:
            target->setLocalPosition(glm::mix(t.fromVector, t.toVector, e));
            break;
        case TweenKind::Scale:
            target->setLocalScale(glm::mix(t.fromVector, t.toVector, e));
            break;
        case TweenKind::LocalY: {
            // Reads the position afresh each step, so changes others make to x and z are kept.
            Vec3 p = target->localPosition();
            p.y = glm::mix(t.fromFloat, t.toFloat, e);
            target->setLocalPosition(p);
            break;
        }
        case TweenKind::Value:
            t.setter(glm::mix(t.fromFloat, t.toFloat, e));
            break;
        case TweenKind::BlendMove: {
            // Only the change since the last step, so other moves on the target add up.
            Vec3 offset = t.endVector * e;
            // With endVector x = 10, going from e = 0.3 to 0.5 translates by 5 - 3 = 2. A restart
            // applies e = 0 and so takes back just this tween's share.
            target->translate(offset - t.blendApplied);
            t.blendApplied = offset;
            break;
        }
        case TweenKind::Rotation:
            target->setRotation(turned(t, e));
            break;
        case TweenKind::LocalRotation:
            target->setLocalRotation(turned(t, e));
            break;
        case TweenKind::LookAt:
            target->setRotation(slerpTo(t, e));
            break;
        case TweenKind::Pose:
            target->setPosition(glm::mix(t.fromVector, t.toVector, e));
            target->setRotation(turned(t, e));
            break;
        case TweenKind::Path: {
            target->setPosition(t.path.at(e));
            Vec3 heading = t.path.direction(e);
            if (t.orientToPath && glm::length(heading) > 1e-5f)
                target->setRotation(lookRotation(heading));
            break;
        }
    }
}

// Maps elapsed time to eased progress. On odd Yoyo loops time is mirrored before easing, so the
// curve is retraced exactly: a quarter into such a loop evaluates the ease at 0.75.
float progress(const Tween& t) {
    float u = t.duration > 0.0f ? float(t.elapsed / double(t.duration)) : 1.0f;
    bool backward = t.loopType == LoopType::Yoyo && t.loop % 2 == 1;
    return evaluateEase(t.ease, backward ? 1.0f - u : u);
}

bool lastLoop(const Tween& t) {
    return t.loops >= 0 && t.loop + 1 >= std::max(1, t.loops);
}
}  // namespace

// ---- TweenHandle -------------------------------------------------------------------------

Tween* TweenHandle::get() const {
    return owner_ ? owner_->find(slot_, id_) : nullptr;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
    if (Tween* t = get(); t && !t->started) {
        t->delay = std::max(0.0f, seconds);
        t->delayLeft = t->delay;
    }
    return *this;
}
TweenHandle& TweenHandle::setEase(Ease ease) {
    if (Tween* t = get()) t->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::setLoops(int count, LoopType type) {
    if (Tween* t = get()) {
        t->loops = count == 0 ? 1 : count;
        t->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::setRelative(bool relative) {
    // Frozen at the start: capture picks the end values by this flag and turned reads it every
    // step, so a change in between would mix the two modes.
    if (Tween* t = get(); t && !t->started) t->relative = relative;
    return *this;
}
TweenHandle& TweenHandle::setSpeedBased(bool speedBased) {
    if (Tween* t = get(); t && !t->started) t->speedBased = speedBased;
    return *this;
}
TweenHandle& TweenHandle::setUnscaledTime(bool unscaled) {
    if (Tween* t = get()) t->unscaled = unscaled;
    return *this;
}
TweenHandle& TweenHandle::setAutoKill(bool autoKill) {
    if (Tween* t = get()) t->autoKill = autoKill;
    return *this;
}
TweenHandle& TweenHandle::setOrientToPath(bool orient) {
    if (Tween* t = get()) t->orientToPath = orient;
    return *this;
}
TweenHandle& TweenHandle::onComplete(std::function<void()> call) {
    if (Tween* t = get()) t->completed = std::move(call);
    return *this;
}
TweenHandle& TweenHandle::onUpdate(std::function<void()> call) {
    if (Tween* t = get()) t->updated = std::move(call);
    return *this;
}

void TweenHandle::kill(bool complete) {
    if (Tween* t = get()) {
        // finish releases the tween itself when autoKill is on; the second lookup then finds
        // nothing. With autoKill off, or if onComplete restarted it, it is released here.
        if (complete) owner_->finish(*t, true);
        if (Tween* still = get()) owner_->release(*still);  // onComplete may have killed it
    }
}
void TweenHandle::pause() {
    if (Tween* t = get()) t->playing = false;
}
void TweenHandle::play() {
    if (Tween* t = get()) t->playing = true;
}
void TweenHandle::restart() {
    if (Tween* t = get()) owner_->restart(*t, true);
}
void TweenHandle::rewind() {
    if (Tween* t = get()) owner_->restart(*t, false);
}
bool TweenHandle::isActive() const {
    return get() != nullptr;
}
bool TweenHandle::isPlaying() const {
    Tween* t = get();
    // Also true while the delay runs and while the target's object is inactive, when step leaves
    // the tween alone.
    return t && t->playing && !t->complete;
}

// ---- Tweens ------------------------------------------------------------------------------

Tweens::Tweens(Scene& scene) : System(scene) {}
// Defined here, where Tween is a complete type: tween.h only declares it, and destroying the
// unique_ptrs in slots_ needs the full definition.
Tweens::~Tweens() = default;

TweenHandle Tweens::add(TweenKind kind, Transform* target, float duration) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = uint32_t(slots_.size());
        slots_.push_back(std::make_unique<Tween>());
    }
    Tween& t = *slots_[slot];
    t.slot = slot;
    t.id = nextId_++;
    t.alive = true;
    if (slot / 64 >= live_.size()) live_.resize(slot / 64 + 1, 0);
    live_[slot / 64] |= uint64_t(1) << (slot % 64);
    t.kind = kind;
    t.target = target;
    t.durationOrSpeed = duration;
    return TweenHandle(this, slot, t.id);
}

TweenHandle Tweens::move(Transform& target, Vec3 position, float duration) {
    TweenHandle h = add(TweenKind::Position, &target, duration);
    h.get()->endVector = position;
    return h;
}

TweenHandle Tweens::localMove(Transform& target, Vec3 position, float duration) {
    TweenHandle h = add(TweenKind::LocalPosition, &target, duration);
    h.get()->endVector = position;
    return h;
}

TweenHandle Tweens::moveBy(Transform& target, Vec3 offset, float duration) {
    return move(target, offset, duration).setRelative();
}

TweenHandle Tweens::localMoveY(Transform& target, float y, float duration) {
    TweenHandle h = add(TweenKind::LocalY, &target, duration);
    h.get()->endFloat = y;
    return h;
}

TweenHandle Tweens::blendableMoveBy(Transform& target, Vec3 offset, float duration) {
    TweenHandle h = add(TweenKind::BlendMove, &target, duration);
    h.get()->endVector = offset;
    return h;
}

TweenHandle Tweens::rotate(Transform& target, Vec3 euler, float duration) {
    TweenHandle h = add(TweenKind::Rotation, &target, duration);
    h.get()->endEuler = euler;
    return h;
}

TweenHandle Tweens::localRotate(Transform& target, Vec3 euler, float duration) {
    TweenHandle h = add(TweenKind::LocalRotation, &target, duration);
    h.get()->endEuler = euler;
    return h;
}

TweenHandle Tweens::lookAt(Transform& target, Vec3 point, float duration) {
    TweenHandle h = add(TweenKind::LookAt, &target, duration);
    h.get()->endVector = point;
    return h;
}

TweenHandle Tweens::scale(Transform& target, Vec3 scale, float duration) {
    TweenHandle h = add(TweenKind::Scale, &target, duration);
    h.get()->endVector = scale;
    return h;
}

TweenHandle Tweens::pose(Transform& target, Vec3 position, Vec3 euler, float duration) {
    TweenHandle h = add(TweenKind::Pose, &target, duration);
    h.get()->endVector = position;
    h.get()->endEuler = euler;
    return h;
}

TweenHandle Tweens::path(Transform& target, const std::vector<Vec3>& waypoints, float duration,
                         PathType type) {
    TweenHandle h = add(TweenKind::Path, &target, duration);
    Tween& t = *h.get();
    // Copies into the slot's old buffer, so the caller's list may change afterwards. The start
    // position is not among them; build puts it first.
    t.waypoints.assign(waypoints.begin(), waypoints.end());
    // Has to be set each time, as a reused slot keeps the path object of its former tween, type
    // included.
    t.path.type = type;
    return h;
}

TweenHandle Tweens::value(std::function<float()> getter, std::function<void(float)> setter,
                          float end, float duration, Transform* owner) {
    // Both are called without a check later. The empty handle returned here accepts further
    // chained calls and ignores them.
    if (!getter || !setter) {
        logError("TWEEN", "value tween needs both a getter and a setter; none was made");
        return {};
    }
    TweenHandle h = add(TweenKind::Value, owner, duration);
    Tween& t = *h.get();
    t.getter = std::move(getter);
    t.setter = std::move(setter);
    t.endFloat = end;
    return h;
}

Tween* Tweens::find(uint32_t slot, uint32_t id) {
    if (id == 0 || slot >= slots_.size()) return nullptr;
    Tween* t = slots_[slot].get();
    return t->alive && t->id == id ? t : nullptr;
}

// Live slots in slot order. A callback may add tweens, which only the ones the caller looks
// for (made before it began) matter to, or kill any: a slot is looked at as it stands when
// its turn comes, and a killed one stays dead until the walk is over (busy_).
template <class Visit>
void Tweens::eachLive(Visit&& visit) {
    // Each word is copied before its visits, so a visit may still meet a slot released meanwhile;
    // visitors check alive themselves. bits & (bits - 1) drops the lowest set bit: binary 1010
    // visits slot 1, then slot 3.
    for (size_t word = 0; word < live_.size(); ++word)
        for (uint64_t bits = live_[word]; bits; bits &= bits - 1)
            visit(*slots_[word * 64 + size_t(std::countr_zero(bits))]);
}

int Tweens::kill(const Transform& target, bool complete) {
    // Tweens that the completion callbacks start now are new work, not ours to kill.
    uint32_t cutoff = nextId_;
    int killed = 0;
    ++busy_;
    eachLive([&](Tween& t) {
        if (!t.alive || t.target != &target || t.id >= cutoff) return;
        // For a tween already finished and kept, finish returns at once, so onComplete does not
        // run twice; the tween is still released and counted.
        if (complete) finish(t, true);
        if (t.alive) release(t);
        ++killed;
    });
    if (--busy_ == 0) flushReleased();
    return killed;
}

int Tweens::activeCount() const {
    int count = 0;
    for (uint64_t bits : live_) count += std::popcount(bits);
    return count;
}

void Tweens::forget(GameObject& object) { kill(object.transform()); }

void Tweens::step(float deltaTime) {
    const float unscaledDeltaTime = scene().time().unscaledDeltaTime();
    // Tweens started by this step's callbacks take their first step next frame.
    uint32_t cutoff = nextId_;
    ++busy_;
    eachLive([&](Tween& t) {
        if (!t.alive || t.id >= cutoff || !t.playing || t.complete) return;
        // An inactive object's tweens stand still, delay included, and go on when it is active
        // again.
        if (t.target && !t.target->gameObject().activeInHierarchy()) return;
        advance(t, t.unscaled ? unscaledDeltaTime : deltaTime);
    });
    if (--busy_ == 0) flushReleased();
}

void Tweens::advance(Tween& t, float delta) {
    double left = delta;
    if (t.delayLeft > 0.0) {
        t.delayLeft -= left;
        if (t.delayLeft > kTimeSlack) return;
        // Delay 0.25 with 0.1 second frames: the third leaves -0.05, so the tween starts with 0.05
        // seconds already elapsed.
        left = -t.delayLeft;  // the rest of the frame after the delay goes to the tween
        t.delayLeft = 0.0;
    }
    if (!t.started) capture(t);
    t.elapsed += left;
    // Duration 1 and elapsed 1.1 with two loops: the first pass leaves 0.1 in loop 1, so time past
    // a boundary is not lost. A long frame can run through several loops.
    while (t.elapsed + kTimeSlack >= t.duration) {
        if (lastLoop(t)) {
            finish(t, true);
            return;
        }
        t.elapsed = std::max(0.0, t.elapsed - t.duration);
        // Endless loops keep only odd or even, which is all that progress needs, so the index
        // cannot overflow.
        t.loop = t.loops < 0 ? (t.loop + 1) % 2 : t.loop + 1;
    }
    apply(t, progress(t));
    if (t.updated) t.updated();
}

// Jumps to the end of the last loop; kept when autoKill is off, released otherwise.
void Tweens::finish(Tween& t, bool callComplete) {
    // Also stops recursion: complete is set before the callbacks, so a callback that finishes this
    // tween again returns here.
    if (t.complete) return;
    if (!t.started) capture(t);
    t.delayLeft = 0.0;
    // The index of the final loop decides where the tween ends: two Yoyo loops give index 1,
    // played backward, so it ends at the start value. An endless tween ends as a forward loop
    // does.
    t.loop = t.loops < 0 ? 0 : std::max(1, t.loops) - 1;
    t.elapsed = t.duration;
    t.complete = true;
    // Holds back flushReleased while the callbacks run; otherwise a kill from inside one would
    // destroy the function being executed.
    ++busy_;
    apply(t, progress(t));
    if (t.updated) t.updated();
    if (callComplete && t.completed) t.completed();
    // The callback may have restarted or killed it: only a tween still finished goes.
    if (t.alive && t.complete && t.autoKill) release(t);
    if (--busy_ == 0) flushReleased();
}

void Tweens::restart(Tween& t, bool playing) {
    t.delayLeft = t.delay;
    t.elapsed = 0.0;
    t.loop = 0;
    t.complete = false;
    t.playing = playing;
    // Before the first start there are no captured values to write, and the target is left alone.
    if (t.started) apply(t, progress(t));
}

// Call only on a live tween: a second release would put the slot on the free list twice and hand
// it to two tweens.
void Tweens::release(Tween& t) {
    t.alive = false;
    live_[t.slot / 64] &= ~(uint64_t(1) << (t.slot % 64));
    released_.push_back(t.slot);
    if (busy_ == 0) flushReleased();
}

void Tweens::flushReleased() {
    for (uint32_t slot : released_) {
        Tween& t = *slots_[slot];
        // Keep the buffers of the old tween: the next one in this slot reuses them.
        std::vector<Vec3> waypoints = std::move(t.waypoints);
        TweenPath path = std::move(t.path);
        t = Tween{};
        t.waypoints = std::move(waypoints);
        t.waypoints.clear();
        t.path = std::move(path);
        freeSlots_.push_back(slot);
    }
    released_.clear();
}

void Tweens::clear() {
    // nextId_ is not reset, so handles from before cannot match tweens made afterwards.
    slots_.clear();
    live_.clear();
    freeSlots_.clear();
    released_.clear();
}

}  // namespace engine
