// Sources and the listener keep time the same way on every backend: what a test or a script
// sees on the silent one is what a player hears.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/pool/pool.h"

using namespace engine;

namespace {

// One second of a quiet tone at 1000 samples a second.
std::shared_ptr<const AudioClip> secondClip() {
    return std::make_shared<AudioClip>("second", std::vector<float>(1000, 0.25f), 1000);
}

// A backend that writes down what the device was told, voice by voice.
struct RecordingBackend : SilentBackend {
    struct Channel {
        float gain = 0.0f;
        bool loop = false;
        bool held = false;
        bool ended = false;
    };
    std::vector<Channel> channels;  // index voice - 1

    Voice start(const std::shared_ptr<const AudioClip>&, bool loop, float gain) override {
        channels.push_back({gain, loop, false, false});
        // The voice is the number of channels so far, so the first is 1 and its record sits at
        // index 0. Channels are never removed, which keeps ended voices readable.
        return Voice(channels.size());
    }
    void setGain(Voice v, float gain) override { channels[v - 1].gain = gain; }
    void setLooping(Voice v, bool loop) override { channels[v - 1].loop = loop; }
    void hold(Voice v, bool held) override { channels[v - 1].held = held; }
    void end(Voice v) override { channels[v - 1].ended = true; }
};

struct AudioTest : ::testing::Test {
    RecordingBackend device;  // outlives the scene, whose Audio ends its voices on it
    Scene scene;
    // Fetched while the fixture is being built, so it has to be declared after the scene. SetUp
    // then puts the recording device in place before any source plays.
    Audio& audio = scene.system<Audio>();

    void SetUp() override { audio.useBackend(device); }

