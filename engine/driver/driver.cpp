#include "engine/driver/driver.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/pool/pool.h"

namespace engine {
namespace {

std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Finite decimal number or nothing; strtod with a full-match check, since from_chars for
// floats is missing from the web toolchain's library.
std::optional<double> parseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long> parseCount(const std::string& text) {
    auto value = parseNumber(text);
    if (!value || *value < 0 || *value != std::floor(*value) || *value > 1e9) return std::nullopt;
    return long(*value);
}

long framesFor(double seconds) { return std::lround(seconds / Driver::frameDelta); }

// A day of game time is far beyond any scripted game; more is a typo that would hang the run.
constexpr double kLongestWait = 86400.0;

std::optional<int> parseDimension(const char* text) {
    auto value = parseCount(text);
    if (!value || *value < 1 || *value > 16384) return std::nullopt;
    return int(*value);
}

}  // namespace

std::optional<std::string> parseDriverOptions(int argc, char** argv, DriverOptions& out) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc) return "option " + option + " needs a value";
        const char* value = argv[++i];
        if (option == "--script") {
            out.script = value;
        } else if (option == "--seed") {
            auto seed = parseCount(value);
            if (!seed || *seed > 0xffffffffL) return std::string("--seed needs a whole number, got ") + value;
            out.seed = uint32_t(*seed);
        } else if (option == "--save-dir") {
            out.saveDir = value;
        } else if (option == "--data") {
            out.dataFile = value;
        } else if (option == "--size") {
            std::string size = value;
            size_t x = size.find('x');
            auto w = x == std::string::npos ? std::nullopt : parseDimension(size.substr(0, x).c_str());
            auto h = x == std::string::npos ? std::nullopt : parseDimension(size.substr(x + 1).c_str());
            if (!w || !h) return "--size needs WIDTHxHEIGHT in pixels, got " + size;
            out.width = *w;
            out.height = *h;
            out.sizeGiven = true;
        } else {
            return "unknown option " + option +
                   " (options: --script FILE|-, --seed N, --save-dir DIR, --data FILE, --size WxH)";
        }
    }
    return std::nullopt;
}

Driver::Driver(Scene& scene, std::function<void()> tickFrame, DriverHooks hooks, std::ostream& out)
    : scene_(scene), tickFrame_(std::move(tickFrame)), hooks_(std::move(hooks)), out_(out) {}

void Driver::run(std::istream& script) {
    for (std::string line; std::getline(script, line);)
        if (!runLine(line)) return;
}

void Driver::frames(long count) {
    for (long i = 0; i < count; ++i) tickFrame_();
}

void Driver::tap(Vec2 point) {
    scene_.input().touchDown(0, point);
    frames(1);
    scene_.input().touchUp(0, point);
    frames(1);
}

void Driver::print(const nlohmann::json& object) {
    // Replace invalid UTF-8 rather than throw: a label may hold anything.
    out_ << object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
}

void Driver::error(const std::string& message) { print({{"error", message}}); }

nlohmann::json Driver::stateObject() {
    nlohmann::json state = {{"time", scene_.time().time()}, {"frame", scene_.time().frameCount()}};
    nlohmann::json pooled = nlohmann::json::object();
    for (const Template* t : scene_.system<Pool>().templates()) pooled[t->name] = scene_.system<Pool>().activeCount(*t);
    state["counts"] = {{"pooled", pooled}};
    if (hooks_.state) state.merge_patch(hooks_.state());
    return state;
}

