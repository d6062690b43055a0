/*
 * Holds a bounded list of event lines in memory and mirrors it to a file that is read once, at
 * construction. append and drop change the list and then rewrite the whole file. front only
 * copies, so a caller drops a batch after it was delivered and a failed send loses nothing. There
 * is no lock: one thread at a time may use a queue.
 */
#include "engine/services/collector_queue.h"

#include <fstream>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

CollectorQueue::CollectorQueue(std::filesystem::path folder, size_t limit)
    : file_(std::move(folder) / kFileName), limit_(limit < 1 ? 1 : limit) {
    load();
}

void CollectorQueue::load() {
    std::ifstream in(file_);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) events_.push_back(line);
    // With 5 lines and a limit of 3 the first 2 go; the file keeps them until the next store.
    if (events_.size() > limit_) events_.erase(events_.begin(), events_.end() - long(limit_));
}

void CollectorQueue::append(const std::vector<std::string>& events) {
    if (events.empty()) return;
    events_.insert(events_.end(), events.begin(), events.end());
    if (events_.size() > limit_) {
        size_t over = events_.size() - limit_;
        logWarning("ANALYTICS", "collector queue full: the ", over, " oldest events are dropped");
        events_.erase(events_.begin(), events_.begin() + long(over));
    }
    store();
}

std::vector<std::string> CollectorQueue::front(size_t count) const {
    if (count > events_.size()) count = events_.size();
    return {events_.begin(), events_.begin() + long(count)};
}

void CollectorQueue::drop(size_t count) {
    if (count > events_.size()) count = events_.size();
    events_.erase(events_.begin(), events_.begin() + long(count));
    store();
}

void CollectorQueue::store() const {
    std::error_code failed;
    std::filesystem::create_directories(file_.parent_path(), failed);
    std::filesystem::path temporary = file_;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const std::string& event : events_) out << event << '\n';
        // Flushed so that a failed write shows in the stream's state before the old file is
        // replaced.
        out.flush();
        if (!out) {
            logError("ANALYTICS", "[", file_.string(), "] cannot be written; the queue stays in memory");
            return;
        }
    }
    std::filesystem::rename(temporary, file_, failed);
    if (failed) logError("ANALYTICS", "[", file_.string(), "] cannot be replaced: ", failed.message());
}

}  // namespace engine
