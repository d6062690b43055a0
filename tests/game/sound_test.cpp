// The game's sounds: what the synthesiser makes, the music through menus and battles, the music
// and sound switches, and the effects the game already plays.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/ui/ui.h"
#include "game/sounds/sound_recipes.h"
#include "game/sounds/sounds.h"
#include "game_test_support.h"

using namespace gametest;
using game::sound;

namespace {

// ---------------------------------------------------------------------------------------
// Synthesis

struct expectedLength {
    sound id;
    // Both limits are allowed values: a clip of exactly minSeconds or maxSeconds passes.
    float minSeconds, maxSeconds;
};

// Effects are short; the jingles that end a battle or announce one may take two seconds.
const expectedLength kLengths[] = {
    {sound::button, 0.05f, 0.15f},    {sound::spearThrow, 0.2f, 0.4f},  {sound::hit, 0.15f, 0.35f},
    {sound::animalHurt, 0.2f, 0.4f},  {sound::animalDeath, 0.5f, 1.2f}, {sound::coin, 0.3f, 0.7f},
    {sound::merge, 0.4f, 1.0f},       {sound::buy, 0.3f, 0.8f},         {sound::win, 1.2f, 2.5f},
    {sound::loss, 1.2f, 2.5f},        {sound::bossWarning, 1.0f, 2.0f}, {sound::fury, 0.8f, 1.6f},
    {sound::battleStart, 0.8f, 1.6f},
};

TEST(soundSynthesis, EveryEffectHasItsLengthStaysInRangeAndStartsAndEndsSilent) {
    // Ties the table to the list of sounds: a sound added without a row here makes the counts
    // differ and ends the test.
    ASSERT_EQ(std::size(kLengths), game::kSoundCount);
    for (const expectedLength& e : kLengths) {
        SCOPED_TRACE(std::string(game::soundName(e.id)));
        game::soundKit::Samples s = game::soundKit::makeEffect(e.id);
        float seconds = float(s.size()) / float(game::soundKit::kRate);
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);
        float peak = engine::synth::peak(s);
        EXPECT_LE(peak, 1.0f);
        EXPECT_GE(peak, 0.3f) << "loud enough to be heard";
        // ASSERT ends the whole test at the first sample that is NaN or infinite, so the clips
        // after it are not looked at.
        for (float x : s) ASSERT_TRUE(std::isfinite(x));
        // No click: the sound rises from silence and falls back to it. Within a millisecond of
        // either end it stays under a straight ramp from 0 to its peak, which a step would break.
        const size_t ramp = size_t(game::soundKit::kRate / 1000);
        // Checks both ends in one pass, the second index running backwards from the last sample.
        // With a ramp of 40 samples and a peak of 0.8, sample 10 may reach 0.2; the added 1e-6
        // leaves room for rounding. The clip has to be longer than the ramp, and the shortest
        // length allowed above is fifty times as long.
        for (size_t i = 0; i < ramp; ++i) {
            float bound = peak * float(i) / float(ramp) + 1e-6f;
            EXPECT_LE(std::abs(s[i]), bound) << "start, sample " << i;
            EXPECT_LE(std::abs(s[s.size() - 1 - i]), bound) << "end, sample " << i;
        }
        // Stricter than the ramp, which would let the outermost samples be off by 1e-6.
        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_EQ(s.back(), 0.0f);
    }
}

TEST(soundSynthesis, TheTuneIsOneSeamlessLoop) {
    game::soundKit::Samples tune = game::soundKit::makeTune();
    EXPECT_EQ(tune.size(), size_t(game::soundKit::kTuneSeconds * game::soundKit::kRate));
    float peak = engine::synth::peak(tune);
    EXPECT_LE(peak, 1.0f);
    EXPECT_GE(peak, 0.5f);
    // Across the seam the wave moves no more than it does from one sample to the next inside.
    float largestStep = 0.0f;
    // Finds the largest jump between neighbours inside the tune, the yardstick for the jump from
    // the last sample back to the first.
    for (size_t i = 1; i < tune.size(); ++i)
        largestStep = std::max(largestStep, std::abs(tune[i] - tune[i - 1]));
    EXPECT_LE(std::abs(tune.front() - tune.back()), largestStep);
    // A fixed limit as well, since a tune with large jumps inside would make the comparison above
    // easy to pass.
    EXPECT_LT(std::abs(tune.front() - tune.back()), 0.05f);
}

