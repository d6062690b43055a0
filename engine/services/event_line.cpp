/*
 * Builds one event's JSON text by appending straight to the caller's string, with no JSON tree in
 * between. writeEventLine sets the order of the fields and calls the helpers for values:
 * appendString checks each text as UTF-8 and escapes it, appendParameters picks the entries by
 * name, and appendInteger formats the numbers. The helpers only append, so the clear at the start
 * of writeEventLine is what makes each line replace the last.
 */
#include "engine/services/event_line.h"

#include <charconv>

namespace engine {
namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0.
size_t utf8Length(std::string_view text, size_t at) {
    auto byte = [&](size_t i) { return unsigned(static_cast<unsigned char>(text[i])); };
    unsigned lead = byte(at);
    // 0xC0 and 0xC1 could only begin overlong forms and 0xF5 upwards would pass U+10FFFF, so they
    // get 0, as does a stray continuation byte.
    size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    // Tested before the continuation bytes are read, as a text may end in the middle of a
    // sequence.
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    if (length < 3) return length;
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    unsigned second = byte(at + 1);
    if (lead == 0xE0 && second < 0xA0) return 0;
    if (lead == 0xED && second > 0x9F) return 0;
    if (lead == 0xF0 && second < 0x90) return 0;
    if (lead == 0xF4 && second > 0x8F) return 0;
    return length;
}

void appendEscaped(std::string& out, unsigned char c) {
    static constexpr char hex[] = "0123456789abcdef";
    switch (c) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    if (c < 0x20) {
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 0xF];
    } else {
        out += char(c);
    }
}

void appendString(std::string& out, std::string_view text) {
    out += '"';
    for (size_t at = 0; at < text.size();) {
        size_t length = utf8Length(text, at);
        if (length == 1) {
            appendEscaped(out, static_cast<unsigned char>(text[at]));
        } else if (length > 1) {
            out.append(text, at, length);
        } else {
            // One bad byte is replaced at a time, so a three-byte sequence cut after two bytes
            // gives two U+FFFD, and reading resumes at the next byte.
            out += "\xEF\xBF\xBD";
            length = 1;
        }
        at += length;
    }
    out += '"';
}

void appendInteger(std::string& out, int64_t value) {
    char digits[24];
    auto [end, failed] = std::to_chars(digits, digits + sizeof digits, value);
    (void)failed;  // 24 places hold any 64-bit value
    out.append(digits, end);
}

// The entry to write after `previous` (null: the first) in name order, the last of equal
// names; null once none is left. Quadratic, but events carry a handful of parameters and
// this keeps the line free of allocations.
const EventParameter* nextInOrder(std::span<const EventParameter> parameters,
                                               const EventParameter* previous) {
    const EventParameter* next = nullptr;
    for (const auto& entry : parameters) {
        if (previous && entry.first <= previous->first) continue;
        // The <= lets a later equal name replace an earlier one. For b=1, a=2, b=3 the calls
        // return a=2, then b=3, then null, because every entry is then at or before b.
        if (!next || entry.first <= next->first) next = &entry;
    }
    return next;
}

void appendParameters(std::string& out, std::span<const EventParameter> parameters) {
    out += '{';
    const EventParameter* entry = nextInOrder(parameters, nullptr);
    for (bool first = true; entry; entry = nextInOrder(parameters, entry), first = false) {
        if (!first) out += ',';
        appendString(out, entry->first);
        out += ':';
        appendInteger(out, entry->second);
    }
    out += '}';
}

}  // namespace

void writeEventLine(std::string& out, const EventLineFields& event) {
    out.clear();
    out += "{\"service\":";
    appendString(out, event.service);
    out += ",\"name\":";
    appendString(out, event.name);
    out += ",\"parameters\":";
    appendParameters(out, event.parameters);
    out += ",\"time\":\"";
    // Time and session are copied unescaped, so they must hold no quotes, backslashes or control
    // characters.
    out += event.time;
    out += "\",\"session\":\"";
    out += event.session;
    out += "\",\"seq\":";
    appendInteger(out, event.seq);
    out += '}';
}

}  // namespace engine