// One command. Every failure prints {"error": ...} and the script goes on.
bool Driver::runLine(std::string_view rawLine) {
    std::string_view line = rawLine.substr(0, rawLine.find('#'));
    std::vector<std::string> w = splitWords(line);
    if (w.empty()) return true;
    const std::string& command = w[0];
    auto needs = [&](size_t lo, size_t hi, const char* usage) {
        if (w.size() - 1 >= lo && w.size() - 1 <= hi) return true;
        error(command + " expects: " + usage);
        return false;
    };
    auto number = [&](size_t index, double& value) {
        auto parsed = parseNumber(w[index]);
        if (!parsed) error(command + ": '" + w[index] + "' is not a number");
        else value = *parsed;
        return parsed.has_value();
    };

    if (command == "wait") {
        double seconds = 0;
        if (!needs(1, 1, "wait SECONDS") || !number(1, seconds)) return true;
        if (seconds < 0 || seconds > kLongestWait)
            return error("wait: seconds must be between 0 and 86400"), true;
        frames(framesFor(seconds));
    } else if (command == "frames") {
        if (!needs(1, 1, "frames N")) return true;
        auto count = parseCount(w[1]);
        if (!count) return error("frames: '" + w[1] + "' is not a whole number of frames"), true;
        frames(*count);
    } else if (command == "tap") {
        double x = 0, y = 0;
        if (!needs(2, 2, "tap X Y") || !number(1, x) || !number(2, y)) return true;
        tap({float(x), float(y)});
    } else if (command == "drag") {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, seconds = 0.3;
        if (!needs(4, 5, "drag X1 Y1 X2 Y2 [SECONDS]") || !number(1, x1) || !number(2, y1) ||
            !number(3, x2) || !number(4, y2) || (w.size() == 6 && !number(5, seconds)))
            return true;
        if (seconds < 0 || seconds > kLongestWait)
            return error("drag: seconds must be between 0 and 86400"), true;
        Vec2 from{float(x1), float(y1)}, to{float(x2), float(y2)};
        long steps = std::max(1L, framesFor(seconds));
        scene_.input().touchDown(0, from);
        frames(1);
        for (long i = 1; i <= steps; ++i) {
            scene_.input().touchMove(0, glm::mix(from, to, float(i) / float(steps)));
            frames(1);
        }
        scene_.input().touchUp(0, to);
        frames(1);
    } else if (command == "press") {
        if (!needs(1, 1, "press PATH")) return true;
        // Through the input, so the press meets the same routing as a finger.
        DriverHooks::PressPoint target = hooks_.press ? hooks_.press(w[1]) : DriverHooks::PressPoint{};
        if (target.point) tap(*target.point);
        else error(target.error.empty() ? "press: there is no user interface" : target.error);
    } else if (command == "call") {
        if (!needs(1, 1, "call OPERATION")) return true;
        if (!scene_.callWired(w[1])) error("call: no operation named '" + w[1] + "' is wired in the scene");
    } else if (command == "set") {
        if (!needs(2, 2, "set OBJECT.FIELD VALUE")) return true;
        size_t dot = w[1].find('.');
        if (dot == std::string::npos) return error("set: name the field as OBJECT.FIELD"), true;
        auto failed = hooks_.set ? hooks_.set(w[1].substr(0, dot), w[1].substr(dot + 1), w[2])
                                 : std::optional<std::string>("set: no fields can be set yet");
        if (failed) error(*failed);
    } else if (command == "pause" || command == "resume") {
        if (!needs(0, 0, command.c_str())) return true;
        scene_.applicationPause(command == "pause");
    } else if (command == "quit") {
        scene_.applicationQuit();
        return false;
    } else if (command == "state") {
        print(stateObject());
    } else if (command == "query") {
        if (!needs(1, 1, "query PATH")) return true;
        print(hooks_.query ? hooks_.query(w[1]) : nlohmann::json{{"error", "query: there is no user interface yet"}});
    } else if (command == "shot") {
        if (!needs(1, 1, "shot FILE")) return true;
        auto failed = hooks_.shot ? hooks_.shot(w[1]) : std::optional<std::string>("shot: this build has no renderer");
        if (failed) error(*failed);
    } else {
        error("unknown command '" + command +
              "' (commands: wait, frames, tap, drag, press, call, set, pause, resume, quit, state, query, shot)");
    }
    return true;
}

}  // namespace engine