    AudioSource& makeSource(const std::string& name = "speaker") {
        AudioSource& source = scene.create(name).addComponent<AudioSource>();
        source.clip = secondClip();
        return source;
    }
};

// ---------------------------------------------------------------------------------------
// Play, pause, loop and stop on the voice's own clock

struct TimingStep {
    const char* action;  // play, pause, stop, listenerPause, listenerResume, appPause, appResume,
                         // loopOff, or "-"
    float advance;       // seconds of the sound step after the action
    bool playing;        // isPlaying afterwards
    // Position in the main clip in seconds. It goes back to 0 when the clip ends or is stopped,
    // but stays where it was on a pause.
    float time;          // time() afterwards
};

struct TimingCase {
    const char* name;
    bool loop;
    std::vector<TimingStep> steps;
};

// Carries out one action by name. "-" matches none of them, so that step only lets time pass; any
// other name not listed here does nothing as well.
void act(const std::string& action, AudioSource& source, Audio& audio) {
    // The application's pause goes through the scene and the listener's through Audio. They are
    // separate holds, and a voice moves on only when neither is in force.
    if (action == "appPause") source.scene().applicationPause(true);
    if (action == "appResume") source.scene().applicationPause(false);
    if (action == "play") source.play();
    if (action == "pause") source.pause();
    if (action == "stop") source.stop();
    if (action == "listenerPause") audio.pauseListener(true);
    if (action == "listenerResume") audio.pauseListener(false);
    if (action == "loopOff") source.loop = false;
}

// Clips last one second, so the times can be checked by hand. The loop goes 0.75 + 0.5 = 1.25 and
// wraps to 0.25, and three more whole passes leave it there. With looping switched off at 0.75 the
// pass still runs on to 0.95, and the next 0.1 s takes it over the end. In the background case
// appResume leaves the time at 0.3, because the listener's pause is still on.
const std::vector<TimingCase> kTimingCases = {
    {"a clip plays once and ends",
     false,
     {{"play", 0.5f, true, 0.5f}, {"-", 0.4f, true, 0.9f}, {"-", 0.2f, false, 0.0f}}},
    {"a looping clip wraps to its start",
     true,
     {{"play", 0.75f, true, 0.75f}, {"-", 0.5f, true, 0.25f}, {"-", 3.0f, true, 0.25f}}},
    {"pause holds and play goes on from there",
     false,
     {{"play", 0.3f, true, 0.3f}, {"pause", 0.5f, false, 0.3f}, {"play", 0.2f, true, 0.5f}}},
    {"stop rewinds",
     false,
     {{"play", 0.6f, true, 0.6f}, {"stop", 0.2f, false, 0.0f}, {"play", 0.1f, true, 0.1f}}},
    {"play while playing starts again",
     false,
     {{"play", 0.6f, true, 0.6f}, {"play", 0.1f, true, 0.1f}}},
    {"the listener's pause holds a source that still counts as playing",
     false,
     {{"play", 0.3f, true, 0.3f},
      {"listenerPause", 2.0f, true, 0.3f},
      {"listenerResume", 0.2f, true, 0.5f}}},
    {"a source paused under the listener's pause stays paused after it",
     false,
     {{"play", 0.2f, true, 0.2f},
      {"listenerPause", 0.0f, true, 0.2f},
      {"pause", 0.0f, false, 0.2f},
      {"listenerResume", 0.3f, false, 0.2f}}},
    {"the application in the background holds everything until it comes back",
     true,
     {{"play", 0.3f, true, 0.3f},
      {"appPause", 5.0f, true, 0.3f},
      {"listenerPause", 0.0f, true, 0.3f},
      {"appResume", 0.5f, true, 0.3f},
      {"listenerResume", 0.2f, true, 0.5f}}},
    {"looping switched off ends the clip after this pass",
     true,
     {{"play", 0.75f, true, 0.75f}, {"loopOff", 0.2f, true, 0.95f}, {"-", 0.1f, false, 0.0f}}},
};

TEST_F(AudioTest, VoicesKeepTimeAsTheTableSays) {
    for (const TimingCase& c : kTimingCases) {
        SCOPED_TRACE(c.name);
        AudioSource& source = makeSource(c.name);
        source.loop = c.loop;
        // The listener's pause belongs to the Audio that all cases share, not to the source, so
        // each case begins with it off.
        audio.pauseListener(false);
        for (const TimingStep& step : c.steps) {
            SCOPED_TRACE(step.action);
            act(step.action, source, audio);
            // Moves only the sound's clock. A step of 0 s checks what an action does by itself,
            // before any time has passed.
            audio.advance(step.advance);
            EXPECT_EQ(source.isPlaying(), step.playing);
            // The tolerance is a tenth of one sample at 1000 samples a second, enough to absorb
            // the rounding of summed times.
            EXPECT_NEAR(source.time(), step.time, 1e-4f);
        }
        // The cases share one scene, so a looping source left running would play on through those
        // that follow.
        source.stop();
    }
}

TEST_F(AudioTest, TheDeviceHearsHoldsGainsAndEnds) {
    AudioSource& music = makeSource("music");
    music.loop = true;
    music.volume = 0.5f;
    music.play();
    AudioSource& effects = makeSource("effects");
    // A one-shot brings its own volume, multiplied by the source's, so 0.5 on a source at full
    // volume reaches the device as 0.5.
    effects.playOneShot(secondClip(), 0.5f);
    ASSERT_EQ(device.channels.size(), 2u);
    EXPECT_TRUE(device.channels[0].loop);
    EXPECT_FLOAT_EQ(device.channels[0].gain, 0.5f);
    EXPECT_FLOAT_EQ(device.channels[1].gain, 0.5f);

    // The master volume reaches voices already playing at once: 0.5 * 0.5 = 0.25 without a sound
    // step in between.
    audio.setMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(device.channels[0].gain, 0.25f);
    // The source's volume is a plain field, so the device hears of a change only at the next
    // advance: 1.0 * 0.5 = 0.5.
    music.volume = 1.0f;
    audio.advance(0.1f);
    EXPECT_FLOAT_EQ(device.channels[0].gain, 0.5f);

    scene.applicationPause(true);
    EXPECT_TRUE(device.channels[0].held);
    EXPECT_TRUE(device.channels[1].held);
    scene.applicationPause(false);
    EXPECT_FALSE(device.channels[0].held);

    audio.pauseListener(true);
    EXPECT_TRUE(device.channels[0].held);
    EXPECT_TRUE(device.channels[1].held);
    // Paused while the listener holds it too. Each pause has to be lifted by itself, so releasing
    // the listener frees the one-shot but not the music.
    music.pause();
    audio.pauseListener(false);
    EXPECT_TRUE(device.channels[0].held) << "the source's own pause outlasts the listener's";
    EXPECT_FALSE(device.channels[1].held);

    music.stop();
    EXPECT_TRUE(device.channels[0].ended);
    // The one-shot has played 0.1 s from the advance above and nothing during the pauses, so one
    // more second takes it past its end.
    audio.advance(1.0f);
    EXPECT_TRUE(device.channels[1].ended) << "a one-shot ends with its clip";
    EXPECT_EQ(audio.voiceCount(), 0u);
}

TEST_F(AudioTest, OneShotsOverlapAndLeaveTheMainClipAlone) {
    AudioSource& source = makeSource();
    source.playOneShot(secondClip());
    audio.advance(0.5f);
    source.playOneShot(secondClip());
    EXPECT_EQ(audio.voiceCount(), 2u);
    EXPECT_FALSE(source.isPlaying()) << "isPlaying speaks of the main clip only";
    // The first one-shot now stands at 1.1 s and is over, while the second is at 0.6 s. The next
    // 0.5 s ends that one too.
    audio.advance(0.6f);
    EXPECT_EQ(audio.voiceCount(), 1u);
    audio.advance(0.5f);
    EXPECT_EQ(audio.voiceCount(), 0u);
}

TEST_F(AudioTest, NothingPlaysWithoutAClipOrOnAnInactiveSource) {
    AudioSource& empty = makeSource("empty");
    // Neither way of playing may start a voice without a clip, be it the source's own or the one
    // passed in.
    empty.clip = nullptr;
    empty.play();
    empty.playOneShot(nullptr);
    AudioSource& hidden = makeSource("hidden");
    hidden.gameObject().setActive(false);
    hidden.play();
    hidden.playOneShot(secondClip());
    EXPECT_EQ(audio.voiceCount(), 0u);
    EXPECT_FALSE(empty.isPlaying());
    EXPECT_FALSE(hidden.isPlaying());
}

TEST_F(AudioTest, PlayOnAwakePlaysAtEveryEnable) {
    GameObject& object = scene.create("ambience");
    // Made inactive first, so that the clip and playOnAwake are set before the source is enabled
    // for the first time.
    object.setActive(false);
    AudioSource& source = object.addComponent<AudioSource>();
    source.clip = secondClip();
    source.playOnAwake = true;
    EXPECT_FALSE(source.isPlaying());
    object.setActive(true);
    EXPECT_TRUE(source.isPlaying());
    audio.advance(0.4f);
    // Going inactive stops the clip instead of pausing it, so the 0.4 s played so far are
    // forgotten.
    object.setActive(false);
    object.setActive(true);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f) << "enabled again, it starts from the beginning";
}

