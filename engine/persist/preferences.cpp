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

Preferences::Preferences(SaveSerializer& storage) : storage_(storage) {
    using Fit = SaveSerializer::Fit;
    auto allInts = [](const json& records, std::string& problem) {
        for (const auto& [key, value] : records.items()) {
            if (isInt(value)) continue;
            problem = cat("'", key, "' is not a whole number");
            return Fit::Misshapen;
        }
        return Fit::Ok;
    };
    ReadResult<json> records = storage_.readRecords(file, allInts);
    if (!records.ok()) return;
    for (const auto& [key, value] : records.value.items()) values_[key] = value.get<int>();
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
