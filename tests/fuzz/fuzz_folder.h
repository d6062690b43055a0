#pragma once
// A save folder of the fuzzer's own, emptied before every input, and the checks its loaders
// share: what a loader refuses is kept aside byte for byte, never lost.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzz {

namespace fs = std::filesystem;

// In memory where the machine has it: every save pushes its file to the disk, and on a real
// disk that wait, not the loader, would bound the executions.
// Removed when the fuzzer ends; kept after a crash, with the input's files in it.
inline const fs::path& folder() {
    static const fs::path path =
        (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
        ("spearwood_fuzz_" + std::to_string(::getpid()));
    static const bool removedAtExit = std::atexit([] {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }) == 0;
    (void)removedAtExit;
    return path;
}

// An empty folder holding `file` with exactly `bytes`.
inline void plant(const std::string& file, const uint8_t* bytes, size_t size) {
    fs::remove_all(folder());
    fs::create_directories(folder());
    std::ofstream(folder() / file, std::ios::binary).write(reinterpret_cast<const char*>(bytes),
                                                           std::streamsize(size));
}

inline std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Ends the run with `what`, so libFuzzer keeps the input.
[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what.c_str());
    std::abort();
}

// A file the loader could not use is still there, whole: in place or kept aside as .broken.
inline void keptWhole(const std::string& file, const uint8_t* bytes, size_t size) {
    const std::string original(reinterpret_cast<const char*>(bytes), size);
    for (const char* name : {"", ".broken"})
        if (fs::exists(folder() / (file + name)) && contentsOf(folder() / (file + name)) == original)
            return;
    fail(file + " was neither kept in place nor kept aside whole");
}

}  // namespace fuzz
