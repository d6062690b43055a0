// Raw pointer events become one phase per frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/input.h"

using namespace engine;

namespace {
// Checks that events arriving between two frames are spread over the frames that follow, so that a
// press and its release are both seen. The tests feed raw events first and then call newFrame(),
// which brings the next state into view for touches, the mouse button and keys. The helper here
// gathers the phases of the touches listed in each frame, and a frame without touches adds
// nothing.
std::vector<TouchPhase> phasesOver(Input& input, int frames) {
    std::vector<TouchPhase> seen;
    for (int i = 0; i < frames; ++i) {
        input.newFrame();
        for (const Touch& t : input.touches()) seen.push_back(t.phase);
    }
    return seen;
}
}  // namespace

TEST(InputTest, EveryPhaseShowsInAFrameOfItsOwn) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*events)(Input&);
        std::vector<TouchPhase> expected;
    };
    const Case cases[] = {
        {"quick tap between two frames",
         [](Input& in) {
             in.touchDown(1, {10, 10});
             in.touchUp(1, {10, 10});
         },
         {TouchPhase::Began, TouchPhase::Ended}},
        {"drag",
         [](Input& in) {
             in.touchDown(1, {10, 10});
             in.touchMove(1, {20, 10});
             in.touchUp(1, {30, 10});
         },
         {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}},
        {"taken by the system",
         [](Input& in) {
             in.touchDown(1, {10, 10});
             in.touchCancel(1, {10, 10});
         },
         {TouchPhase::Began, TouchPhase::Canceled}},
        {"an end without a start is ignored", [](Input& in) { in.touchUp(4, {1, 1}); }, {}},
    };
    // Four frames are one more than the longest expected sequence, so a touch that lingered after
    // its end would add an entry and fail.
    for (const Case& c : cases) {
        Input input;
        c.events(input);
        EXPECT_EQ(phasesOver(input, 4), c.expected) << c.name;
    }
}

TEST(InputTest, AClickBetweenTwoFramesIsSeenDownThenUp) {
    Input input;
    input.mouseButton(true);
    input.mouseButton(false);
    input.newFrame();
    EXPECT_TRUE(input.mouseButtonDown());
    EXPECT_FALSE(input.mouseButtonUp());
    input.newFrame();
    EXPECT_FALSE(input.mouseButtonDown());
    EXPECT_TRUE(input.mouseButtonUp());
    input.newFrame();
    EXPECT_FALSE(input.mouseButtonHeld());
}

TEST(InputTest, AKeyShowsPressedForOneFrame) {
    Input input;
    input.key(Key::Escape, true);
    input.key(Key::Escape, false);  // let go before the frame: still one press
    EXPECT_FALSE(input.keyDown(Key::Escape)) << "seen at the next frame";
    EXPECT_FALSE(input.anyKeyHeld());
    input.newFrame();
    EXPECT_TRUE(input.keyDown(Key::Escape));
    EXPECT_FALSE(input.keyDown(Key::Enter));
    EXPECT_TRUE(input.anyKeyHeld()) << "a press between two frames holds for one";
    // No new event arrives here: the release queued before the first frame only now takes effect.
    input.newFrame();
    EXPECT_FALSE(input.keyDown(Key::Escape));
    EXPECT_TRUE(input.keyUp(Key::Escape));
    EXPECT_FALSE(input.anyKeyHeld());
}
