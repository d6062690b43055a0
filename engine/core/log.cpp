#include "engine/core/log.h"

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

bool logShows(LogLevel level) { return level >= minimumLevel; }

void logLine(LogLevel level, std::string_view tag, std::string_view message) {
    if (!logShows(level)) return;
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", levelName(level), int(tag.size()), tag.data(),
                 int(message.size()), message.data());
}

}  // namespace engine
