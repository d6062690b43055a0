#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one seeded generator of a run, so that scripted runs repeat exactly.
class Random {
public:
    explicit Random(uint32_t seed = 1) : engine_(seed) {}
    // Restarts the sequence.
    void seed(uint32_t value) { engine_.seed(value); }
    // Integer in [min, max); returns min when the range is empty.
    int range(int min, int max);
    // Float in [min, max], both ends included.
    float range(float min, float max);
    // Float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937 engine_;
};

}  // namespace engine
