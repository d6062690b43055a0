#pragma once
// Sends usage events to a collector in batches: an HTTP(S) POST of
//   {"batch": "<session>-<first seq>", "events": [<event>, ...]}
// Events wait in a bounded queue on disk until the collector has taken them (a 2xx answer),
// so a run that is offline sends them later, this run or the next. The oldest go first when
// the queue is full. Nothing here runs on the frame: the main thread only hands events over.
// On the desktop a thread of its own sends with libcurl; in the browser the page sends with
// fetch, and with sendBeacon as the page goes away.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

struct CollectorSettings {
    std::string address;        // http:// or https://; empty: no collector
    int batchSize = 20;         // events per POST, at most
    int queueLimit = 1000;      // events kept on disk, at most
    float retrySeconds = 30.0f; // real seconds between tries while the collector is away
    float timeoutSeconds = 10.0f;
};

// Whether `address` is a collector address the upload accepts: http or https with a host.
bool isCollectorAddress(const std::string& address);

class CollectorUpload {
public:
    // Keeps its queue in `folder`; starts sending what an earlier run left there.
    CollectorUpload(const CollectorSettings& settings, const std::filesystem::path& folder);
    // Whatever was handed over is on disk before this returns.
    ~CollectorUpload();
    CollectorUpload(const CollectorUpload&) = delete;
    CollectorUpload& operator=(const CollectorUpload&) = delete;

    // Hands one event (a JSON object's text) over; returns at once.
    void send(const std::string& eventJson);
    // Tries again now instead of after the retry pause (tests; a platform's "online" event).
    void retryNow();
    // Waits until nothing handed over is still only in memory and no send is under way (tests).
    void settle();
    // Events waiting on disk (tests).
    size_t queued() const;

    struct Worker;

private:
    std::unique_ptr<Worker> worker_;
};

}  // namespace engine
