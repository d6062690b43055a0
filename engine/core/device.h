#pragma once
// What the game asks of the device besides drawing and input. Each platform gives its own;
// the headless one only records, so tests and the driver can see what was asked.
#include <chrono>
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
    // The player asked the system for less motion on the screen.
    virtual bool prefersReducedMotion() const { return reducedMotion_; }
    void setPrefersReducedMotion(bool reduce) { reducedMotion_ = reduce; }
    // The device's calendar clock: the system's, moved by whatever moveClock added.
    std::chrono::system_clock::time_point now() const {
        return std::chrono::system_clock::now() + clockShift_;
    }
    // Moves the calendar clock by `seconds` (back when negative), as a player who changes the
    // device's date or time would; tests and the driver use it.
    void moveClock(double seconds) {
        clockShift_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(seconds));
    }

    // What was asked so far.
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    int vibrations() const { return vibrations_; }

protected:
    std::vector<std::string> openedUrls_;
    int vibrations_ = 0;
    bool neverSleep_ = false;
    bool reducedMotion_ = false;
    std::chrono::system_clock::duration clockShift_{0};
};

}  // namespace engine
