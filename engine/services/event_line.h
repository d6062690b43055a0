#pragma once
// One usage event as its JSON line, written into a buffer the caller keeps, so a warm service
// builds its lines without allocating:
//   {"service":…,"name":…,"parameters":{…},"time":"…","session":"…","seq":N}
// Texts are escaped as the JSON writer escapes them; the parameters come out sorted by name,
// the last of a repeated name winning, as a JSON object holds them. Bytes that are not UTF-8
// become U+FFFD rather than stopping the line.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// A named whole-number parameter; events name theirs with literals.
using EventParameter = std::pair<std::string_view, int32_t>;
using EventParameters = std::initializer_list<EventParameter>;

struct EventLineFields {
    std::string_view service;
    std::string_view name;
    std::span<const EventParameter> parameters;
    std::string_view time;
    std::string_view session;
    int64_t seq;
};

// Replaces `out`'s text with the event's line.
void writeEventLine(std::string& out, const EventLineFields& event);

}  // namespace engine