TEST(soundSynthesis, TheTuneMadeBarByBarIsTheTuneMadeAtOnce) {
    game::soundKit::tuneMaker slices;
    // Starts at 1 to count the call that answers false and ends the loop: fifteen true answers and
    // that one make 16.
    int bars = 1;
    while (slices.addBar()) ++bars;
    EXPECT_EQ(bars, 16);
    // Compares the samples for exact equality, so making the tune in slices may not change even
    // the rounding.
    EXPECT_EQ(slices.finish(), game::soundKit::makeTune());
}

TEST(soundSynthesis, TheBankHoldsEveryClipAndSaysHowLargeItIs) {
    game::soundBank bank = game::makeSounds();
    ASSERT_TRUE(bank.complete());
    // Starts from the music and adds each effect below, so the bank's own total has to count each
    // clip once.
    size_t bytes = bank.music()->bytes();
    // The casts rely on the sounds being numbered from 0 without gaps.
    for (size_t i = 0; i < game::kSoundCount; ++i) {
        auto clip = bank.effect(sound(i));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), game::soundName(sound(i)));
        EXPECT_EQ(clip->sampleRate(), game::soundKit::kRate);
        bytes += clip->bytes();
    }
    EXPECT_EQ(bank.bytes(), bytes);
    EXPECT_FLOAT_EQ(bank.music()->duration(), game::soundKit::kTuneSeconds);
}

TEST(soundSynthesis, AClipAskedForEarlyIsMadeOnTheSpot) {
    game::soundBank bank;
    EXPECT_FALSE(bank.complete());
    EXPECT_TRUE(bank.effect(sound::win));
    EXPECT_TRUE(bank.music());
    // The bank holds one clip for each sound and the tune. Two of those were made by the requests
    // above, so with 13 sounds 12 pieces are left.
    int pieces = 0;
    while (bank.makeNext()) ++pieces;
    EXPECT_EQ(pieces, int(game::kSoundCount) - 1) << "the early clips are not made twice";
    EXPECT_TRUE(bank.complete());
}

TEST(soundNames, NamesAndIdsGoBothWays) {
    for (size_t i = 0; i < game::kSoundCount; ++i)
        EXPECT_EQ(game::soundNamed(game::soundName(sound(i))), sound(i));
    // The name differs from the enumerator here, since throw is a reserved word in C++ and cannot
    // be one.
    EXPECT_EQ(game::soundNamed("throw"), sound::spearThrow);
    EXPECT_FALSE(game::soundNamed("trumpet"));
}

// ---------------------------------------------------------------------------------------
// The running game

// Writes down the names of the clips the device was asked to play, like a device one hears.
struct clipRecorder : engine::SilentBackend {
    // In the order of starting and never cleared, so the counts are totals since the test began.
    std::vector<std::string> started;
    bool audible() const override { return true; }
    Voice start(const std::shared_ptr<const engine::AudioClip>& clip, bool loop,
                float gain) override {
        // Recorded when a clip starts, so a looping clip counts once however often it comes round.
        // The silent backend then does the real bookkeeping and supplies the voice.
        started.push_back(clip->name());
        return SilentBackend::start(clip, loop, gain);
    }
    int count(const std::string& name) const {
        return int(std::count(started.begin(), started.end(), name));
    }
};

class gameSound : public gameFixture {
public:
    // Hides the base fixture's member of the same name, which has to be written
    // gameFixture::device. As a member of the derived class it is destroyed before the inherited
    // session, which is why TearDown ends the session by hand.
    clipRecorder device;

