/*
 * Handles the files behind saves: stamps and bounded reads, JSON limits, synced writes and
 * backups. A read starts from a stamp taken by stampOf, and readFile stamps the file again once it
 * is open. Writing, backing up, parsing and checking bounds return their problem as text, with an
 * empty string for success.
 */
#include "engine/persist/disk_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/persist/save_serializer.h"

namespace engine::disk {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kMaxNesting = SaveSerializer::maxNesting;
constexpr size_t kMaxString = SaveSerializer::maxStringBytes;

// Widened before multiplying, so the product is 64-bit even where time_t is narrower.
std::int64_t nanoseconds(const timespec& time) {
    return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// The inode tells a replaced file from an edited one, and the change time moves even when a
// program sets the modification time back.
Stamp stampFrom(const struct stat& info) {
    Stamp stamp;
    stamp.exists = true;
    stamp.regular = S_ISREG(info.st_mode);
    stamp.device = std::uint64_t(info.st_dev);
    stamp.inode = std::uint64_t(info.st_ino);
    stamp.size = std::int64_t(info.st_size);
    stamp.modified = nanoseconds(info.st_mtim);
    stamp.changed = nanoseconds(info.st_ctim);
    return stamp;
}

std::string notRegular() {
    return "is not a regular file (a folder, a pipe or a device)";
}

std::string tooLarge(size_t limit) {
    return cat("is larger than ", limit, " bytes");
}

// Reads what `fd` holds, stopping once past `limit` (the file grew since its stamp).
std::string readAll(int fd, std::string& bytes, size_t limit) {
    char buffer[16384];
    // At exactly `limit` bytes the loop runs once more and finds the end, which is success; a
    // single byte more ends it as too large. The overshoot is at most one buffer.
    while (bytes.size() <= limit) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return "";
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return cat("cannot be read: ", std::strerror(errno));
        bytes.append(buffer, size_t(got));
    }
    return tooLarge(limit);
}

bool isTooLong(const json& string) {
    return string.get_ref<const std::string&>().size() > kMaxString;
}

std::string tooLong() {
    return cat("holds a string longer than ", kMaxString, " bytes");
}

std::string tooDeep() {
    return cat("nests deeper than ", kMaxNesting, " levels");
}

}  // namespace

Stamp stampOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return stampFrom(info);
    Stamp stamp;
    // Only a missing name, or a parent that is not a folder, counts as absent. Other failures,
    // such as a denied lookup, are kept as an existing file with an error, so it is not taken for
    // a missing one.
    if (errno != ENOENT && errno != ENOTDIR) {
        stamp.exists = true;
        stamp.error = errno;
    }
    return stamp;
}

std::int64_t now() {
    using namespace std::chrono;
    return duration_cast<std::chrono::nanoseconds>(system_clock::now().time_since_epoch()).count();
}

// `refused` marks a path that could not be looked at or is not a regular file; a failed open, a
// failed read or an oversized file sets only `problem`.
Contents readFile(const fs::path& path, const Stamp& seen, size_t limit) {
    Contents contents;
    if (seen.error != 0) {
        contents.refused = true;
        contents.problem = cat("cannot be looked at (", std::strerror(seen.error), ")");
        return contents;
    }
    // A pipe or a device is never opened: either may block or never end.
    if (!seen.regular) {
        contents.refused = true;
        contents.problem = notRegular();
        return contents;
    }
    // O_NONBLOCK keeps the open from waiting if a pipe has taken the name since the stamp, and
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        contents.problem = cat("cannot be opened: ", std::strerror(errno));
        return contents;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // Swapped for something else since the look above.
        ::close(fd);
        contents.refused = true;
        contents.problem = notRegular();
        return contents;
    }
    // Taken from the open descriptor, so it describes the file the bytes come from, not whatever
    // the path named earlier.
    contents.stamp = stampFrom(info);
    contents.problem = contents.stamp.size > std::int64_t(limit) ? tooLarge(limit)
                                                                 : readAll(fd, contents.bytes, limit);
    ::close(fd);
    // A read that fails midway leaves part of the file here, which must not pass for its contents.
    if (!contents.problem.empty()) contents.bytes.clear();
    return contents;
}

