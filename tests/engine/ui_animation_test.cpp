// Motion of interface elements: the text animation and the pulse, shake and punch tweens all
// move an element and leave it where it started.
#include <gtest/gtest.h>

#include <cmath>

#include "ui_test_support.h"

using namespace engine;
using uitest::kFrame;

namespace {

// The rest scale is set before the animation is first enabled, and scale() reports a ratio to it,
// so 1 means at rest whatever the element's own size.
struct Notice {
    Scene scene;
    GameObject& o = scene.create("bossInfor");
    TextAnimation* animation = nullptr;
    const Vec3 rest{2.0f, 2.0f, 1.0f};

    Notice() {
        o.setActive(false);  // built hidden, shown by the game
        o.transform().setLocalScale(rest);
        animation = &o.addComponent<TextAnimation>();
    }
    void run(float seconds) {
        // The division can come out just below a whole number, and truncating would then lose a
        // frame, so it is rounded.
        for (int i = 0; i < int(std::lround(seconds / kFrame)); ++i) scene.tick(kFrame);
    }
    float scale() const { return o.transform().localScale().x / rest.x; }
    float turn() const {
        float z = o.transform().localEulerAngles().z;
        // Maps angles above 180 to negative ones, so a wobble of 357 degrees reads as -3 and its
        // absolute value is the real deflection.
        return z > 180.0f ? z - 360.0f : z;
    }
};

}  // namespace

TEST(UiTextAnimation, ShownItPopsInThenPulsesAndWobblesGently) {
    Notice n;
    const TextAnimation& a = *n.animation;
    n.o.setActive(true);
    EXPECT_TRUE(a.isPlaying());
    // Checked before any tick: enabling the element must already apply the small scale, or it
    // would show at full size for one frame.
    EXPECT_NEAR(n.scale(), a.popScale, 1e-4f) << "the pop starts small";
    float biggest = 0.0f;
    for (float t = 0.0f; t < a.popSeconds; t += kFrame) {
        n.run(kFrame);
        biggest = std::max(biggest, n.scale());
    }
    EXPECT_GT(biggest, 1.0f) << "the pop overshoots: a punch";
    EXPECT_LT(biggest, 1.2f);
    // The starting values lie outside the expected range, so the first sample replaces them. The
    // 200 frames must cover the extremes of both pulse and wobble for the checks below to hold.
    float low = 10.0f, high = 0.0f, turn = 0.0f;
    for (int i = 0; i < 200; ++i) {
        n.run(kFrame);
        low = std::min(low, n.scale());
        high = std::max(high, n.scale());
        turn = std::max(turn, std::abs(n.turn()));
    }
    EXPECT_NEAR(low, 1.0f, 2e-3f);
    EXPECT_NEAR(high, 1.0f + a.pulseScale, 2e-3f);
    EXPECT_NEAR(turn, a.wobbleDegrees, 0.1f);
}

TEST(UiTextAnimation, PauseHoldsPlayGoesOnHidingRestsAndShowingAgainStartsOver) {
    Notice n;
    n.o.setActive(true);
    n.run(1.0f);
    n.animation->pause();
    Vec3 held = n.o.transform().localScale();
    n.run(0.5f);
    EXPECT_EQ(n.o.transform().localScale(), held);
    n.animation->play();
    n.run(0.1f);
    EXPECT_NE(n.o.transform().localScale(), held);
    n.o.setActive(false);
    // Exact, and without a tick in between: hiding itself has to restore the rest pose.
    EXPECT_EQ(n.o.transform().localScale(), n.rest);
    EXPECT_EQ(n.o.transform().localRotation(), Quat(1, 0, 0, 0));
    n.o.setActive(true);
    EXPECT_NEAR(n.scale(), n.animation->popScale, 1e-4f) << "shown again: from the start";
    // Called while the element is still at its pop scale. If restart took the current scale as the
    // new rest, hiding would leave the element shrunk.
    n.animation->restart();  // restarting mid-way keeps the rest pose it started from
    n.o.setActive(false);
    EXPECT_EQ(n.o.transform().localScale(), n.rest);
}

TEST(UiTweenPresets, EachMovesTheElementAndEndsWhereItStarted) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. The presets
        // receive only the Transform and no Tweens.
        TweenHandle (*make)(Transform&);
    };
    const Case cases[] = {
        {"pulse", [](Transform& t) { return pulseScale(t, 1.3f, 0.4f); }},
        {"shake", [](Transform& t) { return shakePosition(t, 25.0f, 0.5f); }},
        {"punch", [](Transform& t) { return punchScale(t, 0.25f, 0.5f); }},
    };
    for (const Case& c : cases) {
        Scene scene;
        GameObject& o = scene.create("counter");
        const Vec3 position{40, -20, 0}, scale{1.5f, 1.5f, 1.0f};
        o.transform().setLocalPosition(position);
        o.transform().setLocalScale(scale);
        bool done = false, moved = false;
        TweenHandle h = c.make(o.transform()).setLoops(2).onComplete([&] { done = true; });
        // The frame limit ends the test with a failure if the completion does not come, instead of
        // looping forever.
        for (int i = 0; i < 120 && !done; ++i) {
            scene.tick(kFrame);
            // Remembers any departure from the start, since the final pose alone cannot tell a
            // finished motion from none at all.
            moved = moved || o.transform().localPosition() != position ||
                    o.transform().localScale() != scale;
        }
        EXPECT_TRUE(done) << c.what;
        EXPECT_TRUE(moved) << c.what;
        EXPECT_EQ(o.transform().localPosition(), position) << c.what;
        EXPECT_EQ(o.transform().localScale(), scale) << c.what;
        EXPECT_FALSE(h.isActive()) << c.what;
    }
}

TEST(UiTweenPresets, ARestartedPresetGoesBackToItsStartFirst) {
    Scene scene;
    GameObject& o = scene.create("popup");
    TweenHandle shake = shakePosition(o.transform(), 30.0f, 1.0f).setAutoKill(false);
    for (int i = 0; i < 10; ++i) scene.tick(kFrame);
    // Stops the test if the shake has not moved the element yet, because the later check for the
    // rest position would then prove nothing.
    ASSERT_NE(o.transform().localPosition(), Vec3(0.0f));
    // Must return the element to its start within the call itself, as no tick follows before the
    // position is checked.
    shake.restart();
    shake.pause();
    EXPECT_EQ(o.transform().localPosition(), Vec3(0.0f)) << "restart and pause: at rest";
    EXPECT_FALSE(shake.isPlaying());
}
