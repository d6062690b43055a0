#pragma once
// Save files: typed records under keys in named JSON files, written atomically.
//
// A write goes to "<file>.tmp", is flushed to disk and renamed over the file; the file it
// replaces is kept as "<file>.bak". A file that cannot be parsed, or whose record has the
// wrong shape, is renamed aside to "<file>.broken" (".broken.2", ... if taken) and never
// overwritten or deleted; the read then falls back to the backup when that one is sound.
#include <filesystem>
#include <functional>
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
    // Files live in `folder`, which is created when missing.
    explicit SaveSerializer(std::filesystem::path folder);

    // The folder the files live in.
    const std::filesystem::path& folder() const { return folder_; }
    // True when `file` or its backup is on disk, so a read has something to go on.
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
        // Writes the file atomically; false (with a log line) when the disk refused.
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

    // The default store: keyed booleans in a file of their own.
    static constexpr const char* defaultStoreFile = "SaveData.json";
    // True when the default store holds `key`.
    bool keyExists(const std::string& key);
    // The boolean under `key`, or `fallback` when it cannot be read.
    bool loadBool(const std::string& key, bool fallback = false);
    // Stores `value` under `key` and writes the store at once; false when the disk refused.
    bool saveBool(const std::string& key, bool value);

    // Called after every successful write (the web build syncs its storage there).
    void setAfterWrite(std::function<void()> hook) { afterWrite_ = std::move(hook); }

    // Writes `content` (a JSON object of records) to `file` atomically; false when the disk
    // refused. A current file that cannot be parsed is kept aside, not made the backup.
    bool writeFile(const std::string& file, const std::string& content);

private:
    friend class Preferences;

    // How the records of one parsed file suit a reader.
    enum class Fit { Ok, Lacking, Misshapen };
    // Judges parsed records, naming the problem in `problem` unless they are Ok.
    using Check = std::function<Fit(const nlohmann::json& records, std::string& problem)>;

    // The parsed records of a file that `check` accepts, falling back to its backup when the
    // file is unreadable or misshapen (kept aside then) or gone; see ReadStatus.
    ReadResult<nlohmann::json> readRecords(const std::string& file, const Check& check);
    // Renames an unreadable file aside without overwriting; the new name, empty on failure.
    std::string keepAside(const std::string& file);

    std::filesystem::path folder_;
    std::function<void()> afterWrite_;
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
        try {
            result.value = found->template get<T>();
            return Fit::Ok;
        } catch (const std::exception& e) {
            problem = "record '" + key + "' has the wrong shape (" + e.what() + ")";
            return Fit::Misshapen;
        }
    };
    ReadResult<nlohmann::json> records = readRecords(file, convert);
    result.status = records.status;
    result.fromBackup = records.fromBackup;
    result.message = records.message;
    if (!result.ok()) result.value = T{};
    return result;
}

}  // namespace engine
