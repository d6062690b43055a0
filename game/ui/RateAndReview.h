#pragma once
// Opens this app's page in the store, where the player can rate it.
#include "game/ads/Singleton.h"

namespace game {

class RateAndReview : public Singleton<RateAndReview> {
public:
    static constexpr const char* kName = "RateAndReview";

    void RateReview();
};

}  // namespace game
