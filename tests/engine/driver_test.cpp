// The scripted driver: commands, their checks and errors, and the inputs they make.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/core.h"
#include "engine/driver/driver.h"

using namespace engine;
using nlohmann::json;

namespace {

// Remembers the touch phases seen in each frame.
struct TouchWatcher : Component {
    // One entry per touch per frame, in the order seen, so a touch held over several frames adds
    // an entry for each of them.
    std::vector<std::string> phases;
    void update() override {
        const Input& in = scene().input();
        for (const Touch& t : in.touches()) {
            // Indexed by the numeric value of the phase, so the order of these names has to follow
            // the order of the phase enum.
            const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
            phases.push_back(names[int(t.phase)]);
        }
    }
};

// Counts the application events the driver sends.
struct ApplicationWatcher : Component {
    // Counts each call whatever its argument, so a pause and a resume both add one.
    int pauses = 0;
    int quits = 0;
    void onApplicationPause(bool) override { ++pauses; }
    void onApplicationQuit() override { ++quits; }
};

// The driver refers to the scene and the output stream, so both are declared before it: members
// are built in order of declaration and destroyed in reverse.
struct DriverTest : ::testing::Test {
    Scene scene;
    std::ostringstream out;
    // The driver advances time only through this callback, one tick per frame. The empty hooks are
    // why well-formed set, press, query and shot commands answer with an error in this fixture.
    Driver driver{scene, [this] { scene.tick(Driver::frameDelta); }, {}, out};
    // Parses everything printed since the stream was last cleared, one JSON document per line.
    // Output that is not JSON makes the parser throw, which fails the test.
    std::vector<json> lines() {
        std::vector<json> parsed;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) parsed.push_back(json::parse(line));
        return parsed;
    }
};

struct BadLine {
    const char* line;
    // The complete message, compared word for word, so a change to the driver's wording has to be
    // made here too.
    const char* error;
};

