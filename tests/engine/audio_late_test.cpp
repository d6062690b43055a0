// A device that opens late: what was started before it opens is what it plays then.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/core.h"

using namespace engine;

namespace {

std::shared_ptr<const AudioClip> clip(const char* name) {
    return std::make_shared<AudioClip>(name, std::vector<float>(100, 0.25f), 1000);
}

// What the real device was told, voice by voice.
struct Told {
    struct Voice {
        // Borrowed from the shared pointer passed to start(), so the tests read it only while the
        // voice has not been ended.
        const AudioClip* clip = nullptr;
        bool loop = false;
        float gain = 0.0f;
        bool held = false;
        bool ended = false;
    };
    std::vector<Voice> voices;  // index voice - 1
    int opened = 0;
};

// Stands in for the real device and writes each call into a record kept outside it, which the test
// can read without reaching into the late device that owns this one.
struct TellingDevice : SilentBackend {
    Told& told;
    explicit TellingDevice(Told& t) : told(t) {}
    Voice start(const std::shared_ptr<const AudioClip>& c, bool loop, float gain) override {
        told.voices.push_back({c.get(), loop, gain, false, false});
        // Numbers start at 1, which leaves 0 free to mean no voice.
        return Voice(told.voices.size());
    }
    void setGain(Voice v, float gain) override { told.voices[v - 1].gain = gain; }
    void setLooping(Voice v, bool loop) override { told.voices[v - 1].loop = loop; }
    void hold(Voice v, bool held) override { told.voices[v - 1].held = held; }
    void end(Voice v) override { told.voices[v - 1].ended = true; }
};

// The device the late one opens tells this record (one test at a time).
Told* telling = nullptr;

// Runs only when the late device opens, so the counter shows both that opening was put off and
// that it happened once.
std::unique_ptr<AudioBackend> openTelling() {
    ++telling->opened;
    return std::make_unique<TellingDevice>(*telling);
}

// The opener is a plain function without captures and finds the record through the global pointer,
// so SetUp has to set that before a test calls open().
struct LateDeviceTest : ::testing::Test {
    Told told;
    LateAudioDevice device{openTelling};
    void SetUp() override { telling = &told; }
    void TearDown() override { telling = nullptr; }
};

}  // namespace

TEST_F(LateDeviceTest, BeforeItOpensNothingReachesTheDevice) {
    auto music = device.start(clip("music"), true, 0.5f);
    auto click = device.start(clip("click"), false, 1.0f);
    EXPECT_NE(music, 0u);
    EXPECT_NE(click, music);
    // Before opening, the late device answers with voice numbers of its own and has to take these
    // calls without a device behind it.
    device.setGain(music, 0.3f);
    device.hold(music, true);
    device.end(click);
    EXPECT_EQ(told.opened, 0);
    EXPECT_FALSE(device.isOpen());
}

TEST_F(LateDeviceTest, OnOpeningTheLoopsBeginAsTheyStandAndOneShotsAreNotPlayedLate) {
    auto music = device.start(clip("music"), true, 0.5f);
    auto wind = device.start(clip("wind"), true, 0.2f);
    device.start(clip("click"), false, 1.0f);  // due before the device opened
    auto ended = device.start(clip("ended"), true, 1.0f);
    device.setGain(music, 0.3f);
    device.hold(wind, true);
    device.end(ended);
    // Of four voices two are left to start: the click is a one-shot whose moment has passed, and
    // "ended" was stopped. "music" begins with its latest gain, 0.3, not the 0.5 it was started
    // with.
    device.open();
    device.open();
    EXPECT_EQ(told.opened, 1);
    ASSERT_EQ(told.voices.size(), 2u);
    EXPECT_EQ(told.voices[0].clip->name(), "music");
    EXPECT_FLOAT_EQ(told.voices[0].gain, 0.3f);
    EXPECT_FALSE(told.voices[0].held);
    EXPECT_EQ(told.voices[1].clip->name(), "wind");
    EXPECT_TRUE(told.voices[1].held);
    // Its voices go on being steered on the device.
    device.setGain(music, 0.9f);
    device.setLooping(music, false);
    device.end(wind);
    EXPECT_FLOAT_EQ(told.voices[0].gain, 0.9f);
    EXPECT_FALSE(told.voices[0].loop);
    EXPECT_TRUE(told.voices[1].ended);
}

TEST_F(LateDeviceTest, OnceOpenEveryVoicePlaysAtOnce) {
    device.open();
    auto click = device.start(clip("click"), false, 0.7f);
    device.hold(click, true);
    device.end(click);
    ASSERT_EQ(told.voices.size(), 1u);
    EXPECT_FLOAT_EQ(told.voices[0].gain, 0.7f);
    EXPECT_TRUE(told.voices[0].held);
    EXPECT_TRUE(told.voices[0].ended);
    // An ended voice is gone: what comes for it later is not passed on.
    device.setGain(click, 0.1f);
    EXPECT_FLOAT_EQ(told.voices[0].gain, 0.7f);
}

TEST(LateDevice, ADeviceThatCannotOpenLeavesItSilent) {
    // An opener that returns nothing still counts as opened. The device carries on as the silent
    // one, and voices started earlier can still be held and ended.
    LateAudioDevice device([] { return std::unique_ptr<AudioBackend>(); });
    auto music = device.start(clip("music"), true, 0.5f);
    device.open();
    EXPECT_TRUE(device.isOpen());
    EXPECT_STREQ(device.name(), "silent");
    device.hold(music, true);
    device.end(music);
}

TEST_F(LateDeviceTest, AnAudioSystemPlaysOnIt) {
    // Declared in the test body, so it is destroyed before the fixture's device, on which its
    // Audio still has a voice.
    Scene scene;
    Audio& audio = scene.system<Audio>();
    audio.useBackend(device);
    AudioSource& source = scene.create("speaker").addComponent<AudioSource>();
    source.clip = clip("music");
    source.loop = true;
    source.play();
    // Paused before the device exists, so the voice must begin there already held instead of
    // sounding until the next change.
    audio.pauseListener(true);
    device.open();
    ASSERT_EQ(told.voices.size(), 1u);
    EXPECT_TRUE(told.voices[0].held);
    audio.pauseListener(false);
    EXPECT_FALSE(told.voices[0].held);
    EXPECT_TRUE(source.isPlaying());
}
