#pragma once
// The scripted driver: one command a line in, one JSON object a line out. Every build has it,
// so tests, benchmarks and balance tools play the real game.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine {

class Scene;

// Command-line options shared by every build.
struct DriverOptions {
    std::string script;  // file of commands, "-" for standard input, empty: no script
    uint32_t seed = 1;
    std::string saveDir;   // empty: the platform's data folder
    std::string dataFile;  // empty: the data built into the binary
    int width = 1080;
    int height = 1920;
    bool sizeGiven = false;  // --size was on the command line
};

// Parses argv; on a bad option returns the message to show.
std::optional<std::string> parseDriverOptions(int argc, char** argv, DriverOptions& out);

// Whether `text` is a decimal, -?digits[.digits][e[+-]digits]: the one number grammar of
// scripts, options and `set`.
bool isDecimal(std::string_view text);
// The value of `text` if it is a decimal that a 32-bit float holds, else nothing.
std::optional<double> parseDecimal(std::string_view text);
// The value of `text` if it is a whole decimal, -?digits, from `lowest` to `highest`.
std::optional<long long> parseWhole(std::string_view text, long long lowest, long long highest);

// What the game and the renderer answer. Missing hooks answer {"error": ...}.
struct DriverHooks {
    // Fields merged into the `state` object (gameData, manager, counts, shown...).
    std::function<nlohmann::json()> state;
    // `call OP`: why the game will not run the operation now, else nothing (it is called).
    std::function<std::optional<std::string>(const std::string& operation)> refuseCall;
    // `set OBJ.FIELD VALUE`: empty on success, else the error.
    std::function<std::optional<std::string>(const std::string& object, const std::string& field,
                                             const std::string& value)>
        set;
    // `query PATH`: the object's description, or {"error": ...}.
    std::function<nlohmann::json(const std::string& path)> query;
    // `press PATH`: the screen point the driver taps (the element's centre), or the error.
    struct PressPoint {
        std::optional<Vec2> point;
        std::string error;
    };
    std::function<PressPoint(const std::string& path)> press;
    // `shot FILE`: empty on success, else the error.
    std::function<std::optional<std::string>(const std::string& file)> shot;
};

// One argument of a command line after its check, as the command's handler receives it.
struct DriverArgument {
    std::string text;     // as the line gave it
    double number = 0.0;  // a decimal or a whole count
    std::string object;   // a field name: the part before the dot
    std::string field;    // and the part after it
};

// A command's name, argument shape and handler (driver.cpp).
struct DriverCommand;

class Driver {
public:
    // `tickFrame` advances one frame (the same call the platform loop makes).
    Driver(Scene& scene, std::function<void()> tickFrame, DriverHooks hooks, std::ostream& out);

    // Runs every line of `script`; stops early after `quit`.
    void run(std::istream& script);
    // Runs one command line; returns false once the script asked to quit. A line that cannot
    // be done prints one {"error": ...} line and changes nothing.
    bool runLine(std::string_view line);

    // Frame delta of headless runs.
    static constexpr float frameDelta = 1.0f / 60.0f;
    // The most `wait`, `frames` and `drag` may take: a day of game time. More is a typo that
    // would hang the run.
    static constexpr double longestWait = 86400.0;  // seconds of game time
    static constexpr long mostFrames = 5'184'000;   // longestWait in frames
    static constexpr double longestClockMove = 315'576'000.0;  // seconds of the calendar

private:
    using Arguments = std::vector<DriverArgument>;

    static const std::vector<DriverCommand>& commands();
    // The line's arguments checked against the command's shape, or nothing after its error.
    std::optional<Arguments> checked(const DriverCommand& command,
                                     const std::vector<std::string>& words);

    void waitCommand(const Arguments& args);
    void framesCommand(const Arguments& args);
    void tapCommand(const Arguments& args);
    void dragCommand(const Arguments& args);
    void pointCommand(const Arguments& args);
    void keyCommand(const Arguments& args);
    void pressCommand(const Arguments& args);
    void callCommand(const Arguments& args);
    void setCommand(const Arguments& args);
    void pauseCommand(const Arguments& args);
    void resumeCommand(const Arguments& args);
    void clockCommand(const Arguments& args);
    void quitCommand(const Arguments& args);
    void stateCommand(const Arguments& args);
    void queryCommand(const Arguments& args);
    void shotCommand(const Arguments& args);

    void advance(long frames);
    // A touch that begins at `point` and ends in the next frame.
    void tap(Vec2 point);
    void print(const nlohmann::json& object);
    void error(const std::string& message);
    nlohmann::json stateObject();

    Scene& scene_;
    std::function<void()> tickFrame_;
    DriverHooks hooks_;
    std::ostream& out_;
};

}  // namespace engine