// Every command with a wrong count, each kind of bad number, the caps, stray arguments and
// hooks the scene does not have.
const BadLine badLines[] = {
    {"jump 3",
     "unknown command 'jump' (commands: wait, frames, tap, drag, point, key, press, call, set, pause, "
     "resume, clock, quit, state, query, shot)"},
    {"key tab", "key: no key 'tab' (left, right, up, down, a, d, space, escape, enter)"},
    {"clock 1e10", "clock: SECONDS must be from -315576000 to 315576000 (ten years of the calendar), got '1e10'"},
    // Counts.
    {"wait", "wait: expects 'wait SECONDS', got 0 arguments"},
    {"wait 1 2", "wait: expects 'wait SECONDS', got 2 arguments"},
    {"frames", "frames: expects 'frames N', got 0 arguments"},
    {"frames 1 2", "frames: expects 'frames N', got 2 arguments"},
    {"tap 1", "tap: expects 'tap X Y', got 1 argument"},
    {"tap 1 2 3", "tap: expects 'tap X Y', got 3 arguments"},
    {"drag 1 2 3", "drag: expects 'drag X1 Y1 X2 Y2 [SECONDS]', got 3 arguments"},
    {"drag 1 2 3 4 5 6", "drag: expects 'drag X1 Y1 X2 Y2 [SECONDS]', got 6 arguments"},
    {"press", "press: expects 'press PATH', got 0 arguments"},
    {"press a b", "press: expects 'press PATH', got 2 arguments"},
    {"call", "call: expects 'call OPERATION', got 0 arguments"},
    {"call a b", "call: expects 'call OPERATION', got 2 arguments"},
    {"set a.b", "set: expects 'set OBJECT.FIELD VALUE', got 1 argument"},
    {"set a.b 1 2", "set: expects 'set OBJECT.FIELD VALUE', got 3 arguments"},
    {"pause now", "pause: expects 'pause', got 1 argument"},
    {"resume now", "resume: expects 'resume', got 1 argument"},
    {"quit extra", "quit: expects 'quit', got 1 argument"},
    {"state extra", "state: expects 'state', got 1 argument"},
    {"query", "query: expects 'query PATH', got 0 arguments"},
    {"query a b", "query: expects 'query PATH', got 2 arguments"},
    {"shot", "shot: expects 'shot FILE', got 0 arguments"},
    {"shot a.png b.png", "shot: expects 'shot FILE', got 2 arguments"},
    // Numbers that are no decimals, or no finite 32-bit float.
    {"wait 0x10",
     "wait: SECONDS must be a finite decimal number such as 12, -0.5 or 2e3, got '0x10'"},
    {"wait inf",
     "wait: SECONDS must be a finite decimal number such as 12, -0.5 or 2e3, got 'inf'"},
    {"wait nan",
     "wait: SECONDS must be a finite decimal number such as 12, -0.5 or 2e3, got 'nan'"},
    {"wait +1", "wait: SECONDS must be a finite decimal number such as 12, -0.5 or 2e3, got '+1'"},
    {"wait 1.", "wait: SECONDS must be a finite decimal number such as 12, -0.5 or 2e3, got '1.'"},
    {"wait .5", "wait: SECONDS must be a finite decimal number such as 12, -0.5 or 2e3, got '.5'"},
    {"wait 1e", "wait: SECONDS must be a finite decimal number such as 12, -0.5 or 2e3, got '1e'"},
    {"wait 1E3",
     "wait: SECONDS must be a finite decimal number such as 12, -0.5 or 2e3, got '1E3'"},
    {"wait 1e999",
     "wait: SECONDS must be a finite decimal number such as 12, -0.5 or 2e3, got '1e999'"},
    {"wait abc",
     "wait: SECONDS must be a finite decimal number such as 12, -0.5 or 2e3, got 'abc'"},
    {"tap 1e39 0", "tap: X must be a finite decimal number such as 12, -0.5 or 2e3, got '1e39'"},
    {"tap 0 -inf", "tap: Y must be a finite decimal number such as 12, -0.5 or 2e3, got '-inf'"},
    {"drag 0 0 nan 1",
     "drag: X2 must be a finite decimal number such as 12, -0.5 or 2e3, got 'nan'"},
    {"drag 0 0 1 1 0x1",
     "drag: SECONDS must be a finite decimal number such as 12, -0.5 or 2e3, got '0x1'"},
    {"frames 1.5", "frames: N must be a whole count such as 0 or 60, got '1.5'"},
    {"frames -2", "frames: N must be a whole count such as 0 or 60, got '-2'"},
    {"frames 1e3", "frames: N must be a whole count such as 0 or 60, got '1e3'"},
    {"frames 0x10", "frames: N must be a whole count such as 0 or 60, got '0x10'"},
    {"frames +5", "frames: N must be a whole count such as 0 or 60, got '+5'"},
    // Caps: a day of game time for every command that advances time.
    {"wait -1", "wait: SECONDS must be from 0 to 86400 (a day of game time), got '-1'"},
    {"wait 86400.01", "wait: SECONDS must be from 0 to 86400 (a day of game time), got '86400.01'"},
    {"wait 1e12", "wait: SECONDS must be from 0 to 86400 (a day of game time), got '1e12'"},
    {"frames 5184001", "frames: N must be from 0 to 5184000 (a day of game time), got '5184001'"},
    {"frames 1000000000",
     "frames: N must be from 0 to 5184000 (a day of game time), got '1000000000'"},
    {"frames 99999999999999999999999",
     "frames: N must be from 0 to 5184000 (a day of game time), got '99999999999999999999999'"},
    {"drag 0 0 1 1 86401",
     "drag: SECONDS must be from 0 to 86400 (a day of game time), got '86401'"},
    {"drag 0 0 1 1 -0.5", "drag: SECONDS must be from 0 to 86400 (a day of game time), got '-0.5'"},
    {"point 5", "point: expects 'point X Y', got 1 argument"},
    {"key space held", "key: the state is down or up, got 'held'"},
    // Paths and field names.
    {"press a//b", "press: PATH must be names joined by '/', got 'a//b'"},
    {"query /a", "query: PATH must be names joined by '/', got '/a'"},
    {"query a/", "query: PATH must be names joined by '/', got 'a/'"},
    {"set gameData 3", "set: name the field as OBJECT.FIELD, got 'gameData'"},
    {"set .gameMoney 3", "set: name the field as OBJECT.FIELD, got '.gameMoney'"},
    {"set gameData. 3", "set: name the field as OBJECT.FIELD, got 'gameData.'"},
    {"set a.b.c 3", "set: name the field as OBJECT.FIELD, got 'a.b.c'"},
    // Well-formed, but this scene cannot do them.
    {"call nothingWired", "call: no operation named 'nothingWired' is wired in the scene"},
    {"set a.b 1", "set: no fields can be set yet"},
    {"press x", "press: there is no user interface"},
    {"query x", "query: there is no user interface yet"},
    {"shot a.png", "shot: this build has no renderer"},
};

}  // namespace

