// Particle births: where the emit shapes put them, and systems' own random numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/render.h"

using namespace engine;

namespace {

// Checks how particles and trail points are born, move and go, by running the components in a
// small scene against values worked out here. The helper gives a system that does not play on its
// own and has room for 200, so the births come from the emit calls and can be counted exactly.
// Ring births are held against the sine and cosine of their lean, and seeds by comparing equal and
// unequal ones. A particle's whole life is compared with plain copies stepped beside the real
// system, and trails are driven by moving their object before each tick.
ParticleSystem& system(Scene& scene, Vec3 at) {
    GameObject& o = scene.create("particles");
    o.transform().setPosition(at);
    auto& ps = o.addComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.maxParticles = 200;
    return ps;
}

}  // namespace

TEST(Particles, ARingBirthsOnItsCircleAndRisesLeaningAsTold) {
    Scene scene;
    scene.build();
    struct Case {
        float lean;  // degrees
    };
    for (Case c : {Case{0.0f}, Case{30.0f}, Case{-20.0f}}) {
        // The centre is away from the origin, so a birth that left out the emitter's position
        // would fail the radius check.
        ParticleSystem& ps = system(scene, {2, 1, -3});
        ps.shape = EmitShape::Ring;
        ps.shapeRadius = 1.5f;
        ps.coneAngle = c.lean;
        ps.emit(100);
        ASSERT_EQ(ps.particleCount(), 100u);
        for (size_t i = 0; i < ps.particleCount(); ++i) {
            ParticleSystem::Particle p = ps.particle(i);
            // The offset from the ring's centre: no height, since the ring lies flat, and a length
            // equal to the radius.
            Vec3 out = p.position - Vec3(2, 1, -3);
            EXPECT_NEAR(out.y, 0.0f, 1e-5f);
            EXPECT_NEAR(glm::length(out), 1.5f, 1e-4f);
            Vec3 v = glm::normalize(p.velocity);
            // The lean is measured from straight up. At 30 degrees the velocity is cos 30 = 0.866
            // up and sin 30 = 0.5 outward; at -20 it is 0.940 up and -0.342 outward, which is
            // inward.
            EXPECT_NEAR(v.y, std::cos(glm::radians(c.lean)), 1e-4f) << "rising";
            // Outward for a positive lean, inward for a negative one.
            EXPECT_NEAR(glm::dot(glm::normalize(out), v), std::sin(glm::radians(c.lean)), 1e-4f);
        }
    }
}

TEST(Particles, SeedsSetSystemsApartAndRepeatTheirBirths) {
    Scene scene;
    scene.build();
    // All three stand at the same place with the same settings, so only the seed can set their
    // births apart.
    ParticleSystem& a = system(scene, {0, 0, 0});
    ParticleSystem& b = system(scene, {0, 0, 0});
    ParticleSystem& c = system(scene, {0, 0, 0});
    a.setSeed(7);
    b.setSeed(7);
    c.setSeed(8);
    a.emit(5);
    b.emit(5);
    c.emit(5);
    for (int i = 0; i < 5; ++i) {
        // Exact equality is meant: the same seed has to give the same numbers in the same order.
        EXPECT_EQ(a.particle(i).position, b.particle(i).position);
        EXPECT_NE(a.particle(i).position, c.particle(i).position);
    }
}

