// Short-lived effects end themselves: timers by their summed frame time, damage numbers after
// their rise, particle effects restarted on every reuse.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/pool/pool.h"
#include "engine/render/render.h"
#include "game/timing/stgEffectCommonTimer.h"
#include "game/timing/stgEffectCommonTimerPool.h"
#include "game/timing/stgNormaHitEffect.h"
#include "game/timing/stgParticleSpecialDespawnHandle.h"

using namespace engine;
using namespace game;

namespace {

// Quarter-second frames sum exactly, so "reaches" and "passes" a lifetime differ cleanly.
constexpr float kQuarter = 0.25f;

struct effectsTest : ::testing::Test {
    Scene scene;
    Pool& pool() { return scene.system<Pool>(); }
    // Frames of a quarter second until `object` is no longer active; how many it took.
    int framesUntilGone(const GameObject& object, int limit = 40) {
        for (int n = 1; n <= limit; ++n) {
            scene.tick(kQuarter);
            if (!object.activeInHierarchy()) return n;
        }
        return -1;
    }
};

}  // namespace

TEST_F(effectsTest, TimedEffectsEndInTheFirstFrameThatReachesOrPassesTheirLifetime) {
    struct lifetimeCase {
        const char* kind;
        float moveTime;
        int frames;  // quarter-second frames until the effect is gone
    };
    const lifetimeCase table[] = {
        {"timer", 0.5f, 2},      // reaches 0.5 in frame 2
        {"timer", 0.0f, 1},      // ends in its first frame
        {"pooled", 0.5f, 2},     //
        {"hit", 1.0f, 5},        // must pass 1: 1.25 in frame 5
        {"hit", 0.0f, 1},        //
    };
    for (const lifetimeCase& c : table) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.moveTime));
        std::string kind = c.kind;
        const Template& t = pool().add({kind + std::to_string(c.moveTime), {}, Vec3(1.0f),
                                        [&](GameObject& o) {
                                            if (kind == "timer")
                                                o.addComponent<stgEffectCommonTimer>().moveTime = c.moveTime;
                                            else if (kind == "pooled")
                                                o.addComponent<stgEffectCommonTimerPool>().moveTime = c.moveTime;
                                            else
                                                o.addComponent<stgNormaHitEffect>().moveTime = c.moveTime;
                                        }});
        GameObject& effect = pool().spawn(t, Vec3(0.0f), Quat(1, 0, 0, 0));
        EXPECT_EQ(framesUntilGone(effect), c.frames);
        // Pooled kinds went back to the pool; a reuse gets its whole lifetime again.
        if (kind != "timer") {
            EXPECT_EQ(pool().activeCount(t), 0);
            GameObject& again = pool().spawn(t, Vec3(0.0f), Quat(1, 0, 0, 0));
            EXPECT_EQ(framesUntilGone(again), c.frames);
        }
    }
}

TEST_F(effectsTest, ADamageNumberRisesWhileItLivesAndARespawnStartsAFreshRise) {
    const Template& t = pool().add({"number", {}, Vec3(1.0f), [](GameObject& o) {
                                        o.addComponent<stgNormaHitEffect>().moveTime = 1.0f;
                                    }});
    GameObject& number = pool().spawn(t, Vec3(2.0f, 1.0f, 0.0f), Quat(1, 0, 0, 0));
    for (int i = 0; i < 4; ++i) scene.tick(kQuarter);
    EXPECT_NEAR(number.transform().position().y, 1.3f, 1e-4f);
    scene.tick(kQuarter);  // gone: its rise is killed with it
    EXPECT_FALSE(number.activeInHierarchy());
    GameObject& again = pool().spawn(t, Vec3(0.0f, 5.0f, 0.0f), Quat(1, 0, 0, 0));
    EXPECT_EQ(&again, &number);
    scene.tick(kQuarter);
    EXPECT_NEAR(again.transform().position().y, 5.075f, 1e-4f);
}

TEST_F(effectsTest, ParticleEffectsRestartOnEveryEnablingAndStopWhenPutAway) {
    for (bool hitEffect : {false, true}) {
        SCOPED_TRACE(hitEffect ? "hit effect in particle mode" : "special despawn handle");
        GameObject& o = scene.create("sparks");
        auto& particles = o.addComponent<ParticleSystem>();
        particles.playOnAwake = false;
        particles.duration = 10.0f;
        particles.bursts = {{0.0f, 8}, {5.0f, 8}};
        particles.lifetime = {20.0f, 20.0f};
        if (hitEffect) {
            auto& e = o.addComponent<stgNormaHitEffect>();
            e.isHitTxt = false;
            e.isParticle = true;
            e.moveTime = 100.0f;
        } else {
            o.addComponent<stgParticleSpecialDespawnHandle>();
        }
        o.setActive(false);
        o.setActive(true);
        EXPECT_TRUE(particles.isEmitting());
        for (int i = 0; i < 4; ++i) scene.tick(kQuarter);
        o.setActive(false);
        o.setActive(true);
        EXPECT_TRUE(particles.isEmitting());  // a new cycle: its bursts will fire again
        o.setActive(false);
        if (!hitEffect) {
            EXPECT_FALSE(particles.isEmitting());
        }
    }
}
