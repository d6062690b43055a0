#pragma once
// Named plain fields of a record, so the data loader, the save file and the scripted driver
// read and write them from one list instead of one hand-written line per field.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/driver/driver.h"

namespace game {

// Where a field's value comes from (the manager's fields; save fields are all Saved).
enum class fieldSource {
    Scene,    // required in the scene data
    Default,  // has a default the scene data may replace
    Fixed,    // has a default nothing replaces; read-only for the driver too
    RunTime,  // filled by the game's own operations
    Saved,    // a field of the save record
};

template <class T>
struct fieldRef {
    using Member = std::variant<int T::*, float T::*, bool T::*, std::string T::*>;
    const char* name;
    Member member;
    fieldSource source;
};

template <class T>
using fieldTable = std::vector<fieldRef<T>>;

// A JSON whole number that fits a 32-bit signed int.
inline bool isInt32(const nlohmann::json& value) {
    if (value.is_number_unsigned()) return value.get<unsigned long long>() <= INT_MAX;
    return value.is_number_integer() && value.get<long long>() >= INT_MIN &&
           value.get<long long>() <= INT_MAX;
}

// The field named `name`, or nullptr.
template <class T>
const fieldRef<T>* findField(const fieldTable<T>& table, const std::string& name) {
    for (const fieldRef<T>& f : table)
        if (name == f.name) return &f;
    return nullptr;
}

// The shortest decimal that reads back as `value`, so 0.05f shows as 0.05.
inline double shortestDecimal(float value) {
    char text[32];
    for (int digits = 6; digits < 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return std::strtod(text, nullptr);
}

// Every field of `record` as one JSON object.
template <class T>
nlohmann::json fieldsToJson(const T& record, const fieldTable<T>& table) {
    struct Writer {
        nlohmann::json& slot;
        const T& record;
        void operator()(float T::*m) const { slot = shortestDecimal(record.*m); }
        void operator()(int T::*m) const { slot = record.*m; }
        void operator()(bool T::*m) const { slot = record.*m; }
        void operator()(std::string T::*m) const { slot = record.*m; }
    };
    nlohmann::json out = nlohmann::json::object();
    for (const fieldRef<T>& f : table) std::visit(Writer{out[f.name], record}, f.member);
    return out;
}

// What a field of that kind needs when `value` does not fit it, else nothing.
template <class T>
std::optional<std::string> fieldCheck(const fieldRef<T>& f, const nlohmann::json& value) {
    struct Check {
        const nlohmann::json& value;
        std::optional<std::string> operator()(int T::*) const {
            if (!isInt32(value)) return "a whole number in 32-bit range";
            return std::nullopt;
        }
        std::optional<std::string> operator()(float T::*) const {
            if (!value.is_number() || !std::isfinite(value.get<float>())) return "a number";
            return std::nullopt;
        }
        std::optional<std::string> operator()(bool T::*) const {
            if (!value.is_boolean()) return "true or false";
            return std::nullopt;
        }
        std::optional<std::string> operator()(std::string T::*) const {
            if (!value.is_string()) return "a string";
            return std::nullopt;
        }
    };
    return std::visit(Check{value}, f.member);
}

// Reads `value` into the field; on a wrong type returns what was expected and changes nothing.
template <class T>
std::optional<std::string> fieldFromJson(T& record, const fieldRef<T>& f,
                                         const nlohmann::json& value) {
    if (auto expected = fieldCheck(f, value)) return expected;
    std::visit([&](auto member) { value.get_to(record.*member); }, f.member);
    return std::nullopt;
}

// The driver's text `text` as a value that fits the field, else what the field needs. Numbers
// follow the driver's grammar; an int field takes a whole decimal only, so not 4.5 or 1e20.
template <class T>
std::optional<std::string> fieldFromText(const fieldRef<T>& f, const std::string& text,
                                         nlohmann::json& value) {
    struct Reader {
        const std::string& text;
        nlohmann::json& value;
        // What a number field answers when `text` is not its kind of number.
        std::optional<std::string> refuse(const char* needs) const {
            bool numberLike = text == "true" || text == "false" || engine::isDecimal(text);
            return std::string(numberLike ? needs : "a number or true/false");
        }
        std::optional<std::string> operator()(int T::*) const {
            auto whole = engine::parseWhole(text, INT_MIN, INT_MAX);
            if (!whole) return refuse("a whole number in 32-bit range");
            value = *whole;
            return std::nullopt;
        }
        std::optional<std::string> operator()(float T::*) const {
            auto number = engine::parseDecimal(text);
            if (!number) return refuse("a number in 32-bit float range");
            value = *number;
            return std::nullopt;
        }
        std::optional<std::string> operator()(bool T::*) const {
            if (text != "true" && text != "false") return "true or false";
            value = text == "true";
            return std::nullopt;
        }
        std::optional<std::string> operator()(std::string T::*) const {
            value = text;
            return std::nullopt;
        }
    };
    return std::visit(Reader{text, value}, f.member);
}

}  // namespace game
