#include "engine/core/random.h"

namespace engine {

// The standard distributions differ between libraries; these formulas do not, so a seed
// gives the same game on desktop and web.
int Random::range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t(uint64_t(engine_()) % span));
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    double unit = double(engine_()) / double(std::mt19937::max());
    return float(min + (max - min) * unit);
}

}  // namespace engine