TEST_F(DriverTest, EachBadLineAnswersOneErrorAndTheNextLineRuns) {
    auto& watcher = scene.create("watcher").addComponent<ApplicationWatcher>();
    for (const BadLine& bad : badLines) {
        // Cleared before each command, so the answer read next belongs to this line alone.
        out.str("");
        // True means the session goes on: an error is reported and does not end the script.
        EXPECT_TRUE(driver.runLine(bad.line)) << bad.line;
        auto answer = lines();
        ASSERT_EQ(answer.size(), 1u) << bad.line;
        EXPECT_EQ(answer[0], json({{"error", bad.error}})) << bad.line;
        out.str("");
        driver.runLine("state");
        ASSERT_EQ(lines().size(), 1u) << "the line after '" << bad.line << "'";
        // All bad lines share one scene, so a frame count of 0 after each of them shows that none
        // so far has moved time, not even a tap or drag with only one bad argument.
        EXPECT_EQ(lines()[0]["frame"], 0) << "'" << bad.line << "' advanced time";
    }
    EXPECT_EQ(watcher.pauses, 0) << "a refused pause or resume reached the scene";
    EXPECT_EQ(watcher.quits, 0) << "a refused quit reached the scene";
    // Proves that the zero counts above mean something: the same watcher does see a well-formed
    // pause.
    driver.runLine("pause");
    EXPECT_EQ(watcher.pauses, 1) << "the watcher must see a pause that is done";
}

TEST_F(DriverTest, WellFormedNumbersAdvanceTheirFramesSilently) {
    struct Case {
        const char* line;
        // Frames this line alone adds; the test keeps the running total, because all cases run in
        // one scene.
        long frames;
    };
    // A second is 60 frames, so 0.5 gives 30 and 2e+0 gives 120. Leading zeros are read as
    // decimal, and a negative zero is not refused as below the range. A tap takes 2 frames, and a
    // drag of zero seconds still needs 3. Tap positions may be negative or fractional.
    const Case cases[] = {
        {"wait 0", 0},      {"wait -0", 0},        {"wait 0.5", 30},     {"wait 5e-1", 30},
        {"wait 2e+0", 120}, {"frames 0", 0},       {"frames 007", 7},    {"tap -5 2.5e1", 2},
        {"tap 0 -0.0", 2},  {"drag 0 0 1 1 0", 3}, {"drag 0 0 1 1", 20},
    };
    long expected = 0;
    for (const Case& c : cases) {
        driver.runLine(c.line);
        expected += c.frames;
        // A command that succeeds prints nothing, so any text here is an error.
        EXPECT_EQ(out.str(), "") << c.line;
        EXPECT_EQ(scene.time().frameCount(), expected) << c.line;
    }
}

// The limits themselves are allowed: 86400 s at 60 frames a second is 5184000 frames, while the
// table above refuses 5184001 and 86400.01.
TEST_F(DriverTest, WaitAndFramesTakeADayAtMost) {
    driver.runLine("frames 5184000");
    EXPECT_EQ(scene.time().frameCount(), 5184000);
    // The cap holds for one command and not for the session, so a second full day is accepted
    // after the first.
    driver.runLine("wait 86400");
    EXPECT_EQ(scene.time().frameCount(), 2 * 5184000);
    EXPECT_EQ(out.str(), "");
}

TEST_F(DriverTest, CommentsAndBlankLinesPrintNothing) {
    // The trailing comment has to be cut before the arguments are counted, or "frames 3" would be
    // refused for having too many.
    std::istringstream script("# a comment\n\n   \nframes 3 # trailing comment\n");
    driver.run(script);
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(scene.time().frameCount(), 3);
}

