/*
 * Turns each reported event into one JSON line and passes it to the log, the events file and, when
 * one is configured, the collector upload. Both reporting calls go through record(), which builds
 * the line in a reused buffer that append() then writes to disk. configure() sets the folder, the
 * kept paths and the collector, so until it runs events reach only the log. Each line carries the
 * session id and a rising sequence number.
 */
#include "engine/services/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/services/event_delivery.h"

namespace engine {
namespace {

// A fresh id per run; not from the game's seeded generator, which would give every run the same.
std::string newSession() {
    std::random_device entropy;
    // Two values of eight hex digits each make 16 characters, plus one for the terminator.
    char id[17];
    std::snprintf(id, sizeof id, "%08x%08x", unsigned(entropy()), unsigned(entropy()));
    return id;
}

// UTC, to the millisecond: 2026-01-31T12:34:56.789Z, in the caller's buffer.
std::string_view utcNow(char (&text)[80]) {  // room for any int the fields could hold
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    long millis = long(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", utc.tm_year + 1900,
                               utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    // snprintf returns the length it wanted, which can exceed the buffer, or a negative value on
    // error; clamping keeps the view inside `text`.
    return {text, size_t(std::clamp(length, 0, int(sizeof text) - 1))};
}

// Writes all of `text` to `fd`, however the system splits it.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t wrote = ::write(fd, text.data(), text.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        // If write takes 40 of 100 bytes, the next pass offers the remaining 60.
        text.remove_prefix(size_t(wrote));
    }
    return true;
}

}  // namespace

const char* dependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    }
    return "Unknown";
}

Analytics::Analytics(Scene& scene) : System(scene), session_(newSession()) {}
Analytics::~Analytics() = default;

void Analytics::configure(const AnalyticsSettings& settings) {
    settings_ = settings;
    filePath_ = file().string();
    oldFilePath_ = filePath_ + ".old";
    // The old upload goes before the address is looked at, so an empty or refused address leaves
    // no collector, and a new one never shares the folder's queue with its predecessor.
    collector_.reset();
    const std::string& address = settings.collector.address;
    if (address.empty()) return;
    if (!isCollectorAddress(address)) {
        logError("ANALYTICS", "collector address '", address, "' is not an http(s) address; nothing is sent");
        return;
    }
    collector_ = std::make_unique<CollectorUpload>(settings.collector, settings.folder);
    logInfo("ANALYTICS", "events go to the collector at ", address);
}

void Analytics::reportEvent(std::string_view name) {
    record(kNameOnlyService, name, {});
}

void Analytics::logEvent(std::string_view name, EventParameters parameters) {
    record(kParameterService, name, parameters);
}

void Analytics::record(const char* service, std::string_view name, std::span<const EventParameter> parameters) {
    char time[80];
    writeEventLine(line_, {service, name, parameters, utcNow(time), session_, ++seq_});
    logLine(LogLevel::Info, "ANALYTICS", line_);
    append();
    if (collector_) collector_->send(line_);
}

// Plain POSIX calls on kept paths: a stream and path objects would allocate every event.
void Analytics::append() {
    if (settings_.folder.empty()) return;
    struct stat status {};
    // The size is checked before the write, so one event's line can carry the file past the limit;
    // the next event then renames it, replacing any earlier .old file.
    if (::stat(filePath_.c_str(), &status) == 0 && size_t(status.st_size) > settings_.fileLimitBytes)
        ::rename(filePath_.c_str(), oldFilePath_.c_str());
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
    int fd = ::open(filePath_.c_str(), flags, 0666);
    // Only a missing folder earns a second try. If creating it fails, the second open fails too
    // and the warning below reports it.
    if (fd < 0 && errno == ENOENT) {
        std::error_code failed;
        std::filesystem::create_directories(settings_.folder, failed);
        fd = ::open(filePath_.c_str(), flags, 0666);
    }
    // The newline is for the file only and comes off again after the write, because record() hands
    // the same buffer to the collector next.
    line_ += '\n';
    bool written = fd >= 0 && writeAll(fd, line_);
    line_.pop_back();
    if (fd >= 0 && ::close(fd) != 0) written = false;
    if (!written) logWarning("ANALYTICS", "[", filePath_, "] cannot be written; the event is only logged");
}

void Analytics::checkAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // Nothing native to repair here: the check always finds what it needs.
    scene().system<EventDelivery>().deliver([done] { done(DependencyStatus::Available); });
}

}  // namespace engine
