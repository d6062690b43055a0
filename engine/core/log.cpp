/*
 * Filters log lines by one process-wide minimum level, writes the rest to stderr, and formats
 * numbers through fixed stack buffers.
 */
#include "engine/core/log.h"

#include <charconv>
#include <cstdio>

namespace engine {
namespace {
LogLevel minimumLevel = LogLevel::Debug;
const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void setLogLevel(LogLevel level) { minimumLevel = level; }

void appendNumber(std::string& out, long long value) {
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room.
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void appendNumber(std::string& out, unsigned long long value) {
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void appendNumber(std::string& out, double value) {
    char text[32];
    out.append(text, size_t(std::snprintf(text, sizeof text, "%g", value)));
}

// Relies on LogLevel's declaration order: with Warning (2) as the minimum, Info (1) is hidden.
bool logShows(LogLevel level) { return level >= minimumLevel; }

void logLine(LogLevel level, std::string_view tag, std::string_view message) {
    if (!logShows(level)) return;
    // A string_view need not end in a null, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", levelName(level), int(tag.size()), tag.data(),
                 int(message.size()), message.data());
}

}  // namespace engine
