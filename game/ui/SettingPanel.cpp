/*
 * Opens the links held by the game manager, and does nothing while there is no manager. Two of the
 * buttons do more than that: rating also stores a preference, and the developer page also reports
 * two events.
 */
#include "game/ui/SettingPanel.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/persist/preferences.h"
#include "game/core/idleHeroGameManager.h"
#include "game/services/analyticsServices.h"
#include "game/services/links.h"
#include "game/ui/UIController.h"

namespace game {

void SettingPanel::RateApp() {
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    if (!m) return;
    openLink(scene(), storePageOf(m->links));
    m->preferences().setInt("FirstOpen", 2);
}

void SettingPanel::PrivaryPolicy() {
    if (const idleHeroGameManager* m = idleHeroGameManager::Instance)
        openLink(scene(), m->links.privacyPolicy);
}

void SettingPanel::MoreApp() {
    const idleHeroGameManager* m = idleHeroGameManager::Instance;
    if (!m) return;
    openLink(scene(), m->links.developerPage);
    std::string platform = UIController::Instance ? UIController::Instance->game_platform : "";
    // With the platform "ANDROID" the names are ANDROID_More_App_Click and ANDROID_More_App_click,
    // which differ in the case of one letter.
    analyticsServices::reportEvent(scene(), engine::cat(platform, "_More_App_Click"));
    analyticsServices::logEvent(scene(), engine::cat(platform, "_More_App_click"));
}

}  // namespace game
