// [SECTION] What is known of the files
// [SECTION] Reading
// [SECTION] Writing
// [SECTION] The default store
#include "engine/persist/save_serializer.h"

#include <algorithm>
#include <cassert>
#include <map>

#include "engine/core/log.h"
#include "engine/persist/disk_internal.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char* const kTag = "SAVE";

// File times tick coarsely (2 s on some card file systems), so a file changed within a tick of
// the moment it was read may keep its stamp; one read that soon after its last change is read
// again rather than trusted. A file this serializer wrote is trusted on its stamp: it is a new
// inode, and only an edit in place within the same tick as the rename could change it unseen.
constexpr std::int64_t kStampSlack = 2'000'000'000;  // ns

[[maybe_unused]] bool isPlainName(const std::string& file) {
    return !file.empty() && file != "." && file != ".." && file.find('/') == std::string::npos;
}

std::string describeAside(const std::string& aside) {
    return aside.empty() ? "could not be moved aside" : "kept as " + aside;
}

std::string dumpRecords(const json& records) {
    return records.dump(2, ' ', false, json::error_handler_t::replace);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// [SECTION] What is known of the files

// One file as last seen on disk.
struct SaveSerializer::Seen {
    enum class State { Absent, Parsed, Unreadable, Refused };
    State state = State::Absent;
    disk::Stamp stamp;
    std::int64_t readAt = 0;  // disk::now() when it was read
    bool written = false;     // this serializer wrote it
    json records;             // when Parsed
    std::string problem;      // why it is Unreadable or Refused

    // Whether any change since would have altered the stamp.
    bool settled() const {
        return written || readAt - std::max(stamp.modified, stamp.changed) >= kStampSlack;
    }
};

struct SaveSerializer::Memory {
    std::map<std::string, Seen> seen;     // by file name, backups included
    std::map<std::string, json> unsaved;  // records whose write failed, by file name
};

SaveSerializer::SaveSerializer(fs::path folder)
    : folder_(std::move(folder)), memory_(std::make_unique<Memory>()) {
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) logError(kTag, "[", folder_.string(), "] cannot be created: ", error.message());
}

SaveSerializer::~SaveSerializer() = default;

bool SaveSerializer::fileExists(const std::string& file) const {
    assert(isPlainName(file) && "pass a file name: files live in the serializer's folder");
    std::error_code error;
    return memory_->unsaved.count(file) != 0 || fs::exists(folder_ / file, error) ||
           fs::exists(folder_ / (file + ".bak"), error);
}

SaveSerializer::Seen SaveSerializer::look(const std::string& name, bool stampAlone, bool& fresh) {
    const fs::path path = folder_ / name;
    const disk::Stamp stamp = disk::stampOf(path);
    auto known = memory_->seen.find(name);
    if (!stamp.exists) {
        if (known != memory_->seen.end()) memory_->seen.erase(known);
        return {};
    }
    // Only contents can go stale unseen; a refusal or a problem stands while the stamp does.
    if (known != memory_->seen.end() && known->second.stamp == stamp &&
        (stampAlone || known->second.state != Seen::State::Parsed || known->second.settled()))
        return known->second;
    fresh = true;
    Seen seen;
    seen.readAt = disk::now();
    disk::Contents contents = disk::readFile(path, stamp, maxFileBytes);
    seen.stamp = contents.stamp.exists ? contents.stamp : stamp;
    seen.problem = std::move(contents.problem);
    if (seen.problem.empty()) seen.problem = disk::parseBounded(contents.bytes, seen.records);
    if (seen.problem.empty() && !seen.records.is_object()) seen.problem = "does not hold records";
    seen.state = contents.refused       ? Seen::State::Refused
                 : seen.problem.empty() ? Seen::State::Parsed
                                        : Seen::State::Unreadable;
    if (seen.state != Seen::State::Parsed) seen.records = json();
    return memory_->seen[name] = std::move(seen);
}

