#include "engine/persist/save_serializer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char* const kTag = "SAVE";

// One file as found on disk.
struct Found {
    enum class State { Absent, Parsed, Unreadable };
    State state = State::Absent;
    json records;
    std::string problem;  // why it is Unreadable
};

Found parseFile(const fs::path& path) {
    Found found;
    std::error_code error;
    if (!fs::exists(path, error) && !error) return found;
    found.state = Found::State::Unreadable;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        found.problem = "cannot be opened";
        return found;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        found.problem = "cannot be read";
        return found;
    }
    try {
        found.records = json::parse(text);
    } catch (const std::exception& e) {
        found.problem = cat("cannot be parsed (", e.what(), ")");
        return found;
    }
    if (!found.records.is_object()) {
        found.problem = "does not hold records";
        return found;
    }
    found.state = Found::State::Parsed;
    return found;
}

// Writes `content` to `path` and pushes it to the disk; empty, or what failed.
std::string writeDurably(const fs::path& path, const std::string& content) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return cat("cannot open ", path.filename().string(), ": ", std::strerror(errno));
    bool ok = std::fwrite(content.data(), 1, content.size(), out) == content.size() &&
              std::fflush(out) == 0 && fsync(fileno(out)) == 0;
    std::string failure = ok ? "" : cat("cannot write ", path.filename().string(), ": ",
                                        std::strerror(errno));
    if (std::fclose(out) != 0 && ok) failure = cat("cannot close ", path.filename().string());
    return failure;
}

// Makes "<file>.bak" the current file in one rename, so a crash leaves one whole backup.
std::string keepBackup(const fs::path& folder, const std::string& file) {
    const fs::path temp = folder / (file + ".bak.tmp");
    std::error_code error;
    fs::remove(temp, error);
    // A hard link costs nothing; storage without links gets a copy.
    fs::create_hard_link(folder / file, temp, error);
    if (error) fs::copy_file(folder / file, temp, fs::copy_options::overwrite_existing, error);
    if (!error) fs::rename(temp, folder / (file + ".bak"), error);
    return error ? cat("cannot keep the backup: ", error.message()) : "";
}

// Without this a power cut may forget the rename even though the data reached the disk.
void syncFolder(const fs::path& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

std::string describeAside(const std::string& aside) {
    return aside.empty() ? "could not be moved aside" : "kept as " + aside;
}

std::string dumpRecords(const json& records) {
    return records.dump(2, ' ', false, json::error_handler_t::replace);
}

}  // namespace

SaveSerializer::SaveSerializer(fs::path folder) : folder_(std::move(folder)) {
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) logError(kTag, "[", folder_.string(), "] cannot be created: ", error.message());
}

bool SaveSerializer::fileExists(const std::string& file) const {
    std::error_code error;
    return fs::exists(folder_ / file, error) || fs::exists(folder_ / (file + ".bak"), error);
}

// Tries the file, then its backup. Whatever cannot be used for a problem of its own is kept
// aside, so the next write never lands on it; `damage` gathers what was found for the message.
ReadResult<json> SaveSerializer::readRecords(const std::string& file, const Check& check) {
    ReadResult<json> result;
    std::string damage;
    std::string lacking;  // the file itself was sound but did not hold the record
    for (const std::string& name : {file, file + ".bak"}) {
        Found found = parseFile(folder_ / name);
        if (found.state == Found::State::Absent) continue;
        Fit fit = Fit::Misshapen;
        if (found.state == Found::State::Parsed) {
            fit = check ? check(found.records, found.problem) : Fit::Ok;
        }
        if (fit == Fit::Misshapen) {
            if (!damage.empty()) damage += "; ";
            damage += cat("[", name, "] ", found.problem, ", ", describeAside(keepAside(name)));
            continue;
        }
        const bool backup = name != file;
        if (fit == Fit::Lacking && !backup) {
            lacking = cat("[", name, "] ", found.problem);  // the backup may still hold it
            continue;
        }
        if (fit == Fit::Lacking) {
            if (lacking.empty()) lacking = cat("[", name, "] ", found.problem);
            break;
        }
        result.status = ReadStatus::Ok;
        result.value = std::move(found.records);
        result.fromBackup = backup;
        if (backup) {
            std::string why = !damage.empty()    ? damage
                              : !lacking.empty() ? lacking
                                                 : cat("[", file, "] is gone");
            result.message = why + ", starting from backup";
            logWarning(kTag, result.message);
        }
        return result;
    }
    result.status = damage.empty() ? ReadStatus::Missing : ReadStatus::Broken;
    if (damage.empty()) {
        result.message = lacking.empty() ? cat("[", file, "] not found") : lacking;
    } else {
        result.message = lacking.empty() ? damage + ", starting fresh"
                                         : cat(damage, "; ", lacking, " either, starting fresh");
        logWarning(kTag, result.message);
    }
    return result;
}

std::string SaveSerializer::keepAside(const std::string& file) {
    for (int n = 1;; ++n) {
        const std::string aside = file + ".broken" + (n == 1 ? "" : cat(".", n));
        std::error_code error;
        if (fs::exists(folder_ / aside, error)) continue;
        if (!error) fs::rename(folder_ / file, folder_ / aside, error);
        if (!error) return aside;
        logError(kTag, "[", file, "] cannot be moved aside: ", error.message());
        return "";
    }
}

bool SaveSerializer::Writer::commit() { return owner_.writeFile(file_, dumpRecords(records_)); }

SaveSerializer::Writer SaveSerializer::openWriter(const std::string& file) {
    ReadResult<json> records = readRecords(file, nullptr);
    return Writer(*this, file, records.ok() ? std::move(records.value) : json::object());
}

bool SaveSerializer::keyExists(const std::string& key) {
    return read<json>(defaultStoreFile, key).ok();
}

bool SaveSerializer::loadBool(const std::string& key, bool fallback) {
    // Read as any value: one key of the wrong type must not put the whole store aside.
    ReadResult<json> result = read<json>(defaultStoreFile, key);
    if (!result.ok()) return fallback;
    if (result.value.is_boolean()) return result.value.get<bool>();
    logWarning(kTag, "[", defaultStoreFile, "] '", key, "' is not true or false; taken as ",
               fallback ? "true" : "false");
    return fallback;
}

bool SaveSerializer::saveBool(const std::string& key, bool value) {
    Writer writer = openWriter(defaultStoreFile);
    writer.write(key, value);
    return writer.commit();
}

// The new content reaches the disk under the temporary name before anything else moves, so a
// crash at any point leaves the old file (and a whole backup) in place.
bool SaveSerializer::writeFile(const std::string& file, const std::string& content) {
    const fs::path temp = folder_ / (file + ".tmp");
    std::string failure = writeDurably(temp, content);
    if (failure.empty()) {
        Found current = parseFile(folder_ / file);
        if (current.state == Found::State::Parsed) failure = keepBackup(folder_, file);
        if (current.state == Found::State::Unreadable) {
            const std::string aside = keepAside(file);
            if (aside.empty()) failure = "the unreadable file there could not be moved aside";
            else logWarning(kTag, "[", file, "] ", current.problem, ", kept as ", aside);
        }
    }
    if (failure.empty()) {
        std::error_code error;
        fs::rename(temp, folder_ / file, error);
        if (error) failure = cat("cannot replace it: ", error.message());
    }
    if (!failure.empty()) {
        logError(kTag, "[", file, "] not written: ", failure);
        return false;
    }
    syncFolder(folder_);
    if (afterWrite_) afterWrite_();
    return true;
}

}  // namespace engine
