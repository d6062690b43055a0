// [SECTION] Numbers: the one grammar of scripts, options and `set`
// [SECTION] Argument shapes and their checks
// [SECTION] The command table
// [SECTION] Command-line options
// [SECTION] Running a line
// [SECTION] The commands
#include "engine/driver/driver.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/pool/pool.h"

namespace engine {

// [SECTION] Numbers: the one grammar of scripts, options and `set` -----------------------------

namespace {

// A plain range test holds for any char value, including the negative ones that UTF-8 bytes become
// where char is signed; std::isdigit is undefined for those.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips the digits at `at`; false when there were none.
bool skipDigits(std::string_view text, size_t& at) {
    size_t from = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    // `at` moves only forward, so having passed `from` means at least one digit was read. On false
    // it stands where it started.
    return at > from;
}

}  // namespace

// Nothing but the grammar: no hex, inf, nan, blanks or plus sign, which strtod alone would take.
bool isDecimal(std::string_view text) {
    size_t at = 0;
    if (at < text.size() && text[at] == '-') ++at;
    if (!skipDigits(text, at)) return false;
    // The point needs digits on both sides: "12." fails here, and ".5" has already failed above
    // for want of a digit before the point.
    if (at < text.size() && text[at] == '.' && !skipDigits(text, ++at)) return false;
    // Only a lowercase e opens an exponent. With "2E3" the walk stops at the E and the final
    // length check refuses it.
    if (at < text.size() && text[at] == 'e') {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (!skipDigits(text, at)) return false;
    }
    // Whatever the grammar did not consume, such as the x of "12x", refuses the whole text.
    return at == text.size();
}

// The text is copied into a std::string because strtod reads up to a terminating zero, which a
// string_view does not promise.
std::optional<double> parseDecimal(std::string_view text) {
    if (!isDecimal(text)) return std::nullopt;
    // strtod once the grammar holds, since from_chars for floats is missing from the web
    // toolchain's library.
    double value = std::strtod(std::string(text).c_str(), nullptr);
    // The bound is float's, not double's, because handlers narrow coordinates to float: 1e39 fits
    // a double but is refused here. "1e999" overflows to infinity in strtod and fails the same
    // test, which is written negated so that a NaN would fail too.
    if (!(std::fabs(value) <= double(FLT_MAX))) return std::nullopt;
    return value;
}

// Accepts an optional minus and digits, nothing else, with both bounds inclusive. Empty text and a
// lone "-" fail in skipDigits.
std::optional<long long> parseWhole(std::string_view text, long long lowest, long long highest) {
    size_t at = text.empty() || text[0] != '-' ? 0 : 1;
    // from_chars stops quietly at the first character it cannot use, so "12x" would come back as
    // 12 without this check of the whole text.
    if (!skipDigits(text, at) || at != text.size()) return std::nullopt;
    long long value = 0;
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Past 64 bits from_chars reports a failure and leaves `value` at 0, which could well lie in
    // the range; the failure has to be tested as well as the bounds.
    if (failure != std::errc() || value < lowest || value > highest) return std::nullopt;
    return value;
}

// [SECTION] Argument shapes and their checks ---------------------------------------------------

namespace {

// Ties the limits of `wait` and `frames` together: changing one constant without the other stops
// the build.
static_assert(Driver::mostFrames == long(Driver::longestWait * 60.0), "a day of 60 Hz frames");

// The kind picks the check in readArgument and, with it, what is filled besides the raw text:
// `number` for Decimal and Count, `object` and `field` for Field, nothing more for the rest.
enum class ArgKind {
    Decimal,  // a number of the script grammar
    Count,    // a whole count, digits only
    Path,     // names joined by '/'
    Field,    // OBJECT.FIELD
    File,     // a file to write
    Text,     // a word taken as it stands
};

// The helpers below fill this by position, so reordering the members would silently change what
// they mean. Both range ends are inclusive.
struct ArgShape {
    ArgKind kind = ArgKind::Text;
    const char* name = "";     // as the usage shows it
    double lowest = -FLT_MAX;  // numbers only
    double highest = FLT_MAX;
    const char* limit = "";  // why a number has its range, for the error
};

// Keeps the default range of a whole float, which parseDecimal has already enforced, so a
// coordinate is never refused for its range and its empty `limit` is never shown.
ArgShape coordinate(const char* name) {
    return {ArgKind::Decimal, name};
}
ArgShape gameSeconds(const char* name) {
    return {ArgKind::Decimal, name, 0.0, Driver::longestWait, "a day of game time"};
}
// The range reaches equally far below zero, so a script may give a negative number of seconds
// here, unlike for `wait`.
ArgShape calendarSeconds(const char* name) {
    return {ArgKind::Decimal, name, -Driver::longestClockMove, Driver::longestClockMove,
            "ten years of the calendar"};
}
ArgShape frameCount(const char* name) {
    return {ArgKind::Count, name, 0.0, double(Driver::mostFrames), "a day of game time"};
}
ArgShape word(ArgKind kind, const char* name) {
    return {kind, name};
}

// A range end as the error shows it: whole numbers without a fraction or an exponent.
std::string shownBound(double bound) {
    // FLT_MAX is a whole number too, but far beyond long long; the 1e15 limit keeps the cast below
    // defined and exact. A bound of 60.0 shows as "60", one of 0.5 goes through cat.
    bool whole = bound == std::floor(bound) && std::fabs(bound) < 1e15;
    return whole ? std::to_string((long long)bound) : cat(bound);
}

// As in the read functions below, the result is the error text, and an empty optional means the
// value is fine.
std::optional<std::string> outOfRange(const ArgShape& shape, double value) {
    if (value >= shape.lowest && value <= shape.highest) return std::nullopt;
    return cat(shape.name, " must be from ", shownBound(shape.lowest), " to ",
               shownBound(shape.highest), " (", shape.limit, ")");
}

std::optional<std::string> readDecimal(const ArgShape& shape, const std::string& text,
                                       DriverArgument& out) {
    auto value = parseDecimal(text);
    if (!value) return cat(shape.name, " must be a finite decimal number such as 12, -0.5 or 2e3");
    // Written before the range is checked; on an error `checked` throws all the arguments away, so
    // an out-of-range number does not reach a handler.
    out.number = *value;
    return outOfRange(shape, *value);
}

std::optional<std::string> readCount(const ArgShape& shape, const std::string& text,
                                     DriverArgument& out) {
    // A minus sign is caught here too, so "-5" is told it is no count rather than that it is out
    // of range.
    if (text.find_first_not_of("0123456789") != text.npos)
        return cat(shape.name, " must be a whole count such as 0 or 60");
    // Digits past the 64-bit range are still a count, only far too big.
    out.number = double(parseWhole(text, 0, LLONG_MAX).value_or(LLONG_MAX));
    return outOfRange(shape, out.number);
}

// front() and back() need a text that is not empty, which holds because splitWords yields no empty
// words. Refusing "/a", "a/" and "a//b" leaves no empty name in a path.
std::optional<std::string> readPath(const ArgShape& shape, const std::string& text) {
    bool emptyName = text.front() == '/' || text.back() == '/' || text.find("//") != text.npos;
    if (emptyName) return cat(shape.name, " must be names joined by '/'");
    return std::nullopt;
}

// Takes exactly one dot with something on both sides: "Lamp.color" gives object "Lamp" and field
// "color", while ".color", "Lamp." and "a.b.c" are refused.
std::optional<std::string> readField(const std::string& text, DriverArgument& out) {
    size_t dot = text.find('.');
    if (dot == 0 || dot == text.npos || dot + 1 == text.size() ||
        text.find('.', dot + 1) != text.npos)
        return std::string("name the field as OBJECT.FIELD");
    out.object = text.substr(0, dot);
    out.field = text.substr(dot + 1);
    return std::nullopt;
}

// What is wrong with `text` as an argument of that shape, or nothing; fills `out`.
std::optional<std::string> readArgument(const ArgShape& shape, const std::string& text,
                                        DriverArgument& out) {
    // Kept for every kind, since the handlers for paths, files and plain words read nothing else.
    out.text = text;
    switch (shape.kind) {
        case ArgKind::Decimal:
            return readDecimal(shape, text, out);
        case ArgKind::Count:
            return readCount(shape, text, out);
        case ArgKind::Path:
            return readPath(shape, text);
        case ArgKind::Field:
            return readField(text, out);
        case ArgKind::File:
        // Taken unchecked here; a wrong key name or state, for example, is reported by keyCommand
        // itself.
        case ArgKind::Text:
            return std::nullopt;
    }
    // The cases above cover every kind. With no default among them, a compiler can warn when a new
    // kind is left out.
    return std::nullopt;
}

}  // namespace

// [SECTION] The command table ------------------------------------------------------------------

struct DriverCommand {
    // Matched exactly, case included, against the first word of a line.
    const char* name = "";
    std::vector<ArgShape> shape;  // each argument's kind, in order
    size_t required = 0;          // arguments a line must give; the rest may be left out
    // Called with as many arguments as the line gave, so a handler must look at the size before it
    // reads an optional one.
    void (Driver::*handler)(const std::vector<DriverArgument>&) = nullptr;
    bool endsRun = false;  // the run stops after it
};

// One row holds all that is known of a command: runLine finds it and lists the names from here,
// `checked` counts and reads arguments by its shape, usageOf prints it. Handlers index their
// required arguments without a test, so a change to a shape or to `required` must be matched in
// the handler.
const std::vector<DriverCommand>& Driver::commands() {
    static const std::vector<DriverCommand> table = {
        {"wait", {gameSeconds("SECONDS")}, 1, &Driver::waitCommand},
        {"frames", {frameCount("N")}, 1, &Driver::framesCommand},
        {"tap", {coordinate("X"), coordinate("Y")}, 2, &Driver::tapCommand},
        {"drag",
         {coordinate("X1"), coordinate("Y1"), coordinate("X2"), coordinate("Y2"),
          gameSeconds("SECONDS")},
         4,
         &Driver::dragCommand},
        {"point", {coordinate("X"), coordinate("Y")}, 2, &Driver::pointCommand},
        {"key", {word(ArgKind::Text, "KEY"), word(ArgKind::Text, "down|up")}, 1, &Driver::keyCommand},
        {"press", {word(ArgKind::Path, "PATH")}, 1, &Driver::pressCommand},
        {"call", {word(ArgKind::Text, "OPERATION")}, 1, &Driver::callCommand},
        {"set",
         {word(ArgKind::Field, "OBJECT.FIELD"), word(ArgKind::Text, "VALUE")},
         2,
         &Driver::setCommand},
        {"pause", {}, 0, &Driver::pauseCommand},
        {"resume", {}, 0, &Driver::resumeCommand},
        {"clock", {calendarSeconds("SECONDS")}, 1, &Driver::clockCommand},
        {"quit", {}, 0, &Driver::quitCommand, true},
        {"state", {}, 0, &Driver::stateCommand},
        {"query", {word(ArgKind::Path, "PATH")}, 1, &Driver::queryCommand},
        {"shot", {word(ArgKind::File, "FILE")}, 1, &Driver::shotCommand},
    };
    return table;
}

namespace {

// "drag X1 Y1 X2 Y2 [SECONDS]"
std::string usageOf(const DriverCommand& command) {
    std::string usage = command.name;
    for (size_t i = 0; i < command.shape.size(); ++i) {
        // Optional arguments can only come last: `drag` requires 4, so just the fifth, SECONDS,
        // gets brackets.
        bool optional = i >= command.required;
        usage += cat(" ", optional ? "[" : "", command.shape[i].name, optional ? "]" : "");
    }
    return usage;
}

std::string argumentCount(size_t count) {
    return cat(count, count == 1 ? " argument" : " arguments");
}

}  // namespace

// [SECTION] Command-line options ---------------------------------------------------------------

namespace {

// `read` is a plain function pointer, so a lambda in the table below must capture nothing.
struct DriverOption {
    const char* name = "";
    const char* value = "";  // as the usage shows it
    // Reads the value into the options; false when it does not fit.
    bool (*read)(const std::string& value, DriverOptions& out) = nullptr;
};

// An empty value, as in `--data ""`, is refused and leaves the option as it was.
bool readWord(const std::string& value, std::string& into) {
    if (value.empty()) return false;
    into = value;
    return true;
}

bool readSeed(const std::string& value, DriverOptions& out) {
    // The upper bound makes the narrowing to 32 bits lossless.
    auto seed = parseWhole(value, 0, UINT32_MAX);
    if (seed) out.seed = uint32_t(*seed);
    return seed.has_value();
}

// "1280x720" splits at the x into 1280 and 720. A second x, as in "1x2x3", fails because
// parseWhole refuses "2x3". Nothing is written to `out` until both halves have passed.
bool readSize(const std::string& value, DriverOptions& out) {
    size_t x = value.find('x');
    if (x == value.npos) return false;
    auto width = parseWhole(std::string_view(value).substr(0, x), 1, 16384);
    auto height = parseWhole(std::string_view(value).substr(x + 1), 1, 16384);
    if (!width || !height) return false;
    out.width = int(*width);
    out.height = int(*height);
    // Tells a size that was asked for from the defaults, even when the numbers are equal.
    out.sizeGiven = true;
    return true;
}

// Lookup and usage text both walk this table, so a new option needs only a row here.
const DriverOption driverOptions[] = {
    {"--script", "FILE|-",
     [](const std::string& v, DriverOptions& o) { return readWord(v, o.script); }},
    {"--seed", "N (0 to 4294967295)", readSeed},
    {"--save-dir", "DIR",
     [](const std::string& v, DriverOptions& o) { return readWord(v, o.saveDir); }},
    {"--data", "FILE",
     [](const std::string& v, DriverOptions& o) { return readWord(v, o.dataFile); }},
    {"--size", "WIDTHxHEIGHT (1 to 16384 pixels each)", readSize},
};

std::string optionsUsage() {
    std::string usage;
    for (const DriverOption& option : driverOptions)
        usage += cat(usage.empty() ? "" : ", ", option.name, " ", option.value);
    return usage;
}

// The pointer leads into the table above, which lives as long as the program; nobody frees it.
const DriverOption* findOption(const std::string& name) {
    for (const DriverOption& option : driverOptions)
        if (name == option.name) return &option;
    return nullptr;
}

}  // namespace

// Returns the error text, or nothing on success. It stops at the first fault, with the options
// before it already stored in `out`; an option given twice keeps its last value.
std::optional<std::string> parseDriverOptions(int argc, char** argv, DriverOptions& out) {
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        const DriverOption* option = findOption(name);
        if (!option) return "unknown option " + name + " (options: " + optionsUsage() + ")";
        if (i + 1 >= argc) return cat("option ", name, " needs ", option->value);
        // The next word is the value whatever it looks like: `--script --seed` names a script
        // called "--seed".
        std::string value = argv[++i];
        if (!option->read(value, out))
            return cat(name, " needs ", option->value, ", got '", value, "'");
    }
    return std::nullopt;
}