std::string SaveSerializer::keepAside(const std::string& file) {
    memory_->seen.erase(file);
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

// ---------------------------------------------------------------------------------------
// [SECTION] Reading

ReadResult<json> SaveSerializer::judgeUnsaved(const std::string& file, const json& records,
                                              const Check& check) {
    ReadResult<json> result;
    std::string problem;
    const Fit fit = check ? check(records, problem) : Fit::Ok;
    if (fit == Fit::Ok) result.value = records;
    result.status = fit == Fit::Ok        ? ReadStatus::Ok
                    : fit == Fit::Lacking ? ReadStatus::Missing
                                          : ReadStatus::Broken;
    if (fit != Fit::Ok) result.message = cat("[", file, "] ", problem, " (not yet written)");
    return result;
}

// Tries the file, then its backup. Whatever cannot be used for a problem of its own is kept
// aside, so the next write never lands on it, unless it is not a file at all; `damage` gathers
// what was found for the message, which is logged only when this read learnt something new.
ReadResult<json> SaveSerializer::readRecords(const std::string& file, const Check& check) {
    assert(isPlainName(file) && "pass a file name: files live in the serializer's folder");
    // Newer than anything on disk: the last write of them failed.
    if (auto pending = memory_->unsaved.find(file); pending != memory_->unsaved.end())
        return judgeUnsaved(file, pending->second, check);
    ReadResult<json> result;
    std::string damage;
    std::string lacking;  // the file itself was sound but did not hold the record
    bool fresh = false;
    for (const std::string& name : {file, file + ".bak"}) {
        Seen found = look(name, false, fresh);
        if (found.state == Seen::State::Absent) continue;
        Fit fit = Fit::Misshapen;
        if (found.state == Seen::State::Parsed) {
            fit = check ? check(found.records, found.problem) : Fit::Ok;
        }
        if (fit == Fit::Misshapen) {
            const bool inPlace = found.state == Seen::State::Refused;
            if (!inPlace) fresh = true;
            if (!damage.empty()) damage += "; ";
            damage += cat("[", name, "] ", found.problem, ", ",
                          inPlace ? "left as it is" : describeAside(keepAside(name)));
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
            if (fresh) logWarning(kTag, result.message);
        }
        return result;
    }
    result.status = damage.empty() ? ReadStatus::Missing : ReadStatus::Broken;
    if (damage.empty()) {
        result.message = lacking.empty() ? cat("[", file, "] not found") : lacking;
    } else {
        result.message = lacking.empty() ? damage + ", starting fresh"
                                         : cat(damage, "; ", lacking, " either, starting fresh");
        if (fresh) logWarning(kTag, result.message);
    }
    return result;
}

// ---------------------------------------------------------------------------------------
// [SECTION] Writing

bool SaveSerializer::Writer::commit() {
    return owner_.writeRecords(file_, records_);
}

SaveSerializer::Writer SaveSerializer::openWriter(const std::string& file) {
    ReadResult<json> records = readRecords(file, nullptr);
    return Writer(*this, file, records.ok() ? std::move(records.value) : json::object());
}

bool SaveSerializer::writeRecords(const std::string& file, json records) {
    assert(isPlainName(file) && "pass a file name: files live in the serializer's folder");
    assert(records.is_object() && "a file holds records: write a JSON object of them");
    // What the reader would refuse is not written: the next start would lose it all.
    std::string refusal = disk::boundsProblem(records);
    std::string content;
    if (refusal.empty()) content = dumpRecords(records);
    if (refusal.empty() && content.size() > maxFileBytes)
        refusal = cat("would be larger than ", maxFileBytes, " bytes");
    if (!refusal.empty()) {
        logError(kTag, "[", file, "] not written: it ", refusal, ", past what can be read back");
        return false;
    }
    const std::string failure = replaceFile(file, content);
    if (!failure.empty()) {
        logError(kTag, "[", file, "] not written: ", failure, "; its records stay in memory");
        memory_->unsaved[file] = std::move(records);
        return false;
    }
    disk::syncFolder(folder_);
    memory_->unsaved.erase(file);
    // The backup is a new link to the old file now: its stamp has changed.
    memory_->seen.erase(file + ".bak");
    Seen written;
    written.state = Seen::State::Parsed;
    written.stamp = disk::stampOf(folder_ / file);
    written.written = true;
    written.records = std::move(records);
    memory_->seen[file] = std::move(written);
    if (afterWrite_) afterWrite_();
    return true;
}

// The new content reaches the disk under the temporary name before anything else moves, so a
// crash at any point leaves the old file (and a whole backup) in place.
std::string SaveSerializer::replaceFile(const std::string& file, const std::string& content) {
    bool fresh = false;
    const Seen current = look(file, true, fresh);
    if (current.state == Seen::State::Refused)
        return cat("it ", current.problem, ", left as it is");
    const fs::path temp = disk::freeBeside(folder_ / (file + ".tmp"));
    std::string failure = disk::writeDurably(temp, content);
    if (failure.empty() && current.state == Seen::State::Parsed)
        failure = disk::keepBackup(folder_, file);
    if (failure.empty() && current.state == Seen::State::Unreadable) {
        const std::string aside = keepAside(file);
        if (aside.empty())
            failure = "the unreadable file there could not be moved aside";
        else
            logWarning(kTag, "[", file, "] ", current.problem, ", kept as ", aside);
    }
    if (failure.empty()) {
        std::error_code error;
        fs::rename(temp, folder_ / file, error);
        if (error) failure = cat("cannot replace it: ", error.message());
    }
    return failure;
}

// ---------------------------------------------------------------------------------------
// [SECTION] The default store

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
    ReadResult<json> store = readRecords(defaultStoreFile, nullptr);
    // The leave marker is saved on every pause and is true after the first one. Records that
    // only the backup or memory holds still need writing.
    const bool onDisk = !store.fromBackup && memory_->unsaved.count(defaultStoreFile) == 0;
    if (store.ok() && onDisk) {
        auto found = store.value.find(key);
        if (found != store.value.end() && *found == value) return true;
    }
    json records = store.ok() ? std::move(store.value) : json::object();
    records[key] = value;
    return writeRecords(defaultStoreFile, std::move(records));
}

}  // namespace engine
