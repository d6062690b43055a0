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

// Parses the driver's text `text` into the field; on failure says what was expected.
template <class T>
std::optional<std::string> fieldFromText(T& record, const fieldRef<T>& f, const std::string& text) {
    nlohmann::json value;
    if (std::holds_alternative<std::string T::*>(f.member)) {
        value = text;
    } else if (text == "true" || text == "false") {
        value = text == "true";
    } else {
        char* end = nullptr;
        double number = std::strtod(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size()) return "a number or true/false";
        if (std::holds_alternative<int T::*>(f.member) && number == std::floor(number) &&
            std::fabs(number) < 1e15)
            value = (long long)number;
        else
            value = number;
    }
    return fieldFromJson(record, f, value);
}

}  // namespace game