// [SECTION] Running a line ---------------------------------------------------------------------

namespace {

// Any run of whitespace separates words, so none is empty and the carriage return of a Windows
// line ending vanishes. There is no quoting: an argument cannot hold a blank.
std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

long framesFor(double seconds) {
    // Rounds to the nearest frame, where truncation would lose one to rounding error: a quotient
    // of 59.9999 gives 60. Less than half a frame gives 0.
    return std::lround(seconds / Driver::frameDelta);
}

}  // namespace

// The output stream is held by reference and must outlive the driver. Each hook is tested before
// its call and may be left empty; `tickFrame` is called untested, so it must be set.
Driver::Driver(Scene& scene, std::function<void()> tickFrame, DriverHooks hooks, std::ostream& out)
    : scene_(scene), tickFrame_(std::move(tickFrame)), hooks_(std::move(hooks)), out_(out) {}

// Runs the lines in order until the script ends or runLine returns false. A faulty line prints its
// error and the next one still runs.
void Driver::run(std::istream& script) {
    // Editors on some systems begin a UTF-8 file with a byte-order mark; it is no command.
    static constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    bool first = true;
    for (std::string line; std::getline(script, line); first = false) {
        std::string_view text = line;
        if (first && text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
        if (!runLine(text)) return;
    }
}

// Look the command up, check the line against its shape, then hand it the parsed arguments.
bool Driver::runLine(std::string_view rawLine) {
    // Everything from a '#' on is a comment, even inside a word: "press a#b" presses "a". Without
    // one, find gives npos and substr keeps the whole line.
    std::vector<std::string> words = splitWords(rawLine.substr(0, rawLine.find('#')));
    if (words.empty()) return true;
    for (const DriverCommand& command : commands()) {
        if (words[0] != command.name) continue;
        std::optional<Arguments> args = checked(command, words);
        // `checked` has already printed the error; true keeps the script going.
        if (!args) return true;
        (this->*command.handler)(*args);
        // Reached only once the arguments have passed, so a mistyped "quit now" prints an error
        // and does not end the run.
        return !command.endsRun;
    }
    std::string names;
    for (const DriverCommand& command : commands())
        names += cat(names.empty() ? "" : ", ", command.name);
    error("unknown command '" + words[0] + "' (commands: " + names + ")");
    return true;
}

std::optional<Driver::Arguments> Driver::checked(const DriverCommand& command,
                                                 const std::vector<std::string>& words) {
    // words[0] is the command's name, so `words` must not be empty; runLine has returned before
    // this for a blank line.
    size_t given = words.size() - 1;
    if (given < command.required || given > command.shape.size()) {
        error(cat(command.name, ": expects '", usageOf(command), "', got ", argumentCount(given)));
        return std::nullopt;
    }
    Arguments args(given);
    for (size_t i = 0; i < given; ++i) {
        if (auto problem = readArgument(command.shape[i], words[i + 1], args[i])) {
            error(cat(command.name, ": ", *problem, ", got '", words[i + 1], "'"));
            return std::nullopt;
        }
    }
    return args;
}

// Runs the frames before returning, so input set ahead of the call is in place when they start. A
// count of 0 runs none.
void Driver::advance(long frames) {
    for (long i = 0; i < frames; ++i) tickFrame_();
}

// Down and up are given a frame each: with both in one frame, no frame would run while the finger
// is down. A tap therefore costs two frames.
void Driver::tap(Vec2 point) {
    scene_.input().touchDown(0, point);
    advance(1);
    scene_.input().touchUp(0, point);
    advance(1);
}

void Driver::print(const nlohmann::json& object) {
    // Replace invalid UTF-8 rather than throw: a label may hold anything.
    out_ << object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Without the flush, a program reading through a pipe could wait for an answer still sitting
    // in the buffer.
    out_.flush();
}

void Driver::error(const std::string& message) {
    // Errors share the stream with the answers, and a reader tells them apart by the "error" key.
    print({{"error", message}});
}

nlohmann::json Driver::stateObject() {
    nlohmann::json state = {{"time", scene_.time().time()}, {"frame", scene_.time().frameCount()}};
    // Starts as an explicit object so that a scene without templates prints {} rather than null.
    nlohmann::json pooled = nlohmann::json::object();
    // The name is the key, so of templates that share a name only the last one's count shows.
    for (const Template* t : scene_.system<Pool>().templates())
        pooled[t->name] = scene_.system<Pool>().activeCount(*t);
    state["counts"] = {{"pooled", pooled}};
    // A merge patch goes down into nested objects: the hook can add to "counts" without losing
    // "pooled". Its value wins where both have a key, and a null removes the key.
    if (hooks_.state) state.merge_patch(hooks_.state());
    return state;
}

// [SECTION] The commands -----------------------------------------------------------------------

void Driver::waitCommand(const Arguments& args) {
    advance(framesFor(args[0].number));
}

void Driver::framesCommand(const Arguments& args) {
    // The cast is exact: readCount let only whole digits through, and the shape caps them at
    // mostFrames.
    advance(long(args[0].number));
}

void Driver::tapCommand(const Arguments& args) {
    tap({float(args[0].number), float(args[1].number)});
}

void Driver::dragCommand(const Arguments& args) {
    Vec2 from{float(args[0].number), float(args[1].number)};
    Vec2 to{float(args[2].number), float(args[3].number)};
    double seconds = args.size() > 4 ? args[4].number : 0.3;
    // At least one step, so that "drag 0 0 9 9 0" still moves the finger to its end and the
    // division below is never by zero.
    long steps = std::max(1L, framesFor(seconds));
    scene_.input().touchDown(0, from);
    advance(1);
    // Counting from 1 makes the first move leave the start and the last land on the end: 4 steps
    // give 0.25, 0.5, 0.75 and 1. With the frames for down and up, a drag takes steps + 2 frames.
    for (long i = 1; i <= steps; ++i) {
        scene_.input().touchMove(0, glm::mix(from, to, float(i) / float(steps)));
        advance(1);
    }
    scene_.input().touchUp(0, to);
    advance(1);
}

void Driver::pointCommand(const Arguments& args) {
    scene_.input().mouseMove({float(args[0].number), float(args[1].number)});
    advance(1);
}

// A key held down or let go; with neither, a press: down and up within one frame.
void Driver::keyCommand(const Arguments& args) {
    // The error text at the end of this function repeats these names by hand, so a new key has to
    // be added there too.
    static const std::pair<const char*, Key> kKeys[] = {
        {"left", Key::Left}, {"right", Key::Right}, {"up", Key::Up},         {"down", Key::Down},
        {"a", Key::A},       {"d", Key::D},         {"space", Key::Space},   {"escape", Key::Escape},
        {"enter", Key::Enter}};
    const std::string state = args.size() > 1 ? args[1].text : "";
    if (!state.empty() && state != "down" && state != "up") {
        error(cat("key: the state is down or up, got '", state, "'"));
        return;
    }
    for (const auto& [name, key] : kKeys) {
        if (args[0].text != name) continue;
        // "down" passes only this test and "up" only the next; an empty state passes both, which
        // makes the press.
        if (state != "up") scene_.input().key(key, true);
        if (state != "down") scene_.input().key(key, false);
        advance(1);
        return;
    }
    error(cat("key: no key '", args[0].text, "' (left, right, up, down, a, d, space, escape, enter)"));
}

void Driver::pressCommand(const Arguments& args) {
    // Through the input, so the press meets the same routing as a finger.
    DriverHooks::PressPoint target =
        hooks_.press ? hooks_.press(args[0].text) : DriverHooks::PressPoint{};
    // The hook answers with a point or an error. A default PressPoint, as when no hook is set, has
    // neither and gets the message about the missing interface.
    if (target.point)
        tap(*target.point);
    else
        error(target.error.empty() ? "press: there is no user interface" : target.error);
}

void Driver::callCommand(const Arguments& args) {
    const std::string& name = args[0].text;
    // Asked before the hook, so refuseCall hears only names that are wired.
    if (!scene_.wiredOperation(name)) {
        error("call: no operation named '" + name + "' is wired in the scene");
        return;
    }
    if (auto refused = hooks_.refuseCall ? hooks_.refuseCall(name) : std::nullopt) {
        error(*refused);
        return;
    }
    // The command runs no frame of its own; a script that wants frames to pass afterwards follows
    // it with `wait` or `frames`.
    scene_.callWired(name);
}

void Driver::setCommand(const Arguments& args) {
    // The value goes on as the text the script gave; reading it as a number or anything else is
    // left to the hook.
    auto failed = hooks_.set ? hooks_.set(args[0].object, args[0].field, args[1].text)
                             : std::optional<std::string>("set: no fields can be set yet");
    if (failed) error(*failed);
}

void Driver::pauseCommand(const Arguments&) {
    scene_.applicationPause(true);
}

void Driver::resumeCommand(const Arguments&) {
    scene_.applicationPause(false);
}

void Driver::clockCommand(const Arguments& args) {
    scene_.device().moveClock(args[0].number);
}

void Driver::quitCommand(const Arguments&) {
    // This only tells the scene. The script stops because the table marks `quit` with endsRun,
    // which runLine reads after the handler returns.
    scene_.applicationQuit();
}

void Driver::stateCommand(const Arguments&) {
    print(stateObject());
}

void Driver::queryCommand(const Arguments& args) {
    // The hook's object is printed as it comes, so a failed query has to carry its own "error"
    // key.
    print(hooks_.query ? hooks_.query(args[0].text)
                       : nlohmann::json{{"error", "query: there is no user interface yet"}});
}

void Driver::shotCommand(const Arguments& args) {
    auto failed = hooks_.shot ? hooks_.shot(args[0].text)
                              : std::optional<std::string>("shot: this build has no renderer");
    if (failed) error(*failed);
}

}  // namespace engine
