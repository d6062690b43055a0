#include "game/ads/AdsManager.h"

#include "engine/core/log.h"

namespace game {

void AdsManager::ShowInterstitialAds() {
    ShowFullAds();
}

void AdsManager::ShowFullAds() {
    diffTime = scene().time().time() - startTime;
    engine::logDebug("ADS", "startTime / diffTime = ", startTime, " / ", diffTime);
    if (diffTime < mTime) return;
    // Past the spacing an ad network would be asked here; none comes with this build.
}

}  // namespace game