std::string parseBounded(const std::string& text, json& out) {
    std::string problem;
    // The parser itself keeps its own stack, so a deep file only needs refusing, not guarding.
    json::parser_callback_t guard = [&problem](int depth, json::parse_event_t event, json& parsed) {
        // Returning false drops values but does not stop the parser, so the first problem is kept
        // while the rest of the text goes by.
        if (!problem.empty()) return false;
        const bool opens =
            event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        // The parser gives the outermost container depth 0, so exactly kMaxNesting levels pass and
        // the next one is refused.
        if (opens && depth >= kMaxNesting) problem = tooDeep();
        const bool named = event == json::parse_event_t::key || event == json::parse_event_t::value;
        if (named && parsed.is_string() && isTooLong(parsed)) problem = tooLong();
        return problem.empty();
    };
    // Without exceptions: the web build cannot catch them, and a throw there ends the game.
    out = json::parse(text, guard, /*allow_exceptions=*/false);
    // Tested before the syntax result: values dropped by the guard are not a syntax error and need
    // not leave `out` discarded.
    if (!problem.empty()) return problem;
    if (out.is_discarded()) return "cannot be parsed (it is not valid JSON)";
    return problem;
}

std::string boundsProblem(const json& value) {
    // An explicit stack instead of recursion, so a deep value cannot exhaust the call stack. The
    // root counts as depth 1, hence `>` below where parseBounded has `>=`; in [[1]] the arrays are
    // at 1 and 2, and the number is not counted. The entries point into `value`, which must stay
    // unchanged during the walk.
    std::vector<std::pair<const json*, int>> todo{{&value, 1}};
    while (!todo.empty()) {
        const auto [item, depth] = todo.back();
        todo.pop_back();
        if (item->is_string() && isTooLong(*item)) return tooLong();
        if (!item->is_structured()) continue;
        if (depth > kMaxNesting) return tooDeep();
        for (auto it = item->begin(); it != item->end(); ++it) {
            // Keys are not visited as values, so they are measured here; key() is valid only for
            // objects, so that test comes first.
            if (item->is_object() && it.key().size() > kMaxString) return tooLong();
            todo.push_back({&*it, depth + 1});
        }
    }
    return "";
}

namespace {

// Absent, or a regular file and not a link: a name a write of ours may take.
bool isOurs(const fs::path& path) {
    // symlink_status looks at the link itself, and a lookup that fails for another reason yields
    // neither type, so the name counts as not ours.
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    return status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular;
}

}  // namespace

fs::path freeBeside(const fs::path& path) {
    constexpr int kTries = 100;  // past that many squatters a write may as well fail
    if (isOurs(path)) return path;
    fs::path beside = path;
    for (int n = 2; n <= kTries; ++n) {
        // Built from `path` each time so suffixes do not pile up: a taken a.tmp leads to a.tmp.2,
        // then a.tmp.3.
        beside = path.string() + cat(".", n);
        if (isOurs(beside)) break;
    }
    return beside;
}

std::string writeDurably(const fs::path& path, const std::string& content) {
    const std::string name = path.filename().string();
    // No link is followed and no pipe waited on: the temporary name is ours alone.
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return cat("cannot open ", name, ": ", std::strerror(errno));
    struct stat info {};
    std::string failure;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) failure = cat(name, " ", notRegular());
    // A write may take fewer bytes than asked: if 4096 of 10000 go out, the next starts at byte
    // 4096 with 5904 left.
    for (size_t done = 0; failure.empty() && done < content.size();) {
        const ssize_t put = ::write(fd, content.data() + done, content.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0)
            failure = cat("cannot write ", name, ": ", std::strerror(errno));
        else
            done += size_t(put);
    }
    if (failure.empty() && ::fsync(fd) != 0)
        failure = cat("cannot write ", name, ": ", std::strerror(errno));
    // Runs after a failure too, so the descriptor is not leaked, and the first failure is the one
    // returned.
    if (::close(fd) != 0 && failure.empty()) failure = cat("cannot close ", name);
    return failure;
}

std::string keepBackup(const fs::path& folder, const std::string& file) {
    const fs::path backup = folder / (file + ".bak");
    if (!isOurs(backup)) {
        logWarning("SAVE", "[", file, ".bak] is not a regular file, left as it is; this save ",
                   "keeps no backup");
        return "";
    }
    // The new backup is prepared under a temporary name and then renamed, so the old one stays in
    // place until its successor is ready.
    const fs::path temp = freeBeside(folder / (file + ".bak.tmp"));
    std::error_code error;
    // A leftover temporary file would make the link fail. The result is ignored, as the next call
    // sets `error` afresh.
    fs::remove(temp, error);
    // A hard link costs nothing; storage without links gets a copy.
    fs::create_hard_link(folder / file, temp, error);
    if (error) fs::copy_file(folder / file, temp, fs::copy_options::overwrite_existing, error);
    // After a hard link the backup and the save are the same file, so the save must then be
    // replaced by a rename; writing into it in place would change the backup too.
    if (!error) fs::rename(temp, backup, error);
    return error ? cat("cannot keep the backup: ", error.message()) : "";
}

// Without this a power cut may forget the rename even though the data reached the disk.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Syncing the folder is best effort: a failure is not reported to the caller.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace engine::disk
