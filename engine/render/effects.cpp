// Trails and particles: simulated every frame on game time, drawn by the frame pass.
#include <algorithm>
#include <cmath>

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

float ParticleSystem::random01() {
    // xorshift32: cheap, and separate from the scene's seeded generator.
    randomState_ ^= randomState_ << 13;
    randomState_ ^= randomState_ >> 17;
    randomState_ ^= randomState_ << 5;
    return float(randomState_ >> 8) / float(1u << 24);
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
    if (clear) particles_.clear();
}

void ParticleSystem::rendererEnabled() {
    if (playOnAwake) play();
}

void ParticleSystem::emit(int count) {
    // A rate owes no particle on most frames: the emitter's place is not worth asking for.
    if (count <= 0 || int(particles_.size()) >= maxParticles) return;
    const Transform& t = transform();
    Vec3 origin = t.position();
    Quat turn = t.rotation();
    if (shape == EmitShape::Ring && coneAngle != leanDegrees_) {
        leanDegrees_ = coneAngle;
        leanCos_ = std::cos(glm::radians(coneAngle));
        leanSin_ = std::sin(glm::radians(coneAngle));
    }
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        Particle p;
        Vec3 direction;
        float around = 6.2831853f * random01();
        if (shape == EmitShape::Cone) {
            float spread = glm::radians(coneAngle) * std::sqrt(random01());
            direction = turn * Vec3(std::sin(spread) * std::cos(around), std::cos(spread),
                                    std::sin(spread) * std::sin(around));
            p.position = origin + direction * shapeRadius * random01();
        } else if (shape == EmitShape::Ring) {
            Vec3 out{std::cos(around), 0.0f, std::sin(around)};
            direction = turn * (Vec3(0.0f, leanCos_, 0.0f) + out * leanSin_);
            p.position = origin + turn * out * shapeRadius;
        } else {
            float y = random01() * 2.0f - 1.0f;
            float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
            direction = {r * std::cos(around), y, r * std::sin(around)};
            p.position = origin + direction * shapeRadius * random01();
        }
        p.velocity = direction * glm::mix(speed.x, speed.y, random01());
        p.lifetime = std::max(0.01f, glm::mix(lifetime.x, lifetime.y, random01()));
        p.size = glm::mix(size.x, size.y, random01());
        p.phase = random01();
        particles_.push_back(p);
    }
}

// One walk ages, moves and drops them; the last takes a dropped one's place, since soft spots
// blend alike in any order.
template <class Accelerate>
void ParticleSystem::advance(float dt, Accelerate accelerate) {
    Particle* p = particles_.data();
    size_t count = particles_.size();
    for (size_t i = 0; i < count;) {
        Particle& q = p[i];
        q.age += dt;
        if (q.age >= q.lifetime) {
            q = p[--count];
            continue;
        }
        accelerate(q);
        q.position += q.velocity * dt;
        ++i;
    }
    particles_.resize(count);
}

void ParticleSystem::update() {
    float dt = scene().time().deltaTime();
    const float kept = std::max(0.0f, 1.0f - drag * dt);
    const float fall = gravity * dt;
    // Without gravity or drag the velocities stay as they are (a product by 1 and a
    // difference of 0 give them back bit for bit), so most flames only move.
    if (fall == 0.0f && kept == 1.0f)
        advance(dt, [](Particle&) {});
    else if (kept == 1.0f)  // sparks that fall through still air
        advance(dt, [fall](Particle& p) { p.velocity.y -= fall; });
    else
        advance(dt, [fall, kept](Particle& p) {
            p.velocity.y -= fall;
            p.velocity *= kept;
        });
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
