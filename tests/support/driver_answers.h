#pragma once
// The driver's answers gathered in a stream, a line each, as the apps print them.
#include <ostream>
#include <string_view>

#include "engine/driver/driver.h"

namespace support {

inline engine::DriverAnswers answersTo(std::ostream& out) {
    return [&out](std::string_view line) { out << line << '\n'; };
}

}  // namespace support
