#pragma once
// The persist module's dealings with the file system: what stands at a path, reads and parses
// that stay inside the reader's bounds, durable writes. Only the serializer uses these.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::disk {

// What stands at a path, as far as a change to it would show.
struct Stamp {
    bool exists = false;
    bool regular = false;
    int error = 0;  // errno of a look that failed for a reason other than absence
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;      // bytes
    std::int64_t modified = 0;  // ns since 1970
    std::int64_t changed = 0;   // ns since 1970: contents, links, renames, permissions
    bool operator==(const Stamp&) const = default;
};

// The stamp of `path`, following links.
Stamp stampOf(const std::filesystem::path& path);
// Now, on the clock that file times use (ns since 1970).
std::int64_t now();

// The bytes of one file, or why there are none.
struct Contents {
    std::string bytes;
    std::string problem;   // empty when the bytes were read
    bool refused = false;  // not a regular file: it was left unread and must be left in place
    Stamp stamp;           // of the file the bytes came from, taken before reading
};
// Reads the file at `path`, whose stampOf is `seen`, without ever blocking (something not a
// regular file is refused before it is opened) and never past `limit` bytes.
Contents readFile(const std::filesystem::path& path, const Stamp& seen, size_t limit);

// Parses `text` into `out` within the serializer's nesting and string bounds; empty, or why not.
std::string parseBounded(const std::string& text, nlohmann::json& out);
// Where `value` goes past those bounds, or empty.
std::string boundsProblem(const nlohmann::json& value);

// `path` when nothing stands there or a regular file does (a stale one of ours); else the
// first of "<path>.2", "<path>.3"... that is, so a folder or a pipe squatting on a name of ours
// is written beside, never over.
std::filesystem::path freeBeside(const std::filesystem::path& path);
// Writes `content` to a new file at `path` (never through a link, never into a pipe) and
// pushes it to the disk; empty, or what failed.
std::string writeDurably(const std::filesystem::path& path, const std::string& content);
// Makes "<file>.bak" the current file in one rename, so a crash leaves one whole backup. When
// something not a regular file stands at "<file>.bak" it is left as it is and no backup is
// kept (with a log line): the save itself must still land.
std::string keepBackup(const std::filesystem::path& folder, const std::string& file);
// Pushes the renames in `folder` to the disk.
void syncFolder(const std::filesystem::path& folder);

}  // namespace engine::disk
