#include "engine/services/analytics.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <random>
#include <sstream>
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
    std::ostringstream id;
    id << std::hex << std::setfill('0') << std::setw(8) << entropy() << std::setw(8) << entropy();
    return id.str();
}

// UTC, to the millisecond: 2026-01-31T12:34:56.789Z.
std::string utcNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::ostringstream text;
    text << std::put_time(&utc, "%Y-%m-%dT%H:%M:%S") << '.' << std::setfill('0') << std::setw(3) << millis << 'Z';
    return text.str();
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

void Analytics::record(const char* service, const std::string& name, const EventParameters& parameters) {
    nlohmann::ordered_json named = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) named[key] = value;
    nlohmann::ordered_json event = {{"service", service}, {"name", name},        {"parameters", named},
                                    {"time", utcNow()},   {"session", session_}, {"seq", ++seq_}};
    std::string line = event.dump();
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