// A trail keeps the points of its last `time` seconds, oldest first, and drops the rest.
TEST(Trails, PointsLiveTheirTimeAndGoOldestFirst) {
    Scene scene;
    scene.build();
    GameObject& o = scene.create("trail");
    auto& trail = o.addComponent<TrailRenderer>();
    // 0.09 s lies between 5 and 6 frames, so rounding in the clock cannot change which points are
    // kept.
    trail.time = 0.09f;
    // The object moves 1 a frame, far more than this distance, so no frame goes without a point.
    trail.minVertexDistance = 0.05f;
    for (int frame = 0; frame < 30; ++frame) {
        // Moved before the tick, so each point's x is its frame number and the last one is 29.
        o.transform().setPosition({float(frame), 0, 0});
        scene.tick(1.0f / 60.0f);
    }
    const float now = scene.time().time();
    ASSERT_FALSE(trail.points().empty());
    EXPECT_EQ(trail.points().back().position, Vec3(29, 0, 0)) << "the newest point is the head";
    for (size_t i = 0; i < trail.points().size(); ++i) {
        EXPECT_LE(now - trail.points()[i].born, trail.time);
        if (i > 0) {
            // Neighbours one apart show both the order and that no point is missing; whole numbers
            // this small are exact in a float.
            EXPECT_EQ(trail.points()[i].position.x, trail.points()[i - 1].position.x + 1);
        }
    }
    // Points aged 0 to 5 frames stay, the oldest at 5 / 60 = 0.083 s. One aged 6 frames would be
    // 0.1 s old, past the limit.
    EXPECT_EQ(trail.points().size(), 6u) << "a point a frame, the last 0.09 s of them";
    trail.emitting = false;
    // Ten frames are 0.167 s, longer than the 0.09 s that the newest point may live.
    for (int frame = 0; frame < 10; ++frame) scene.tick(1.0f / 60.0f);
    EXPECT_TRUE(trail.points().empty()) << "all gone once it stops emitting";
}

// Each step ages, falls, slows and moves every particle as one alone would, and drops those
// that lived out their time, whichever go and in whatever order they lie; a system cleared and
// filled again, or given more room while some live, goes on with exactly its living ones.
TEST(Particles, EachLivesFallsAndSlowsAsAloneAndGoesAtItsTime) {
    enum class Then { Nothing, ClearAndRefill, GrowAndAdd };
    struct Case {
        float gravity, drag;
        int count;
        Then then;  // at frame 10
    };
    for (Case c : {Case{0.0f, 0.0f, 11, Then::Nothing}, Case{9.8f, 0.7f, 13, Then::Nothing},
                   Case{-1.5f, 0.0f, 3, Then::Nothing}, Case{0.0f, 0.0f, 6, Then::ClearAndRefill},
                   Case{9.8f, 0.7f, 5, Then::GrowAndAdd}}) {
        SCOPED_TRACE(c.count);
        Scene scene;
        scene.build();
        ParticleSystem& ps = system(scene, {1, 2, 3});
        ps.gravity = c.gravity;
        ps.drag = c.drag;
        // Lives from about 3 to 36 frames, so particles drop out at different times from different
        // places in the list.
        ps.lifetime = {0.05f, 0.6f};
        // No spare room: the refill below can only reach its full count if clearing frees the
        // places of the living ones.
        ps.maxParticles = c.count;
        ps.emit(c.count);
        std::vector<ParticleSystem::Particle> alone;
        auto takeNewOnes = [&] {
            // Relies on new particles standing after the survivors in the system, and on `alone`
            // holding as many entries as there are survivors. When nothing was born it copies
            // nothing.
            for (size_t i = alone.size(); i < ps.particleCount(); ++i) alone.push_back(ps.particle(i));
        };
        takeNewOnes();
        const float dt = 1.0f / 60.0f;
        for (int frame = 0; frame < 50; ++frame) {
            scene.tick(dt);
            std::vector<ParticleSystem::Particle> kept;
            for (ParticleSystem::Particle p : alone) {
                p.age += dt;
                // A particle that reaches its lifetime goes before it moves, and reaching it
                // exactly is enough.
                if (p.age >= p.lifetime) continue;
                // Gravity, drag and move must come in this order, as the results are compared
                // exactly. With gravity 9.8 and drag 0.7, a frame takes 0.163 off velocity.y and
                // then scales the velocity by 0.988.
                p.velocity.y -= c.gravity * dt;
                // The floor at 0 keeps a large drag from turning the velocity round, which would
                // happen once drag * dt passed 1.
                p.velocity *= std::max(0.0f, 1.0f - c.drag * dt);
                p.position += p.velocity * dt;
                kept.push_back(p);
            }
            alone = kept;
            ASSERT_EQ(ps.particleCount(), alone.size()) << "frame " << frame;
            for (size_t i = 0; i < ps.particleCount(); ++i) {
                ParticleSystem::Particle p = ps.particle(i);
                // The system may keep its particles in another order than `alone`, so they are
                // matched by phase and size, which the steps here never change.
                auto same = std::find_if(alone.begin(), alone.end(), [&](const auto& q) {
                    return q.phase == p.phase && q.size == p.size;
                });
                ASSERT_NE(same, alone.end()) << "a particle that should have gone, or a mix";
                EXPECT_EQ(p.position, same->position);
                EXPECT_EQ(p.velocity, same->velocity);
                EXPECT_EQ(p.age, same->age);
                EXPECT_EQ(p.lifetime, same->lifetime);
            }
            // The births come after frame 10 is compared, so the new particles take their first
            // step in frame 11.
            if (frame != 10) continue;
            if (c.then == Then::ClearAndRefill) {
                ps.stop(true);
                alone.clear();
                ps.emit(c.count);
                ASSERT_EQ(ps.particleCount(), size_t(c.count)) << "cleared, then only the new ones";
            } else if (c.then == Then::GrowAndAdd) {
                // Room for all nine whatever number of the first five still live.
                ps.maxParticles = c.count + 9;
                ps.emit(9);
            }
            takeNewOnes();
        }
        // The last births still see frames 11 to 49, which is 39 steps or 0.65 s, past the longest
        // life of 0.6 s.
        EXPECT_EQ(ps.particleCount(), 0u) << "all gone after their longest life";
    }
}

