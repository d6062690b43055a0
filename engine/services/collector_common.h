#pragma once
// What the two uploads (libcurl, the browser's) share: the body of one POST.
#include <string>
#include <vector>

namespace engine::collector {

// {"batch": id, "events": [...]} for events that are JSON objects' texts; the id is the
// first event's session and sequence number, so a collector can tell a batch sent again.
std::string batchBody(const std::vector<std::string>& events);

}  // namespace engine::collector