    void SetUp() override { setFirstWave({{ENEMY_TYPE::BOAR, 30.0f, false}}); }
    // The scene plays on `device` to its end, so it must go first.
    void TearDown() override { session.reset(); }
    void begin() {
        // Must come first: audio() looks its system up in the scene, and there is no scene before
        // the session. Whatever plays during start() does not reach the recorder.
        start();
        audio().useBackend(device);
    }
    engine::Audio& audio() { return scene().system<engine::Audio>(); }
    // Looked up on each call and not stored, because a new session or a reloaded scene has another
    // source.
    engine::AudioSource& music() {
        return *manager().bgmController->getComponent<engine::AudioSource>();
    }
    // The click handlers take the opposite of the state wanted: soundSwitch(false) passes true,
    // and isSoundOn ends up false.
    void soundSwitch(bool on) { ui().soundEffectOptionClick(!on); }
    void musicSwitch(bool on) { ui().musicOptionClick(!on); }
    void stepSound(float seconds) {
        seconds = std::max(seconds, 0.0f);
        // Adding a half rounds to the nearest frame. With a frame of 1/60 second, 2 seconds give
        // 120 frames even when the division lands just below 120. The audio is stepped after each
        // frame, in step with the game.
        for (int i = 0; i < int(seconds / engine::Driver::frameDelta + 0.5f); ++i) {
            session->tickFrame();
            engine::stepAudio(scene());
        }
    }
    void pressButton(const char* path) {
        engine::GameObject* button = scene().find(path);
        // Leaves this helper only; the test that called it goes on after the failure.
        ASSERT_TRUE(button) << path;
        // Calls the handler directly, with no pointer involved, so nothing is learnt about whether
        // the button could be reached on screen.
        button->getComponent<engine::Button>()->onClick();
    }
};

}  // namespace

TEST_F(gameSound, TheMusicWaitsOnTheMenuAndPlaysInBattle) {
    begin();
    ASSERT_TRUE(manager().bgmController);
    EXPECT_FALSE(music().isPlaying()) << "the menu is quiet";
    flyToBattle();
    EXPECT_TRUE(music().isPlaying());
    EXPECT_TRUE(music().loop);
    EXPECT_EQ(device.count("music"), 1);
    stepSound(2.0f);
    float where = music().time();
    EXPECT_GT(where, 1.5f);

    manager().showLevelResult(true);
    // Gives the result screen time to come up, since the music is checked against that screen and
    // not against the call above.
    seconds(1.1f);
    EXPECT_FALSE(music().isPlaying()) << "the result screen pauses it";
    call("nextLevel");
    EXPECT_FALSE(music().isPlaying());
    flyToBattle();
    EXPECT_TRUE(music().isPlaying());
    EXPECT_NEAR(music().time(), where, 0.05f) << "the next battle goes on where the last left off";
    // Still one start after two battles: the music was paused and resumed. Starting it afresh
    // would have recorded a second one.
    EXPECT_EQ(device.count("music"), 1);
}

TEST_F(gameSound, TheMusicSwitch) {
    begin();
    flyToBattle();
    musicSwitch(false);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_FALSE(saved().isMusicOn);
    musicSwitch(true);
    EXPECT_TRUE(music().isPlaying()) << "switched on in a battle, it plays at once";
    EXPECT_TRUE(saved().isMusicOn);

    manager().showLevelResult(false);
    seconds(1.1f);
    call("backToMenuLevel");
    // Off and on again on the menu, so that the switch has really changed and still does not start
    // the music.
    musicSwitch(false);
    musicSwitch(true);
    EXPECT_FALSE(music().isPlaying()) << "switched on on the menu, it waits for the battle";
    musicSwitch(false);
    flyToBattle();
    EXPECT_FALSE(music().isPlaying()) << "a battle with the music off stays quiet";
}

TEST_F(gameSound, TheSoundSwitchHoldsEverythingAndPlaysNoEffect) {
    begin();
    flyToBattle();
    // Taken with the music already playing, so the checks below measure only what the coin adds.
    size_t voices = audio().voiceCount();
    soundSwitch(false);
    EXPECT_TRUE(audio().listenerPaused());
    EXPECT_FALSE(saved().isSoundOn);
    game::playSound(scene(), sound::coin);
    EXPECT_EQ(audio().voiceCount(), voices) << "no effect while sound is off";
    stepSound(1.0f);
    // A full second was stepped, so music that was still running would have moved well past 0.05.
    EXPECT_NEAR(music().time(), 0.0f, 0.05f) << "the music holds too";

    soundSwitch(true);
    EXPECT_FALSE(audio().listenerPaused());
    game::playSound(scene(), sound::coin);
    EXPECT_EQ(audio().voiceCount(), voices + 1);
    EXPECT_EQ(device.count("coin"), 1);
}

