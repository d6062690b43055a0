/*
 * Stamps the path first and passes that stamp on to the bounded read, so a missing file is
 * reported without being opened.
 */
#include "engine/persist/plain_file.h"

#include "engine/persist/disk_internal.h"

namespace engine {

PlainFile readPlainFile(const std::filesystem::path& path, size_t maxBytes) {
    const disk::Stamp stamp = disk::stampOf(path);
    if (!stamp.exists) return {"", "does not exist"};
    disk::Contents contents = disk::readFile(path, stamp, maxBytes);
    return {std::move(contents.bytes), std::move(contents.problem)};
}

}  // namespace engine
