#pragma once
// When a full-screen ad may be shown: interstitials at the end of battles, no closer together
// than `mTime` seconds of game time. This build has no ad network, so a request that passes
// the spacing finds no ad and changes nothing.
#include "game/ads/Singleton.h"

namespace game {

class AdsManager : public Singleton<AdsManager> {
public:
    static constexpr const char* kName = "AdsManager";

    // Asked by the result screen; shows an interstitial when the spacing allows.
    void ShowInterstitialAds();
    void ShowFullAds();
    // When the last full-screen ad was shown, in game seconds.
    void SetTime(float time) { startTime = time; }
    // Game seconds since the last full-screen ad, as the last request measured them.
    float secondsSinceLastAd() const { return diffTime; }

private:
    float startTime = 0.0f;  // game seconds; 0 is the start of the game
    float diffTime = 0.0f;   // game seconds since startTime at the last request
    float mTime = 60.0f;     // least spacing of interstitials
};

}  // namespace game
