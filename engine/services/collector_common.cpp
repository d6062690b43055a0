/*
 * Checks a collector's address and builds the JSON body of one POST to it. Neither function keeps
 * state, so the upload's thread can call batchBody without a lock.
 */
#include "engine/services/collector_common.h"

#include <nlohmann/json.hpp>

#include "engine/services/collector.h"

namespace engine {

bool isCollectorAddress(const std::string& address) {
    for (std::string scheme : {"http://", "https://"}) {
        if (address.rfind(scheme, 0) != 0 || address.size() == scheme.size()) continue;
        if (address[scheme.size()] == '/') return false;
        for (char c : address)
            if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
        return true;
    }
    return false;
}

namespace collector {

std::string batchBody(const std::vector<std::string>& events) {
    nlohmann::json body = {{"batch", ""}, {"events", nlohmann::json::array()}};
    for (const std::string& text : events) {
        nlohmann::json event = nlohmann::json::parse(text, nullptr, false);
        // A line damaged on disk still travels, as text, rather than being lost unseen.
        body["events"].push_back(event.is_discarded() ? nlohmann::json(text) : event);
    }
    if (!body["events"].empty() && body["events"][0].is_object()) {
        const nlohmann::json& first = body["events"][0];
        // Session ab and seq 7 give ab-7. A first event that is not an object leaves the id empty.
        body["batch"] = first.value("session", "") + "-" + std::to_string(first.value("seq", 0));
    }
    return body.dump();
}

}  // namespace collector
}  // namespace engine
