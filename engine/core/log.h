#pragma once
// Debug lines for developers. Always stderr: stdout belongs to the scripted driver.
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Writes one tagged line ("TAG: message") to stderr.
void logLine(LogLevel level, std::string_view tag, std::string_view message);
// Hides lines below `level`; tests keep their output quiet with Warning.
void setLogLevel(LogLevel level);
// Whether lines of `level` are written: a hidden line is not even put together.
bool logShows(LogLevel level);

// Numbers as a stream writes them by default (floating ones "%g"), without a stream: the
// web build carries no stream library.
void appendNumber(std::string& out, long long value);
void appendNumber(std::string& out, unsigned long long value);
void appendNumber(std::string& out, double value);

template <class T>
void appendPiece(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? '1' : '0';
    } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                         std::is_same_v<T, unsigned char>) {
        out += char(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out += std::string_view(value);
    } else if constexpr (std::is_same_v<T, std::filesystem::path>) {
        out += '"';  // quoted, as a stream writes a path
        for (char c : value.string()) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    } else if constexpr (std::is_floating_point_v<T>) {
        appendNumber(out, double(value));
    } else if constexpr (std::is_signed_v<std::common_type_t<T, int>>) {
        appendNumber(out, static_cast<long long>(value));  // an unscoped enum too
    } else {
        appendNumber(out, static_cast<unsigned long long>(value));
    }
}

// Joins strings and numbers into one string: cat("area ", 3, " locked").
template <class... Args>
std::string cat(const Args&... args) {
    std::string out;
    (appendPiece(out, args), ...);
    return out;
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
