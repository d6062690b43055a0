// The hosting page's ad service through its adapter (host_ads.h).
#include <emscripten/emscripten.h>

#include <map>

#include "engine/services/host_ads.h"

namespace engine::hostAds {
namespace {

// Answers that have arrived and wait to be taken, by ticket. The page's callback fills it and
// takeOutcome empties it.
std::map<int, AdOutcome>& answers() {
    static std::map<int, AdOutcome> byTicket;
    return byTicket;
}

}  // namespace

bool offered() {
    return EM_ASM_INT({
        var a = window.spearwoodHostAds;
        return a && typeof a.showInterstitial === 'function' &&
               typeof a.showRewardedVideo === 'function' && typeof a.isVideoReady === 'function' ? 1 : 0;
    }) != 0;
}

bool videoReady() {
    return EM_ASM_INT({
        try { return window.spearwoodHostAds && window.spearwoodHostAds.isVideoReady() === true ? 1 : 0; }
        catch (e) { return 0; }
    }) != 0;
}

// Outcomes travel as AdOutcome's values: 0 closed, 1 finished, 2 skipped, 3 failed.
void show(AdKind kind, int ticket) {
    // Inside the script $0 is 1 for a video and 0 otherwise, and $1 is the ticket, which the
    // answer carries back.
    EM_ASM({
        var answer = function(outcome) { _spearwoodHostAdDone($1, outcome); };
        var video = $0 === 1;
        var asked;
        try {
            var a = window.spearwoodHostAds;
            // Promise.resolve also accepts a plain value. Without an adapter the call throws, and
            // the catch turns that into a rejection, so every path answers through the same then,
            // after show has returned.
            asked = Promise.resolve(video ? a.showRewardedVideo() : a.showInterstitial());
        } catch (e) {
            asked = Promise.reject(e);
        }
        asked.then(function(r) {
            if (video) answer(r === 'finished' ? 1 : r === 'skipped' ? 2 : 3);
            else answer(r === true ? 0 : 3);
        }, function(e) {
            console.warn("[ADS] the page's ad service failed: " + e);
            answer(3);
        });
    }, kind == AdKind::RewardedVideo ? 1 : 0, ticket);
}

// Empty while the page has not answered. Taking an answer erases it, so a second call with the
// same ticket finds nothing.
std::optional<AdOutcome> takeOutcome(int ticket) {
    auto found = answers().find(ticket);
    if (found == answers().end()) return std::nullopt;
    AdOutcome outcome = found->second;
    answers().erase(found);
    return outcome;
}

}  // namespace engine::hostAds

extern "C" EMSCRIPTEN_KEEPALIVE void spearwoodHostAdDone(int ticket, int outcome) {
    // Keeps the cast below within AdOutcome's values: 7 becomes 3, a failure.
    if (outcome < 0 || outcome > 3) outcome = 3;
    engine::hostAds::answers()[ticket] = static_cast<engine::AdOutcome>(outcome);
}