TEST_F(gameSound, SettingsSavedOffAreAppliedAtTheStart) {
    game::gameSaveStatus r = game::freshSaveStatus();
    r.heroAreaList = {{0, 0, 1}};
    r.isMusicOn = false;
    r.isSoundOn = false;
    {
        // The first session exists only to write the save. The begin() below builds another on the
        // same folder, which reads the switches back.
        start();
        saved() = r;
        manager().saveGame();
    }
    begin();
    EXPECT_TRUE(audio().listenerPaused());
    game::playSound(scene(), sound::coin);
    EXPECT_EQ(device.count("coin"), 0) << "no effect while the saved switch is off";
    flyToBattle();
    EXPECT_FALSE(music().isPlaying());
}

TEST_F(gameSound, ANewGameDoesNotInheritTheLastOnesSwitch) {
    // The bank lives for the process; the switch belongs to the game that set it.
    begin();
    soundSwitch(false);
    tempFolder fresh;
    // Ends the old game before the new one is built. The assignment alone would construct the new
    // session first and have both alive for a moment.
    session.reset();
    session = std::make_unique<game::gameSession>(data, fresh.path, 1);
    audio().useBackend(device);
    game::playSound(scene(), sound::coin);
    EXPECT_EQ(device.count("coin"), 1) << "a fresh game starts with its sound on";
    // The folder is local to this test and goes before TearDown runs, so the session using it has
    // to end here.
    session.reset();
}

TEST_F(gameSound, ButtonsTheBattleStartAndTheResultsSound) {
    begin();
    pressButton("canvasGrp/mainMunGrp/startGameBtn");
    EXPECT_EQ(device.count("button"), 1);
    ASSERT_TRUE(runUntil([&] { return manager().isCameraToFightPos; }));
    EXPECT_EQ(device.count("battleStart"), 1);

    manager().showLevelResult(false);
    seconds(1.1f);
    EXPECT_EQ(device.count("loss"), 1);
    pressButton("canvasGrp/resultMenu/looseGrp/retryButton");
    EXPECT_EQ(device.count("button"), 2);
    // No wait is needed before this check, unlike the first battle, which had to let the camera
    // arrive.
    EXPECT_EQ(device.count("battleStart"), 2) << "a retry starts a battle too";

    manager().showLevelResult(true);
    seconds(1.1f);
    EXPECT_EQ(device.count("win"), 1);
}

TEST_F(gameSound, EffectsByName) {
    begin();
    EXPECT_TRUE(game::playSound(scene(), "hit"));
    EXPECT_EQ(device.count("hit"), 1);
    // The refusal is written to stderr, so it is captured for the check below, which also ends the
    // capture.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(game::playSound(scene(), "trumpet"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("trumpet"), std::string::npos);
}

TEST_F(gameSound, AReloadedSceneHasItsMusicAgain) {
    begin();
    call("restartScene");
    // Lets the reload take place before the recorder is put in again; the new scene does not carry
    // over the device set on the old one.
    frames(2);
    audio().useBackend(device);
    flyToBattle();
    EXPECT_TRUE(music().isPlaying());
}

TEST_F(gameSound, TheBankIsMadeOverTheFirstFramesOfAGameOneHears) {
    // Built by hand and not by start(), with the fixture's own device named in full because the
    // recorder hides it.
    session = std::make_unique<game::gameSession>(data, folder.path, 1, screen,
                                                  &this->gameFixture::device, false);
    audio().useBackend(device);
    frames(60);
    // The bank is shared by the process, so tests that ran earlier may have made some of the clips
    // already.
    EXPECT_TRUE(game::sounds().complete());
}

// Nobody hears the headless build: it makes no sound, and its music is silence as long as the
// tune, so the music loops in time as it would anywhere.
TEST_F(gameSound, AGameNobodyHearsMakesNoSound) {
    // Compared with its own earlier size and not with zero, because other tests in this process
    // may have filled the bank.
    size_t before = game::sounds().bytes();
    // Not begin(), which would put in the recorder, a device that reports itself audible.
    start();
    frames(60);
    EXPECT_EQ(game::sounds().bytes(), before) << "nothing made over the first frames";
    flyToBattle();
    seconds(6.0f);
    EXPECT_EQ(game::sounds().bytes(), before) << "nor for the battle's effects";
    ASSERT_TRUE(music().isPlaying());
    const engine::AudioClip& tune = *music().clip;
    EXPECT_FLOAT_EQ(tune.duration(), game::soundKit::kTuneSeconds);
    EXPECT_TRUE(std::all_of(tune.pcm().begin(), tune.pcm().end(), [](int16_t s) { return s == 0; }));
}
