// Trails and particles: simulated every frame on game time, drawn by the frame pass.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"

namespace engine {

void TrailRenderer::update() {
    float now = scene().time().time();
    // Points are kept in the order they were born, so the ones that lived out their time
    // are the first ones.
    auto alive = std::find_if(points_.begin(), points_.end(),
                              [&](const Point& p) { return !(now - p.born > time); });
    points_.erase(points_.begin(), alive);
    if (!emitting) return;
    Vec3 head = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, head) >= minVertexDistance)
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
    const Transform& t = transform();
    Vec3 origin = t.position();
    Quat turn = t.rotation();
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
            float lean = glm::radians(coneAngle);
            direction = turn * (Vec3(0.0f, std::cos(lean), 0.0f) + out * std::sin(lean));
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

void ParticleSystem::update() {
    float dt = scene().time().deltaTime();
    float kept = std::max(0.0f, 1.0f - drag * dt);
    // One walk ages, moves and drops them; the last takes a dropped one's place, since soft
    // spots blend alike in any order.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.velocity *= kept;
        p.position += p.velocity * dt;
        ++i;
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
