/*
 * Picks the store page from the manager's links and opens it, or does nothing without a manager.
 */
#include "game/ui/RateAndReview.h"

#include "game/core/idleHeroGameManager.h"
#include "game/services/links.h"

namespace game {

void RateAndReview::RateReview() {
    if (const idleHeroGameManager* m = idleHeroGameManager::Instance)
        openLink(scene(), storePageOf(m->links));
}

}  // namespace game
