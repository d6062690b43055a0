#pragma once
// Fields of a field table as JSON: written all at once, read one at a time with a check of
// the value's kind.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "game/core/fieldTable.h"

namespace game {

// A JSON whole number that fits a 32-bit signed int.
inline bool isInt32(const nlohmann::json& value) {
    if (value.is_number_unsigned()) return value.get<unsigned long long>() <= INT_MAX;
    return value.is_number_integer() && value.get<long long>() >= INT_MIN &&
           value.get<long long>() <= INT_MAX;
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
            // Checked as a double: a value past the float range must not be converted.
            if (!value.is_number()) return "a number";
            double number = value.get<double>();
            if (!std::isfinite(number) || std::fabs(number) > double(FLT_MAX)) return "a number";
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

}  // namespace game
