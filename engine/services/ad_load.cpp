/*
 * Counts down pending ad loads and reports each result through its callback; whether a load is
 * filled is settled when it starts, not when it ends.
 */
#include "engine/services/ad_load.h"

#include <algorithm>

namespace engine {

void AdLoads::start(const AdLoadSettings& settings, bool alwaysFilled,
                    std::function<void(bool filled)> answer) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Drawn even when alwaysFilled is set, so such a load moves the random sequence on just as an
    // ordinary one does.
    float draw = unit(draws_);
    bool filled = alwaysFilled || draw < std::clamp(settings.fillRate, 0.0f, 1.0f);
    loads_.push_back({std::max(0.0f, settings.loadDelay), filled, std::move(answer)});
}

void AdLoads::advance(float seconds) {
    std::vector<Load> ended;
    for (size_t i = 0; i < loads_.size();) {
        loads_[i].left -= seconds;
        if (loads_[i].left > 0.0f) {
            ++i;
            continue;
        }
        ended.push_back(std::move(loads_[i]));
        loads_.erase(loads_.begin() + long(i));
    }
    // After the list is settled: an answer may start another load.
    for (Load& load : ended) load.answer(load.filled);
}

}  // namespace engine
