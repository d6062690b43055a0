/*
 * Default handling of device requests: each is recorded and logged, and nothing is opened or
 * buzzed.
 */
#include "engine/core/device.h"

#include "engine/core/log.h"

namespace engine {

void Device::openUrl(const std::string& address) {
    openedUrls_.push_back(address);
    logInfo("DEVICE", "open ", address);
}

void Device::vibrate() {
    ++vibrations_;
    logDebug("DEVICE", "vibrate");
}

}  // namespace engine
