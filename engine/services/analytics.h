#pragma once
// Stand-ins for the two usage-statistics services: the name-only one (an event name) and the
// parameter one (a name with named whole-number parameters, and a start-up check of its
// dependencies). Every event becomes one JSON line,
//   {"service", "name", "parameters", "time", "session", "seq"}
// appended to a file beside the save and written to the log, and, when a collector is
// configured, handed to the collector upload.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/system.h"
#include "engine/services/collector.h"
#include "engine/services/event_line.h"

namespace engine {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing };
const char* dependencyStatusName(DependencyStatus status);

struct AnalyticsSettings {
    std::filesystem::path folder;  // where the events file goes: the save's folder
    CollectorSettings collector;
    size_t fileLimitBytes = 1 << 20;  // past it the file starts again, the old one kept as .old
};

class Analytics : public System {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kNameOnlyService = "nameOnly";
    static constexpr const char* kParameterService = "parameters";

    explicit Analytics(Scene& scene);
    ~Analytics() override;

    // Where the events go; a collector address that is not http(s) is refused with a log line.
    void configure(const AnalyticsSettings& settings);

    // The name-only service.
    void reportEvent(std::string_view name);
    // The parameter service.
    void logEvent(std::string_view name, EventParameters parameters = {});
    // The parameter service's dependency check; `done` hears the status on the SDK's thread
    // (through the event delivery), and must touch no game state.
    void checkAndFixDependencies(std::function<void(DependencyStatus)> done);
    // Starts the parameter service (any thread).
    void initializeDefaultApp() { appReady_ = true; }
    bool appInitialized() const { return appReady_; }

    const std::string& session() const { return session_; }
    std::filesystem::path file() const { return settings_.folder / kFileName; }
    CollectorUpload* collector() { return collector_.get(); }

    // Never stepped; it outlives scene reloads, as the SDKs do.
    Phase phase() const override { return Phase::Passive; }

private:
    void record(const char* service, std::string_view name, std::span<const EventParameter> parameters);
    void append();

    AnalyticsSettings settings_;
    std::string filePath_, oldFilePath_;  // kept, so an event makes no paths
    std::string line_;                    // reused: a warm service allocates nothing an event
    std::string session_;
    int64_t seq_ = 0;
    std::unique_ptr<CollectorUpload> collector_;
    std::atomic<bool> appReady_{false};
};

}  // namespace engine