// An emitter standing still keeps its place from one birth to the next; one whose parent
// moved or turned in between births its next ones where it stands now.
TEST(Particles, BirthsFollowTheEmitterWhenItsParentMovesOrTurns) {
    struct Case {
        const char* what;
        Vec3 move;
        float turnDegrees;  // about the z axis
    };
    for (Case c : {Case{"still", {0, 0, 0}, 0.0f}, Case{"moved", {5, 0, -2}, 0.0f},
                   Case{"turned", {0, 0, 0}, 90.0f}, Case{"both", {-3, 1, 4}, 40.0f}}) {
        SCOPED_TRACE(c.what);
        Scene scene;
        scene.build();
        GameObject& holder = scene.create("holder");
        GameObject& o = scene.create("ring", &holder.transform());
        o.transform().setLocalPosition({0, 1, 0});
        auto& ps = o.addComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.maxParticles = 40;
        ps.shape = EmitShape::Ring;
        ps.shapeRadius = 1.0f;
        ps.coneAngle = 0.0f;
        // The first burst gives the system a place it might keep; the second must not use it once
        // the parent has changed.
        ps.emit(10);
        // Only the parent is touched and no tick follows, so the emitter has to notice the change
        // at the emit itself.
        holder.transform().setPosition(c.move);
        holder.transform().setEulerAngles({0, 0, c.turnDegrees});
        ps.emit(10);
        // Read after the move. Turned by 90 degrees, the emitter stands 1 from the holder along
        // the x axis, and its up lies along that axis too.
        Vec3 center = o.transform().position(), up = o.transform().up();
        // Starts at 10 because the first ten were born at the old place.
        for (size_t i = 10; i < ps.particleCount(); ++i) {
            ParticleSystem::Particle p = ps.particle(i);
            EXPECT_NEAR(glm::distance(p.position, center), 1.0f, 1e-4f);
            EXPECT_NEAR(glm::dot(p.position - center, up), 0.0f, 1e-4f) << "on the ring's plane";
            EXPECT_NEAR(glm::dot(glm::normalize(p.velocity), up), 1.0f, 1e-4f) << "rising";
        }
    }
}
