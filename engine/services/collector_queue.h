#pragma once
// The collector's queue on disk: one event a line in a file, oldest first, at most `limit`
// lines. Changes go through a temporary file renamed over the queue, so a crash leaves
// either the old queue or the new one.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class CollectorQueue {
public:
    static constexpr const char* kFileName = "analytics-outbox.jsonl";

    CollectorQueue(std::filesystem::path folder, size_t limit);

    // Adds events at the end; the oldest beyond the limit go (with a log line).
    void append(const std::vector<std::string>& events);
    // The first `count` events, oldest first.
    std::vector<std::string> front(size_t count) const;
    // Removes the first `count` events.
    void drop(size_t count);
    size_t size() const { return events_.size(); }

private:
    void load();
    void store() const;

    std::filesystem::path file_;
    size_t limit_;
    std::vector<std::string> events_;  // the file's lines, kept in memory
};

}  // namespace engine
