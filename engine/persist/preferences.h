#pragma once
// Keyed integer preferences in one small file, written at once on every change.
#include <map>
#include <string>

namespace engine {

class SaveSerializer;

class Preferences {
public:
    // Reads "prefs.json" through `storage`; an unreadable file is kept aside and the
    // preferences start empty.
    explicit Preferences(SaveSerializer& storage);

    static constexpr const char* file = "prefs.json";
    // True when a value is stored under `key`.
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    // The value under `key`, or `fallback` when there is none.
    int getInt(const std::string& key, int fallback = 0) const;
    // Stores `value` under `key` and writes the file.
    void setInt(const std::string& key, int value);
    // Forgets `key` and writes the file.
    void deleteKey(const std::string& key);

private:
    // Writes all values; a failure is logged and the values stay in memory.
    void save();
    SaveSerializer& storage_;
    std::map<std::string, int> values_;
};

}  // namespace engine
