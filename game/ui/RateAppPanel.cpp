/*
 * Holds the chosen number of stars and lights that many images; confirming records the answer and
 * may lead on to the store page. Showing the panel again clears the choice.
 */
#include "game/ui/RateAppPanel.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/persist/preferences.h"
#include "engine/ui/ui.h"
#include "game/core/idleHeroGameManager.h"
#include "game/ui/RateAndReview.h"

namespace game {

void RateAppPanel::onEnable() {
    if (RateBtn) RateBtn->interactable = false;
    HiddenStars(false);
    StarRate = 0;
}

// Passing true lights the stars and false puts them out.
void RateAppPanel::HiddenStars(bool show) {
    for (engine::GameObject* star : Stars)
        if (star) star->setActive(show);
}

void RateAppPanel::StarClick(int index) {
    if (RateBtn) RateBtn->interactable = true;
    HiddenStars(false);
    // Keeps the loop inside the vector: with five stars, an index of 9 lights and stores 5.
    index = std::clamp(index, 0, int(Stars.size()));
    for (int k = 0; k < index; ++k)
        if (Stars[size_t(k)]) Stars[size_t(k)]->setActive(true);
    StarRate = index;
}

void RateAppPanel::RateApp() {
    if (idleHeroGameManager* m = idleHeroGameManager::Instance) m->preferences().setInt("RateApp", 1);
    // Three stars or fewer just close the panel, after the preference has been set above.
    if (StarRate > 3) RateAndReview::Instance(scene()).RateReview();
    Close();
}

void RateAppPanel::Close() {
    gameObject().setActive(false);
}

}  // namespace game