// ---------------------------------------------------------------------------------------
// Sources on objects that go

TEST_F(AudioTest, SourcesOnRetiredObjectsStop) {
    Pool& pool = scene.system<Pool>();
    const Template& tmpl = pool.add({"crier", {}, Vec3(1.0f), [](GameObject& o) {
                                         // The source sits on a child object, so retiring the
                                         // parent has to reach the children for the sound to stop.
                                         GameObject& voice =
                                             o.scene().create("voice", &o.transform());
                                         auto& source = voice.addComponent<AudioSource>();
                                         source.clip = secondClip();
                                         source.loop = true;
                                         source.playOnAwake = true;
                                     }});
    struct Case {
        const char* name;
        void (*retire)(Scene&, Pool&, GameObject&);
    };
    const Case cases[] = {
        {"despawned", [](Scene&, Pool& p, GameObject& o) { p.despawn(o); }},
        {"destroyed",
         [](Scene& s, Pool&, GameObject& o) {
             s.destroy(o);
             // A tick of no length carries the destruction through without letting a sound run out
             // by itself.
             s.tick(0.0f);
         }},
        {"retired while active", [](Scene& s, Pool&, GameObject& o) { s.retire(o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& crier = pool.spawn(tmpl, Vec3(0.0f), Quat(1, 0, 0, 0));
        AudioSource* source = crier.getComponentInChildren<AudioSource>();
        ASSERT_TRUE(source);
        EXPECT_TRUE(source->isPlaying());
        // Adds a second voice next to the loop that playOnAwake started, so both kinds have to be
        // ended.
        source->playOneShot(secondClip());
        size_t ended = 0;
        // Channels from earlier cases stay in the record, so only the difference between the two
        // counts belongs to this case. Each bool adds 0 or 1.
        for (auto& channel : device.channels) ended += channel.ended;
        c.retire(scene, pool, crier);
        EXPECT_EQ(audio.voiceCount(), 0u);
        size_t endedAfter = 0;
        for (auto& channel : device.channels) endedAfter += channel.ended;
        EXPECT_EQ(endedAfter - ended, 2u) << "the device stops the loop and the one-shot";
    }
}

TEST_F(AudioTest, TheFramesSoundStepUsesTheRealFrameTime) {
    AudioSource& source = makeSource();
    source.play();
    scene.time().setTimeScale(0.0f);  // a paused game still plays its sounds on
    scene.tick(0.25f);
    // The tick leaves the sound where it is and this call moves it by the frame's unscaled length.
    // Were both to do it, the time would be 0.5 and not 0.25.
    stepAudio(scene);
    EXPECT_NEAR(source.time(), 0.25f, 1e-5f);
}

TEST(AudioScene, AReloadStopsEverything) {
    // Declared before the scene so that it outlives it; the scene's Audio still has a voice on it
    // at the end.
    RecordingBackend device;
    Scene scene([](Scene& s) {
        auto& source = s.create("music").addComponent<AudioSource>();
        source.clip = secondClip();
        source.loop = true;
        source.playOnAwake = true;
    });
    // Set before build(), because the builder's source starts playing as soon as the scene is
    // built.
    scene.system<Audio>().useBackend(device);
    scene.build();
    ASSERT_EQ(device.channels.size(), 1u);
    // Only asks for the reload; the tick below carries it out, ending the old voice and running
    // the builder again.
    scene.requestReload();
    scene.tick(0.1f);
    EXPECT_TRUE(device.channels[0].ended);
    EXPECT_EQ(scene.system<Audio>().voiceCount(), 1u) << "the rebuilt scene plays its own";
}

TEST(AudioScene, StepAudioMakesNoSystemInASilentScene) {
    Scene scene;
    scene.tick(0.1f);
    stepAudio(scene);
    // findSystem only looks, whereas system() would create an Audio and defeat the check.
    EXPECT_EQ(scene.findSystem<Audio>(), nullptr);
}

// ---------------------------------------------------------------------------------------
// Clips and the synthesiser

TEST(AudioClipTest, SamplesAreClippedAndNonNumbersSilenced) {
    // Values beyond 1 in size are clipped to it, and NaN and infinity become silence, not full
    // volume. Five samples at 100 a second last 0.05 s, and 10 bytes means two for each sample,
    // which is why 0.5 comes back only approximately.
    AudioClip clip("edge", {0.5f, 2.0f, -3.0f, NAN, INFINITY}, 100);
    EXPECT_NEAR(clip.sample(0), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(clip.sample(1), 1.0f);
    EXPECT_FLOAT_EQ(clip.sample(2), -1.0f);
    EXPECT_FLOAT_EQ(clip.sample(3), 0.0f);
    EXPECT_FLOAT_EQ(clip.sample(4), 0.0f);
    EXPECT_FLOAT_EQ(clip.duration(), 0.05f);
    EXPECT_EQ(clip.bytes(), 10u);
}

TEST(SynthTest, TonesHaveTheirLengthAndStayInRange) {
    const int rate = 22050;
    for (synth::Wave wave :
         {synth::Wave::Sine, synth::Wave::Triangle, synth::Wave::Square, synth::Wave::Saw}) {
        SCOPED_TRACE(int(wave));
        // Glides from 110 to 3000 Hz over half a second, which covers low and high pitches for
        // each wave. At 22050 samples a second that makes 11025 samples.
        synth::Samples s = synth::tone({wave, 110.0f, 3000.0f, 0.5f, 6.0f, 0.02f}, rate);
        EXPECT_EQ(s.size(), size_t(rate / 2));
        EXPECT_LE(synth::peak(s), 1.1f);  // the band-limited edges may overshoot a little
        // A lower bound as well, or a tone of pure silence would pass.
        EXPECT_GT(synth::peak(s), 0.5f);
    }
    // A tone of no length gives no samples at all.
    EXPECT_TRUE(synth::tone({synth::Wave::Sine, 440.0f, 440.0f, 0.0f}, rate).empty());
}

TEST(SynthTest, ASineHasItsPitch) {
    const int rate = 8000;
    synth::Samples s = synth::tone({synth::Wave::Sine, 100.0f, 100.0f, 1.0f}, rate);
    int rising = 0;
    // Counts the crossings from below zero to zero or above, one for each cycle, so 100 Hz over
    // one second gives about 100. The count may be one off, because a cycle that begins at the
    // very first sample has nothing before it to cross from.
    for (size_t i = 1; i < s.size(); ++i) rising += s[i - 1] < 0.0f && s[i] >= 0.0f;
    EXPECT_NEAR(rising, 100, 1);
}

TEST(SynthTest, ShapedSoundsStartAndEndInSilence) {
    const int rate = 22050;
    // A constant 1 makes the result the envelope itself, so each sample can be read as the gain at
    // that moment.
    synth::Samples s(size_t(rate), 1.0f);
    synth::shape(s, {0.01f, 0.2f, 0.3f, 0.05f}, rate);
    EXPECT_FLOAT_EQ(s.front(), 0.0f);
    EXPECT_FLOAT_EQ(s.back(), 0.0f);
    EXPECT_NEAR(s[size_t(0.01f * rate)], 1.0f, 0.01f);  // full at the end of the attack
    // 0.9 s lies after the attack and decay, over by 0.21 s, and before the release that fills the
    // last 0.05 s.
    EXPECT_NEAR(s[size_t(0.9f * rate)], 0.3f, 0.01f);   // settled on the sustain
    // Lengths longer than the sound itself are cut to it.
    synth::Samples shortOne(10, 1.0f);
    // Ten samples last less than half a millisecond against lengths of a full second, and both
    // ends must still come out at zero.
    synth::shape(shortOne, {1.0f, 1.0f, 1.0f, 1.0f}, rate);
    EXPECT_FLOAT_EQ(shortOne.front(), 0.0f);
    EXPECT_FLOAT_EQ(shortOne.back(), 0.0f);
}

TEST(SynthTest, FiltersPassWhatTheyShouldAndStayStable) {
    const int rate = 22050;
    auto level = [&](float hz, synth::Filter f) {
        synth::Samples s = synth::tone({synth::Wave::Sine, hz, hz, 0.5f}, rate);
        synth::filter(s, f, rate);
        // Skips the first quarter second, half of the tone, so that the filter's settling isn't
        // taken for its steady level.
        return synth::peak(synth::Samples(s.begin() + rate / 4, s.end()));
    };
    struct Case {
        const char* name;
        synth::Filter filter;
        float passHz, stopHz;
    };
    // Each stop frequency lies a factor of 8 or 10 from the filter's own, far enough for a gentle
    // slope to bring the level below 0.1.
    const Case cases[] = {
        {"low pass", {synth::Pass::Low, 500.0f, 500.0f, 0.707f}, 100.0f, 4000.0f},
        {"high pass", {synth::Pass::High, 2000.0f, 2000.0f, 0.707f}, 8000.0f, 200.0f},
        {"band pass", {synth::Pass::Band, 1000.0f, 1000.0f, 2.0f}, 1000.0f, 8000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(level(c.passHz, c.filter), 0.6f);
        EXPECT_LT(level(c.stopHz, c.filter), 0.1f);
    }
    // A steep glide with a high resonance never blows up.
    synth::Samples n = synth::noise(1.0f, 7, rate);
    synth::filter(n, {synth::Pass::Band, 50.0f, 9000.0f, 12.0f}, rate);
    // The bound is loose because a resonant filter may well amplify; what matters is that the
    // level stays limited and finite.
    EXPECT_LT(synth::peak(n), 20.0f);
    EXPECT_TRUE(std::isfinite(synth::peak(n)));
}

TEST(SynthTest, NoiseRepeatsForItsSeed) {
    EXPECT_EQ(synth::noise(0.1f, 3, 22050), synth::noise(0.1f, 3, 22050));
    // A different seed must give different noise, or the seed would have no effect and the check
    // above would prove little.
    EXPECT_NE(synth::noise(0.1f, 3, 22050), synth::noise(0.1f, 4, 22050));
    EXPECT_LE(synth::peak(synth::noise(1.0f, 3, 22050)), 1.0f);
}

TEST(SynthTest, MixingGrowsOrWrapsAround) {
    synth::Samples into(4, 0.0f);
    // Three samples placed at index 3 reach index 5, so the buffer grows from 4 to 6 samples. The
    // gain of 0.5 applies to what is added.
    synth::mix(into, {1.0f, 1.0f, 1.0f}, 3, 0.5f);
    EXPECT_EQ(into, (synth::Samples{0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f}));
    synth::Samples loop(4, 0.0f);
    // Six samples from index 2 fall on 2, 3, 0, 1, 2 and 3. The length stays 4 and the overlaps
    // add up: index 2 gets 1 + 5 and index 3 gets 2 + 6.
    synth::mixLooped(loop, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}, 2, 1.0f);
    EXPECT_EQ(loop, (synth::Samples{3.0f + 0.0f, 4.0f, 1.0f + 5.0f, 2.0f + 6.0f}));
}

TEST(SynthTest, NormaliseAndFadeEnds) {
    synth::Samples s{0.1f, -0.4f, 0.2f, 0.3f};
    // The peak is taken by size, not sign: -0.4 is the largest here, so everything is doubled.
    synth::normalise(s, 0.8f);
    EXPECT_FLOAT_EQ(synth::peak(s), 0.8f);
    synth::Samples silent(3, 0.0f);
    // Silence has no peak to scale by, so it must come back unchanged and not as a division by
    // zero.
    synth::normalise(silent, 0.8f);
    EXPECT_EQ(silent, synth::Samples(3, 0.0f));
    synth::Samples ones(100, 1.0f);
    // 0.1 s at 100 samples a second fades ten samples at each end, which leaves the middle at full
    // level.
    synth::fadeEnds(ones, 0.1f, 100);
    EXPECT_FLOAT_EQ(ones.front(), 0.0f);
    EXPECT_FLOAT_EQ(ones.back(), 0.0f);
    EXPECT_FLOAT_EQ(ones[50], 1.0f);
}

}  // namespace
