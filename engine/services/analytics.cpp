#include "engine/services/analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/services/event_delivery.h"

namespace engine {
namespace {

// A fresh id per run; not from the game's seeded generator, which would give every run the same.
std::string newSession() {
    std::random_device entropy;
    char id[17];
    std::snprintf(id, sizeof id, "%08x%08x", unsigned(entropy()), unsigned(entropy()));
    return id;
}

// UTC, to the millisecond: 2026-01-31T12:34:56.789Z.
std::string utcNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    long millis = long(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];  // room for any int the fields could hold
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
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

void Analytics::reportEvent(const std::string& name) {
    record(kNameOnlyService, name, {});
}

void Analytics::logEvent(const std::string& name, const EventParameters& parameters) {
    record(kParameterService, name, parameters);
}

// Written by hand in the order the lines promise; the values go through the JSON writer, which
// escapes them.
void Analytics::record(const char* service, const std::string& name, const EventParameters& parameters) {
    nlohmann::json named = nlohmann::json::object();
    for (const auto& [key, value] : parameters) named[key] = value;
    std::string line = cat("{\"service\":", nlohmann::json(service).dump(), ",\"name\":",
                           nlohmann::json(name).dump(), ",\"parameters\":", named.dump(),
                           ",\"time\":\"", utcNow(), "\",\"session\":\"", session_,
                           "\",\"seq\":", ++seq_, "}");
    logInfo("ANALYTICS", line);
    append(line);
    if (collector_) collector_->send(line);
}

void Analytics::append(const std::string& line) {
    if (settings_.folder.empty()) return;
    std::filesystem::path path = file();
    std::error_code failed;
    std::filesystem::create_directories(settings_.folder, failed);
    if (std::filesystem::file_size(path, failed) > settings_.fileLimitBytes && !failed) {
        std::filesystem::path old = path;
        old += ".old";
        std::filesystem::rename(path, old, failed);
    }
    std::ofstream out(path, std::ios::app);
    out << line << '\n';
    if (!out) logWarning("ANALYTICS", "[", path.string(), "] cannot be written; the event is only logged");
}

void Analytics::checkAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // Nothing native to repair here: the check always finds what it needs.
    scene().system<EventDelivery>().deliver([done] { done(DependencyStatus::Available); });
}

}  // namespace engine
