// The collector upload with libcurl on a thread of its own (collector.h). libcurl is opened
// when the first upload starts, not with the program: loading it and the libraries it needs
// took more than a quarter of a headless start that uploads nothing.
#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/services/collector.h"
#include "engine/services/collector_common.h"
#include "engine/services/collector_queue.h"

namespace engine {

using Clock = std::chrono::steady_clock;

namespace {

// The libcurl calls the upload makes, taken from the library once it is opened.
struct curlCalls {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*perform)(CURL*) = nullptr;
    CURLcode (*getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*cleanup)(CURL*) = nullptr;
    const char* (*strerror)(CURLcode) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
    bool ready = false;  // every call found and the library's set-up done
};

template <class Call>
bool take(void* library, Call& call, const char* name) {
    call = reinterpret_cast<Call>(dlsym(library, name));
    return call != nullptr;
}

// Opened on the first call; libcurl's set-up is not safe on several threads at once, and a
// function-local static is made by one of them.
const curlCalls& curlLibrary() {
    static const curlCalls calls = [] {
        curlCalls c;
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            logError("ANALYTICS", "libcurl cannot be opened (", dlerror(), "); events wait on disk");
            return c;
        }
        bool found = take(library, c.globalInit, "curl_global_init") &&
                     take(library, c.easyInit, "curl_easy_init") &&
                     take(library, c.setopt, "curl_easy_setopt") &&
                     take(library, c.perform, "curl_easy_perform") &&
                     take(library, c.getinfo, "curl_easy_getinfo") &&
                     take(library, c.cleanup, "curl_easy_cleanup") &&
                     take(library, c.strerror, "curl_easy_strerror") &&
                     take(library, c.slistAppend, "curl_slist_append") &&
                     take(library, c.slistFreeAll, "curl_slist_free_all");
        c.ready = found && c.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!c.ready) logError("ANALYTICS", "libcurl cannot start; events wait on disk");
        return c;
    }();
    return calls;
}

}  // namespace

struct CollectorUpload::Worker {
    CollectorSettings settings;
    CollectorQueue queue;  // the thread's own
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable settled;
    std::vector<std::string> handed;  // under mutex
    size_t queuedCount = 0;           // the queue's size, under mutex
    bool busy = false;                // appending or sending, under mutex
    std::atomic<bool> stopping{false};  // read by a send under way too
    bool retry = false;
    Clock::time_point nextTry = Clock::now();

    Worker(const CollectorSettings& s, const std::filesystem::path& folder)
        : settings(s), queue(folder, size_t(s.queueLimit)) {
        curlLibrary();
        queuedCount = queue.size();
        thread = std::thread([this] { run(); });
    }

    void run();
    bool post(const std::vector<std::string>& events);
    // Whether the thread has something to do now.
    bool due() const {
        return stopping || retry || !handed.empty() || (queuedCount > 0 && Clock::now() >= nextTry);
    }
};

namespace {

size_t ignoreBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

// A send under way stops when the upload is being shut down.
int abortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

}  // namespace

bool CollectorUpload::Worker::post(const std::vector<std::string>& events) {
    const curlCalls& lib = curlLibrary();
    if (!lib.ready) return false;
    std::string body = collector::batchBody(events);
    CURL* curl = lib.easyInit();
    if (!curl) return false;
    curl_slist* headers = lib.slistAppend(nullptr, "Content-Type: application/json");
    lib.setopt(curl, CURLOPT_URL, settings.address.c_str());
    lib.setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.setopt(curl, CURLOPT_HTTPHEADER, headers);
    lib.setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    lib.setopt(curl, CURLOPT_POSTFIELDSIZE, long(body.size()));
    lib.setopt(curl, CURLOPT_TIMEOUT_MS, long(settings.timeoutSeconds * 1000.0f));
    lib.setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib.setopt(curl, CURLOPT_WRITEFUNCTION, ignoreBody);
    lib.setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib.setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
    lib.setopt(curl, CURLOPT_XFERINFODATA, &stopping);
    CURLcode result = lib.perform(curl);
    long status = 0;
    lib.getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    lib.slistFreeAll(headers);
    lib.cleanup(curl);
    if (result == CURLE_OK && status >= 200 && status < 300) return true;
    if (result != CURLE_OK)
        logInfo("ANALYTICS", "collector not reached (", lib.strerror(result), "); ",
                events.size(), " events wait");
    else
        logWarning("ANALYTICS", "collector answered ", status, "; ", events.size(), " events wait");
    return false;
}

void CollectorUpload::Worker::run() {
    std::unique_lock lock(mutex);
    for (;;) {
        if (queuedCount > 0 && !retry) wake.wait_until(lock, nextTry, [this] { return due(); });
        else wake.wait(lock, [this] { return due(); });
        std::vector<std::string> arrived;
        arrived.swap(handed);
        bool stop = stopping;
        retry = false;
        busy = true;
        lock.unlock();
        queue.append(arrived);
        // Only sends go on while shutting down, not new ones: what is left waits on disk.
        bool sent = true;
        if (!stop && queue.size() > 0 && (Clock::now() >= nextTry || !arrived.empty())) {
            std::vector<std::string> batch = queue.front(size_t(settings.batchSize));
            sent = post(batch);
            if (sent) queue.drop(batch.size());
        }
        lock.lock();
        queuedCount = queue.size();
        if (!sent) nextTry = Clock::now() + std::chrono::milliseconds(long(settings.retrySeconds * 1000.0f));
        busy = false;
        settled.notify_all();
        if (stop) return;
    }
}

CollectorUpload::CollectorUpload(const CollectorSettings& settings, const std::filesystem::path& folder)
    : worker_(std::make_unique<Worker>(settings, folder)) {}

CollectorUpload::~CollectorUpload() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
    }
    worker_->wake.notify_one();
    worker_->thread.join();
}

void CollectorUpload::send(const std::string& eventJson) {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->handed.push_back(eventJson);
    }
    worker_->wake.notify_one();
}

void CollectorUpload::retryNow() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->retry = true;
        worker_->nextTry = Clock::now();
    }
    worker_->wake.notify_one();
}

void CollectorUpload::settle() {
    std::unique_lock lock(worker_->mutex);
    worker_->settled.wait(lock, [this] { return !worker_->busy && !worker_->due(); });
}

size_t CollectorUpload::queued() const {
    std::lock_guard lock(worker_->mutex);
    return worker_->queuedCount;
}

}  // namespace engine
