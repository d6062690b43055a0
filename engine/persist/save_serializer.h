#pragma once
// Save files: typed records under keys in named JSON files, written atomically.
//
// A write goes to "<file>.tmp", is flushed to disk and renamed over the file; the file it
// replaces is kept as "<file>.bak". A file that cannot be parsed, or whose record has the
// wrong shape, is renamed aside to "<file>.broken" (".broken.2", ... if taken) and never
// overwritten or deleted; the read then falls back to the backup when that one is sound.
// Something that is not a regular file (a folder, a pipe, a device) is never read, moved or
// written over; standing on the temporary name it is written beside, on the backup's it
// costs the write its backup only. Records that could not be written stay in memory, where reads find them,
// until a write of that file lands.
//
// The serializer remembers what it last read or wrote of each file together with the file's
// identity on disk, so a file that has not changed is not read again; one changed behind its
// back is.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

enum class ReadStatus {
    Ok,       // the record was read (maybe from the backup: see fromBackup)
    Missing,  // no file (nor backup), or no record under the key
    Broken,   // the file or the record was unreadable and no sound backup had it
};

template <class T>
struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    T value{};
    bool fromBackup = false;
    std::string message;  // what went wrong and what was done about it; empty when read cleanly
    bool ok() const { return status == ReadStatus::Ok; }
};

class SaveSerializer {
public:
    // Files live in `folder`, which is created when missing. File names are plain names.
    explicit SaveSerializer(std::filesystem::path folder);
    ~SaveSerializer();

    // The folder the files live in.
    const std::filesystem::path& folder() const { return folder_; }
    // True when `file` or its backup is on disk, or its records wait in memory, so a read has
    // something to go on.
    bool fileExists(const std::string& file) const;

    // Reads the record under `key`; T needs nlohmann from_json.
    template <class T>
    ReadResult<T> read(const std::string& file, const std::string& key);

    // Collects records and writes them to one file on commit.
    class Writer {
    public:
        // Sets the record under `key`; T needs nlohmann to_json.
        template <class T>
        void write(const std::string& key, const T& value) {
            records_[key] = value;
        }
        // Writes the file atomically; false (with a log line) when it could not be written.
        bool commit();

    private:
        friend class SaveSerializer;
        Writer(SaveSerializer& owner, std::string file, nlohmann::json records)
            : owner_(owner), file_(std::move(file)), records_(std::move(records)) {}
        SaveSerializer& owner_;
        std::string file_;
        nlohmann::json records_;
    };
    // A writer that keeps the file's other records.
    Writer openWriter(const std::string& file);

    // What the reader accepts. The game writes flat records of a few hundred bytes with short
    // strings, so these leave a wide margin; past them a file is damage, and keeping it would
    // carry it into every later write (a deep value even overflows the stack when dumped).
    static constexpr int maxNesting = 64;
    static constexpr size_t maxFileBytes = size_t(1) << 20;
    static constexpr size_t maxStringBytes = 4096;

    // The default store: keyed booleans in a file of their own.
    static constexpr const char* defaultStoreFile = "SaveData.json";
    // True when the default store holds `key`.
    bool keyExists(const std::string& key);
    // The boolean under `key`, or `fallback` when it cannot be read.
    bool loadBool(const std::string& key, bool fallback = false);
    // Stores `value` under `key` and writes the store at once, unless the store holds that
    // value already; false when it could not be written.
    bool saveBool(const std::string& key, bool value);

    // Called after every successful write (the web build syncs its storage there).
    void setAfterWrite(std::function<void()> hook) { afterWrite_ = std::move(hook); }

private:
    friend class Preferences;

    // How the records of one parsed file suit a reader.
    enum class Fit { Ok, Lacking, Misshapen };
    // Judges parsed records, naming the problem in `problem` unless they are Ok.
    using Check = std::function<Fit(const nlohmann::json& records, std::string& problem)>;
    // What is known of the files: see save_serializer.cpp.
    struct Seen;
    struct Memory;

    // The parsed records of a file that `check` accepts, falling back to its backup when the
    // file is unreadable or misshapen (kept aside then) or gone; see ReadStatus.
    ReadResult<nlohmann::json> readRecords(const std::string& file, const Check& check);
    // How records that wait in memory for `file` suit `check`, as readRecords answers.
    static ReadResult<nlohmann::json> judgeUnsaved(const std::string& file,
                                                   const nlohmann::json& records,
                                                   const Check& check);
    // Writes `records` (a JSON object) to `file` atomically; false, with a log line, when the
    // reader would refuse them or the disk did (the records stay in memory then).
    bool writeRecords(const std::string& file, nlohmann::json records);
    // Puts `content` in place of `file`; empty, or what failed.
    std::string replaceFile(const std::string& file, const std::string& content);
    // What stands at `name` now: remembered while its identity holds, else read from disk
    // (`fresh` is set then). A write passes `stampAlone`; a read also re-reads a file so
    // recent that a change within the same tick of the file clock would not show.
    Seen look(const std::string& name, bool stampAlone, bool& fresh);
    // Renames an unreadable file aside without overwriting; the new name, empty on failure.
    std::string keepAside(const std::string& file);

    std::filesystem::path folder_;
    std::function<void()> afterWrite_;
    std::unique_ptr<Memory> memory_;
};

template <class T>
ReadResult<T> SaveSerializer::read(const std::string& file, const std::string& key) {
    ReadResult<T> result;
    // Converting while reading lets a misshapen record send the read on to the backup.
    Check convert = [&](const nlohmann::json& records, std::string& problem) {
        auto found = records.find(key);
        if (found == records.end()) {
            problem = "has no record '" + key + "'";
            return Fit::Lacking;
        }
        // A record type may say why a value cannot be one of its records, so that reading
        // needs no exception (the web build cannot catch them); otherwise a throw says it.
        try {
            result.value = found->template get<T>();
        } catch (const std::exception& e) {
            problem = "record '" + key + "' has the wrong shape (" + e.what() + ")";
            return Fit::Misshapen;
        }
        if constexpr (requires(const T& t) { t.shapeProblem().empty(); }) {
            if (!result.value.shapeProblem().empty()) {
                problem = "record '" + key + "' has the wrong shape (" +
                          std::string(result.value.shapeProblem()) + ")";
                return Fit::Misshapen;
            }
        }
        return Fit::Ok;
    };
    ReadResult<nlohmann::json> records = readRecords(file, convert);
    result.status = records.status;
    result.fromBackup = records.fromBackup;
    result.message = records.message;
    if (!result.ok()) result.value = T{};
    return result;
}

}  // namespace engine
