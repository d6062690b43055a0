#pragma once
// Debug lines for developers. Always stderr: stdout belongs to the scripted driver.
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Writes one tagged line ("TAG: message") to stderr.
void logLine(LogLevel level, std::string_view tag, std::string_view message);
// Hides lines below `level`; tests keep their output quiet with Warning.
void setLogLevel(LogLevel level);
// Whether lines of `level` are written: a hidden line is not even put together.
bool logShows(LogLevel level);

// Joins any streamable values into one string: cat("area ", 3, " locked").
template <class... Args>
std::string cat(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

template <class... Args>
void logDebug(std::string_view tag, const Args&... args) {
    if (logShows(LogLevel::Debug)) logLine(LogLevel::Debug, tag, cat(args...));
}
template <class... Args>
void logInfo(std::string_view tag, const Args&... args) {
    if (logShows(LogLevel::Info)) logLine(LogLevel::Info, tag, cat(args...));
}
template <class... Args>
void logWarning(std::string_view tag, const Args&... args) {
    if (logShows(LogLevel::Warning)) logLine(LogLevel::Warning, tag, cat(args...));
}
template <class... Args>
void logError(std::string_view tag, const Args&... args) {
    if (logShows(LogLevel::Error)) logLine(LogLevel::Error, tag, cat(args...));
}

}  // namespace engine
