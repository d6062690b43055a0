// Trails and particles: simulated every frame on game time, drawn by the frame pass.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"

namespace engine {

// Room for a point a frame over half a second at 120 frames a second, taken when the trail is
// made, so a trail meeting its longest run in play takes no allocation.
constexpr size_t kTrailPointRoom = 64;

TrailRenderer::TrailRenderer() : Renderer(Kind::Trail) {
    points_.reserve(kTrailPointRoom);
}

void TrailRenderer::update() {
    float now = scene().time().time();
    // Points are kept in the order they were born, so the ones that lived out their time
    // are the first ones. They are stepped over, not moved out each frame, and their room is
    // taken back when a new point needs it.
    while (first_ < points_.size() && now - points_[first_].born > time) ++first_;
    if (first_ == points_.size()) clear();
    if (!emitting) return;
    Vec3 head = transform().position();
    if (first_ != points_.size() &&
        glm::distance(points_.back().position, head) < minVertexDistance)
        return;
    if (first_ > 0 && points_.size() == points_.capacity()) {
        points_.erase(points_.begin(), points_.begin() + std::ptrdiff_t(first_));
        first_ = 0;
    }
    points_.push_back({head, now});
}

void ParticleSystem::play() {
    elapsed_ = 0.0f;
    rateCarry_ = 0.0f;
    nextBurst_ = 0;
    emitting_ = true;
    std::sort(bursts.begin(), bursts.end(),
              [](const Burst& a, const Burst& b) { return a.time < b.time; });
}

void ParticleSystem::stop(bool clear) {
    emitting_ = false;
    if (!clear) return;
    vacate(0, count_);
    count_ = 0;
}

void ParticleSystem::rendererEnabled() {
    if (playOnAwake) play();
}

namespace {

// A step works on four particles at once: one vector of GCC's and Clang's own, which lowers to
// one instruction where the machine has it and to four where it has not.
using Four = float __attribute__((vector_size(16)));
using FourMask = int __attribute__((vector_size(16)));
constexpr size_t kLanes = 4;
constexpr float kNever = std::numeric_limits<float>::infinity();

Four load(const float* at) {
    Four v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

void store(float* at, Four v) { std::memcpy(at, &v, sizeof v); }

// xorshift32: cheap, and apart from the scene's seeded generator. Kept in a register while a
// birth draws its numbers.
struct Draws {
    uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state >> 8) / float(1u << 24);
    }
};

bool any(FourMask m) {
    uint64_t halves[2];
    std::memcpy(halves, &m, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

}  // namespace

// Room for maxParticles in every field, rounded up to whole fours, the living ones kept.
void ParticleSystem::makeRoom() {
    size_t room = (size_t(std::max(maxParticles, 1)) + kLanes - 1) / kLanes * kLanes;
    std::vector<float> fields(room * kFields);
    for (int f = 0; f < kFields; ++f)
        std::copy_n(at(Field(f)), count_, fields.data() + size_t(f) * room);
    fields_ = std::move(fields);
    room_ = room;
    vacate(count_, room_);
}

// Slots past the living ones are stepped with them, four at a time: they never die and never
// move, so they cost a step nothing but the work.
void ParticleSystem::vacate(size_t from, size_t to) {
    float *life = at(kLifetime), *vx = at(kVelocityX), *vy = at(kVelocityY), *vz = at(kVelocityZ);
    for (size_t i = from; i < to; ++i) {
        life[i] = kNever;
        vx[i] = vy[i] = vz[i] = 0.0f;
    }
}

void ParticleSystem::emit(int count) {
    // A rate owes no particle on most frames: the emitter's place is not worth asking for.
    if (count <= 0 || int(count_) >= maxParticles) return;
    if (room_ < size_t(maxParticles)) makeRoom();
    // A figure standing still keeps its aura's place from one birth to the next.
    const Transform& t = transform();
    uint64_t stamp = t.worldStamp();
    if (stamp != placeAt_) {
        placeAt_ = stamp;
        origin_ = t.position();
        turn_ = t.rotation();
    }
    if (shape == EmitShape::Ring && coneAngle != leanDegrees_) {
        leanDegrees_ = coneAngle;
        leanCos_ = std::cos(glm::radians(coneAngle));
        leanSin_ = std::sin(glm::radians(coneAngle));
    }
    Draws draw{randomState_};
    for (int i = 0; i < count && int(count_) < maxParticles; ++i) {
        Vec3 position, direction;
        float around = 6.2831853f * draw.next();
        if (shape == EmitShape::Cone) {
            float spread = glm::radians(coneAngle) * std::sqrt(draw.next());
            direction = turn_ * Vec3(std::sin(spread) * std::cos(around), std::cos(spread),
                                     std::sin(spread) * std::sin(around));
            position = origin_ + direction * shapeRadius * draw.next();
        } else if (shape == EmitShape::Ring) {
            Vec3 out{std::cos(around), 0.0f, std::sin(around)};
            direction = turn_ * (Vec3(0.0f, leanCos_, 0.0f) + out * leanSin_);
            position = origin_ + turn_ * out * shapeRadius;
        } else {
            float y = draw.next() * 2.0f - 1.0f;
            float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
            direction = {r * std::cos(around), y, r * std::sin(around)};
            position = origin_ + direction * shapeRadius * draw.next();
        }
        Vec3 velocity = direction * glm::mix(speed.x, speed.y, draw.next());
        size_t k = count_++;
        at(kPositionX)[k] = position.x;
        at(kPositionY)[k] = position.y;
        at(kPositionZ)[k] = position.z;
        at(kVelocityX)[k] = velocity.x;
        at(kVelocityY)[k] = velocity.y;
        at(kVelocityZ)[k] = velocity.z;
        at(kAge)[k] = 0.0f;
        at(kLifetime)[k] = std::max(0.01f, glm::mix(lifetime.x, lifetime.y, draw.next()));
        at(kSize)[k] = glm::mix(size.x, size.y, draw.next());
        at(kPhase)[k] = draw.next();
    }
    randomState_ = draw.state;
}

// The ones that lived out their time go, the last taking each one's place, since soft spots
// blend alike in any order.
void ParticleSystem::drop() {
    float* field = fields_.data();
    const float* age = at(kAge);
    const float* life = at(kLifetime);
    for (size_t i = 0; i < count_;) {
        // A four with none gone is passed whole; one with some is walked one by one.
        if (i + kLanes <= count_ && !any(load(age + i) >= load(life + i))) {
            i += kLanes;
            continue;
        }
        for (size_t end = std::min(i + kLanes, count_); i < end;) {
            if (age[i] < life[i]) {
                ++i;
                continue;
            }
            size_t last = --count_, room = room_;
            float* to = field + i;
            float* from = field + last;
            // Every field at once, written out: the last particle moves in, its slot empties.
            [&]<size_t... f>(std::index_sequence<f...>) {
                ((to[f * room] = from[f * room]), ...);
            }(std::make_index_sequence<kFields>{});
            from[kLifetime * room] = kNever;
            from[kVelocityX * room] = from[kVelocityY * room] = from[kVelocityZ * room] = 0.0f;
            end = std::min(end, count_);
        }
    }
}

// Ages, speeds up, slows down and moves every particle; true when one lived out its time.
template <bool Falls, bool Slows>
bool ParticleSystem::advance(float dt, float fall, float kept) {
    float* age = at(kAge);
    const float* life = at(kLifetime);
    float *px = at(kPositionX), *py = at(kPositionY), *pz = at(kPositionZ);
    float *vx = at(kVelocityX), *vy = at(kVelocityY), *vz = at(kVelocityZ);
    FourMask died{};
    for (size_t i = 0; i < count_; i += kLanes) {
        Four a = load(age + i) + dt;
        store(age + i, a);
        died |= a >= load(life + i);
        Four x = load(vx + i), y = load(vy + i), z = load(vz + i);
        if (Falls) y -= fall;
        if (Slows) {
            x *= kept;
            y *= kept;
            z *= kept;
            store(vx + i, x);
            store(vz + i, z);
        }
        if (Falls || Slows) store(vy + i, y);
        store(px + i, load(px + i) + x * dt);
        store(py + i, load(py + i) + y * dt);
        store(pz + i, load(pz + i) + z * dt);
    }
    return any(died);
}

void ParticleSystem::update() {
    float dt = scene().time().deltaTime();
    if (count_ > 0) {
        // Without gravity or drag the velocities stay as they are (a product by 1 and a
        // difference of 0 give them back bit for bit), so most flames only move.
        const float kept = std::max(0.0f, 1.0f - drag * dt);
        const float fall = gravity * dt;
        bool died = fall == 0.0f ? kept == 1.0f ? advance<false, false>(dt, fall, kept)
                                                : advance<false, true>(dt, fall, kept)
                  : kept == 1.0f ? advance<true, false>(dt, fall, kept)
                                 : advance<true, true>(dt, fall, kept);
        if (died) drop();
    }
    if (!emitting_) return;
    elapsed_ += dt;
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= elapsed_)
        emit(bursts[nextBurst_++].count);
    rateCarry_ += rate * dt;
    int owed = int(rateCarry_);
    rateCarry_ -= float(owed);
    emit(owed);
    if (elapsed_ >= duration) {
        if (looping) {
            elapsed_ -= duration;
            nextBurst_ = 0;
        } else {
            emitting_ = false;
        }
    }
}

}  // namespace engine
