#include "engine/persist/preferences.h"

#include <climits>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/persist/save_serializer.h"

namespace engine {
using nlohmann::json;

namespace {

bool isInt(const json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::uint64_t(INT_MAX);
    if (!value.is_number_integer()) return false;
    const std::int64_t number = value.get<std::int64_t>();
    return number >= INT_MIN && number <= INT_MAX;
}

}  // namespace

// Each value is read on its own: one of the wrong type is dropped with a line, and the others
// (the rating given, say) are kept. Only a file that is no set of values at all goes aside.
Preferences::Preferences(SaveSerializer& storage) : storage_(storage) {
    ReadResult<json> records = storage_.readRecords(file, nullptr);
    if (!records.ok()) return;
    for (const auto& [key, value] : records.value.items()) {
        if (isInt(value))
            values_[key] = value.get<int>();
        else
            logWarning("PREFS", "[", file, "] '", key, "' is not a whole number in 32-bit range (",
                       value.type_name(), "), dropped");
    }
}

int Preferences::getInt(const std::string& key, int fallback) const {
    auto found = values_.find(key);
    return found == values_.end() ? fallback : found->second;
}

void Preferences::setInt(const std::string& key, int value) {
    values_[key] = value;
    save();
}

void Preferences::deleteKey(const std::string& key) {
    if (values_.erase(key) != 0) save();
}

void Preferences::save() {
    storage_.writeRecords(file, json(values_));
}

}  // namespace engine
