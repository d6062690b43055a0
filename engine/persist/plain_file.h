#pragma once
// Reading a file that comes from outside (a data file named on the command line) with the
// save reader's guards: regular files only, never blocking, never past a size bound.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// The bytes of one file, or why there are none.
struct PlainFile {
    std::string bytes;
    std::string problem;  // empty when read: "does not exist", "is not a regular file (...)"...
};

// Reads the regular file at `path` if it holds at most `maxBytes`. A folder, a pipe or a
// device is refused before it is opened, so the read neither waits nor runs on for ever.
PlainFile readPlainFile(const std::filesystem::path& path, size_t maxBytes);

}  // namespace engine
