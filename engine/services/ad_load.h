#pragma once
// What both ad-network stand-ins share: how an ad loads (after a delay, filled or not) and
// the clock and draws that decide it.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace engine {

struct AdLoadSettings {
    float loadDelay = 1.0f;  // real seconds from the request to the answer
    float fillRate = 1.0f;   // 0 to 1: the share of requests that get an ad
};

// Loads in progress, counted down in real time; each ends by calling its `answer` with
// whether the network filled it. The draws come from a generator of their own, so ads never
// change the game's random sequence.
class AdLoads {
public:
    explicit AdLoads(uint32_t seed = 1) : draws_(seed) {}

    void reseed(uint32_t seed) { draws_.seed(seed); }
    // Starts a load; `alwaysFilled` for the network's test ads.
    void start(const AdLoadSettings& settings, bool alwaysFilled, std::function<void(bool filled)> answer);
    // Moves the loads on by `seconds`; answers the ones that end.
    void advance(float seconds);
    void clear() { loads_.clear(); }

private:
    struct Load {
        float left = 0.0f;  // real seconds
        bool filled = false;
        std::function<void(bool)> answer;
    };
    std::mt19937 draws_;
    std::vector<Load> loads_;
};

}  // namespace engine
