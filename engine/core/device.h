#pragma once
// What the game asks of the device besides drawing and input. Each platform gives its own;
// the headless one only records, so tests and the driver can see what was asked.
#include <string>
#include <vector>

namespace engine {

class Device {
public:
    virtual ~Device() = default;
    // Opens an address with the system (browser, store). The address is one argument, never
    // a shell line.
    virtual void openUrl(const std::string& address);
    // A short buzz.
    virtual void vibrate();
    // Keeps the screen from dimming while the game runs.
    virtual void setNeverSleep(bool on) { neverSleep_ = on; }
    bool neverSleep() const { return neverSleep_; }

    // What was asked so far.
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    int vibrations() const { return vibrations_; }

protected:
    std::vector<std::string> openedUrls_;
    int vibrations_ = 0;
    bool neverSleep_ = false;
};

}  // namespace engine
