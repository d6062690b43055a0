// The scripted driver: commands, their errors, and the inputs they make.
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
    std::vector<std::string> phases;
    void update() override {
        const Input& in = scene().input();
        for (const Touch& t : in.touches()) {
            const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
            phases.push_back(names[int(t.phase)]);
        }
    }
};

struct DriverTest : ::testing::Test {
    Scene scene;
    std::ostringstream out;
    Driver driver{scene, [this] { scene.tick(Driver::frameDelta); }, {}, out};
    std::vector<json> lines() {
        std::vector<json> parsed;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) parsed.push_back(json::parse(line));
        return parsed;
    }
};

}  // namespace

TEST_F(DriverTest, BadLinesAnswerWithAnErrorAndTheScriptGoesOn) {
    const char* bad[] = {
        "jump 3",  "wait",      "wait abc", "wait -1", "wait 1e999", "wait 1e12", "drag 0 0 1 1 1e12", "frames 1.5", "frames -2",
        "tap 1",   "tap x 2",   "drag 1 2 3", "call",  "call nothingWired", "set gameData 3",
        "set a.b", "press x",   "shot a.png", "query x", "pause now",
    };
    for (const char* line : bad) {
        out.str("");
        EXPECT_TRUE(driver.runLine(line)) << line;
        auto answer = lines();
        ASSERT_EQ(answer.size(), 1u) << line;
        EXPECT_TRUE(answer[0].contains("error")) << line << " gave " << answer[0].dump();
    }
    out.str("");
    driver.runLine("state");
    EXPECT_EQ(lines()[0]["frame"], 0) << "no bad line may advance time";
}

TEST_F(DriverTest, CommentsAndBlankLinesPrintNothing) {
    std::istringstream script("# a comment\n\n   \nframes 3 # trailing comment\n");
    driver.run(script);
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(scene.time().frameCount(), 3);
}

TEST_F(DriverTest, WaitAdvancesWholeFramesOfGameTime) {
    driver.runLine("wait 0.5");
    driver.runLine("state");
    auto state = lines().back();
    EXPECT_EQ(state["frame"], 30);
    EXPECT_NEAR(state["time"].get<double>(), 0.5, 1e-4);
}

TEST_F(DriverTest, TapBeginsAndEndsInConsecutiveFrames) {
    auto& watcher = scene.create("watcher").addComponent<TouchWatcher>();
    scene.tick(Driver::frameDelta);  // let the watcher start
    driver.runLine("tap 100 200");
    EXPECT_EQ(watcher.phases, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(DriverTest, DragMovesBetweenItsEnds) {
    auto& watcher = scene.create("watcher").addComponent<TouchWatcher>();
    scene.tick(Driver::frameDelta);
    driver.runLine("drag 0 0 100 0 0.05");
    ASSERT_GE(watcher.phases.size(), 3u);
    EXPECT_EQ(watcher.phases.front(), "began");
    EXPECT_EQ(watcher.phases[1], "moved");
    EXPECT_EQ(watcher.phases.back(), "ended");
}

TEST_F(DriverTest, CallReachesAWiredOperationAndQuitStops) {
    int calls = 0;
    scene.wire("startCurrGame", [&] { ++calls; });
    std::istringstream script("call startCurrGame\nquit\ncall startCurrGame\n");
    driver.run(script);
    EXPECT_EQ(calls, 1);
}

TEST(DriverOptions, ParsesAndRefuses) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
    };
    const Case cases[] = {
        {{"x", "--script", "-", "--seed", "7", "--size", "720x1280"}, true},
        {{"x", "--size", "720"}, false},
        {{"x", "--size", "0x10"}, false},
        {{"x", "--seed", "-1"}, false},
        {{"x", "--seed"}, false},
        {{"x", "--frobnicate", "1"}, false},
    };
    for (const Case& c : cases) {
        DriverOptions options;
        auto problem = parseDriverOptions(int(c.args.size()), const_cast<char**>(c.args.data()), options);
        EXPECT_EQ(!problem.has_value(), c.ok) << c.args[1];
    }
    DriverOptions options;
    const char* args[] = {"x", "--seed", "7", "--size", "720x1280"};
    parseDriverOptions(5, const_cast<char**>(args), options);
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.width, 720);
    EXPECT_EQ(options.height, 1280);
}

TEST(DriverPress, TapsTheCentreTheGameNamesOrSaysWhyNot) {
    Scene scene;
    std::ostringstream out;
    DriverHooks hooks;
    hooks.press = [](const std::string& path) {
        if (path == "menu/play") return DriverHooks::PressPoint{Vec2{540.0f, 300.0f}, {}};
        return DriverHooks::PressPoint{std::nullopt, "press: nothing at '" + path + "'"};
    };
    Driver driver(scene, [&] { scene.tick(Driver::frameDelta); }, hooks, out);
    auto& watcher = scene.create("watcher").addComponent<TouchWatcher>();
    scene.tick(Driver::frameDelta);
    driver.runLine("press menu/play");
    EXPECT_EQ(watcher.phases, (std::vector<std::string>{"began", "ended"}));
    EXPECT_TRUE(out.str().empty());
    driver.runLine("press menu/gone");
    EXPECT_EQ(json::parse(out.str())["error"], "press: nothing at 'menu/gone'");
}