TEST_F(DriverTest, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows, and the f of "frames" is one.
    std::istringstream script("\xEF\xBB\xBF" "frames 3\nframes 2\n");
    driver.run(script);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(scene.time().frameCount(), 5);
    // Only the start of the file may carry it: later, it is a stray word.
    std::istringstream later("frames 1\n\xEF\xBB\xBF" "frames 1\n");
    driver.run(later);
    // Only the first line of this script ran, taking the count from 5 to 6. The marked line
    // answered with an error and added no frame.
    EXPECT_EQ(scene.time().frameCount(), 6);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_TRUE(lines()[0].contains("error"));
}

TEST_F(DriverTest, WaitAdvancesWholeFramesOfGameTime) {
    driver.runLine("wait 0.5");
    driver.runLine("state");
    auto state = lines().back();
    EXPECT_EQ(state["frame"], 30);
    // The time is a sum of 30 rounded frame lengths, so it is compared with a tolerance, while the
    // frame count is exact.
    EXPECT_NEAR(state["time"].get<double>(), 0.5, 1e-4);
}

TEST_F(DriverTest, TapBeginsAndEndsInConsecutiveFrames) {
    auto& watcher = scene.create("watcher").addComponent<TouchWatcher>();
    scene.tick(Driver::frameDelta);  // let the watcher start
    driver.runLine("tap 100 200");
    // Exactly two entries: the touch is down for one frame and lifted in the next, with no
    // stationary or moved frame between them.
    EXPECT_EQ(watcher.phases, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(DriverTest, DragMovesBetweenItsEnds) {
    auto& watcher = scene.create("watcher").addComponent<TouchWatcher>();
    scene.tick(Driver::frameDelta);
    // 0.05 s is three frames at 60 a second. The exact number of phases is left open; what matters
    // is a start, movement right after it, and an end.
    driver.runLine("drag 0 0 100 0 0.05");
    // Guards the reads of the first, second and last phase below.
    ASSERT_GE(watcher.phases.size(), 3u);
    EXPECT_EQ(watcher.phases.front(), "began");
    EXPECT_EQ(watcher.phases[1], "moved");
    EXPECT_EQ(watcher.phases.back(), "ended");
}

TEST_F(DriverTest, CallReachesAWiredOperationAndQuitStops) {
    int calls = 0;
    scene.wire("startCurrGame", [&] { ++calls; });
    // The second call stands after quit, so a count of 1 shows both that the wired operation was
    // reached and that the rest of the script was not run.
    std::istringstream script("call startCurrGame\nquit\ncall startCurrGame\n");
    driver.run(script);
    EXPECT_EQ(calls, 1);
}

TEST_F(DriverTest, SetHandsTheHookTheObjectFieldAndValue) {
    std::vector<std::string> seen;
    DriverHooks hooks;
    hooks.set = [&](const std::string& object, const std::string& field, const std::string& value) {
        seen = {object, field, value};
        // An empty optional reports success, so the driver prints nothing.
        return std::optional<std::string>();
    };
    // A second driver on the same scene and stream, since the fixture's own was built without
    // hooks.
    Driver withSet(
        scene, [this] { scene.tick(Driver::frameDelta); }, hooks, out);
    withSet.runLine("set gameData.currGameOffTime 2020-11-01");
    // The name is split at its dot, and the value arrives as plain text: the driver does not
    // require a number, so a date passes through unchanged.
    EXPECT_EQ(seen, (std::vector<std::string>{"gameData", "currGameOffTime", "2020-11-01"}));
    EXPECT_EQ(out.str(), "");
}

TEST(DriverOptions, ParsesAndRefuses) {
    struct Case {
        // Laid out like the arguments of main, with the program's name first, so parsing starts at
        // the second entry.
        std::vector<const char*> args;
        bool ok;
    };
    // The edges are tested from both sides: 4294967295 is the largest 32-bit unsigned seed and
    // 4294967296 is one too many; a width of 16385 is one over the limit of 16384. Signs, leading
    // spaces, hex, fractions and exponents are refused, and so are empty values and an option with
    // no value after it.
    const Case cases[] = {
        {{"x", "--script", "-", "--seed", "7", "--size", "720x1280"}, true},
        {{"x", "--seed", "0"}, true},
        {{"x", "--seed", "4294967295"}, true},
        {{"x", "--save-dir", "saves", "--data", "game.json"}, true},
        {{"x", "--size", "720"}, false},
        {{"x", "--size", "0x10"}, false},
        {{"x", "--size", "16385x10"}, false},
        {{"x", "--size", "720x1280x3"}, false},
        {{"x", "--size", "+720x1280"}, false},
        {{"x", "--size", " 720x1280"}, false},
        {{"x", "--size", "720x1e3"}, false},
        {{"x", "--seed", "-1"}, false},
        {{"x", "--seed", "4294967296"}, false},
        {{"x", "--seed", "0x10"}, false},
        {{"x", "--seed", "+7"}, false},
        {{"x", "--seed", " 7"}, false},
        {{"x", "--seed", "7.0"}, false},
        {{"x", "--seed", "1e3"}, false},
        {{"x", "--seed", ""}, false},
        {{"x", "--seed"}, false},
        {{"x", "--script", ""}, false},
        {{"x", "--save-dir", ""}, false},
        {{"x", "--data", ""}, false},
        {{"x", "--frobnicate", "1"}, false},
        {{"x", "--frobnicate"}, false},
    };
    for (const Case& c : cases) {
        // New for each case, so values parsed from one command line cannot affect the next.
        DriverOptions options;
        auto problem =
            parseDriverOptions(int(c.args.size()), const_cast<char**>(c.args.data()), options);
        // Some cases end right after the option's name, so the value is shown only when there is
        // one.
        std::string shown =
            c.args.size() > 2 ? std::string(c.args[1]) + " '" + c.args[2] + "'" : c.args[1];
        EXPECT_EQ(!problem.has_value(), c.ok) << shown << ": " << problem.value_or("");
    }
    DriverOptions options;
    const char* args[] = {"x", "--seed", "4294967295", "--size", "720x1280"};
    // The parser takes a plain char** as main receives it, hence the cast; the count of 5 includes
    // the program's name.
    parseDriverOptions(5, const_cast<char**>(args), options);
    // The top value must come through whole, which a signed 32-bit step on the way could not hold.
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_EQ(options.width, 720);
    EXPECT_EQ(options.height, 1280);
}

TEST(DriverOptions, RefusalsSayWhatFits) {
    const char* seed[] = {"x", "--seed", "0x10"};
    const char* unknown[] = {"x", "--frobnicate", "1"};
    DriverOptions options;
    // A wrongly accepted option gives an empty string here, which cannot match the expected
    // message.
    EXPECT_EQ(parseDriverOptions(3, const_cast<char**>(seed), options).value_or(""),
              "--seed needs N (0 to 4294967295), got '0x10'");
    EXPECT_EQ(parseDriverOptions(3, const_cast<char**>(unknown), options).value_or(""),
              "unknown option --frobnicate (options: --script FILE|-, --seed N (0 to 4294967295), "
              "--save-dir DIR, --data FILE, --size WIDTHxHEIGHT (1 to 16384 pixels each))");
    EXPECT_EQ(options.seed, 1u) << "a refused seed must leave the default";
}

TEST(DriverPress, TapsTheCentreTheGameNamesOrSaysWhyNot) {
    Scene scene;
    std::ostringstream out;
    DriverHooks hooks;
    // The hook answers with either a point to tap or the error to print; the driver itself knows
    // nothing of what lies at a path.
    hooks.press = [](const std::string& path) {
        if (path == "menu/play") return DriverHooks::PressPoint{Vec2{540.0f, 300.0f}, {}};
        return DriverHooks::PressPoint{std::nullopt, "press: nothing at '" + path + "'"};
    };
    Driver driver(
        scene, [&] { scene.tick(Driver::frameDelta); }, hooks, out);
    auto& watcher = scene.create("watcher").addComponent<TouchWatcher>();
    // Lets the watcher start first, so it does not miss the frame in which the touch begins.
    scene.tick(Driver::frameDelta);
    driver.runLine("press menu/play");
    // A press becomes an ordinary tap, with the same two phases. The watcher keeps no positions,
    // so the point itself is not checked here.
    EXPECT_EQ(watcher.phases, (std::vector<std::string>{"began", "ended"}));
    EXPECT_TRUE(out.str().empty());
    driver.runLine("press menu/gone");
    // The successful press printed nothing, so the stream holds this one document and can be
    // parsed whole. The hook's message is passed on unchanged.
    EXPECT_EQ(json::parse(out.str())["error"], "press: nothing at 'menu/gone'");
}
