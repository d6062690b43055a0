#pragma once
// The hosting page's own ad service, when it offers one (web builds; elsewhere there is
// none). The page offers it by defining, before the game starts,
//
//   window.spearwoodHostAds = {
//     showInterstitial() -> Promise<boolean>          // shown (true) or not
//     showRewardedVideo() -> Promise<'finished' | 'skipped' | 'failed'>
//     isVideoReady() -> boolean
//   };
//
// A promise that rejects, or answers anything else, counts as not shown / failed. The game
// hears each answer in a later frame.
#include <optional>

#include "engine/services/ad_screen.h"

namespace engine::hostAds {

// The page defines the adapter.
bool offered();
// Its answer to "is a video ready" (false without an adapter).
bool videoReady();
// Asks it to show an ad; the answer comes under `ticket`.
void show(AdKind kind, int ticket);
// The answer that came under `ticket`, once it has.
std::optional<AdOutcome> takeOutcome(int ticket);

}  // namespace engine::hostAds
