/*
 * Builds and checks web addresses. openLink hands an address to the device only after isWebAddress
 * accepts it, while storePageOf just assembles text and checks nothing.
 */
#include "game/services/links.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace game {
namespace {

// Only `text` is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// Letters, digits and the few marks an identifier may hold, percent-encoded otherwise.
std::string queryValue(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
            out += char(c);
        } else {
            // The high four bits pick the first digit and the low four the second: a space, 0x20,
            // becomes "%20".
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

bool isWebAddress(const std::string& address) {
    // Holds the length of the matched prefix, or 0 for none, and so doubles as the index of the
    // host's first character.
    size_t scheme = startsWithNoCase(address, "https://") ? 8
                    : startsWithNoCase(address, "http://") ? 7
                                                            : 0;
    if (scheme == 0 || address.size() == scheme) return false;
    char first = address[scheme];
    if (first == '/' || first == '?' || first == '#') return false;  // no host
    // Covers the whole address, not just the host; bytes above 0x7f pass.
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>') return false;
    return true;
}

std::string storePageOf(const linkSettings& links) {
    // A page that already has a query, such as "page?a=b", continues it with '&'.
    char joint = links.storePage.find('?') == std::string::npos ? '?' : '&';
    return links.storePage + joint + "id=" + queryValue(links.appId);
}

bool openLink(engine::Scene& scene, const std::string& address) {
    if (!isWebAddress(address)) {
        engine::logWarning("LINKS", "not an http or https address, not opened: '", address, "'");
        return false;
    }
    scene.device().openUrl(address);
    return true;
}

}  // namespace game
