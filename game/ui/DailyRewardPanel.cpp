/*
 * Works out today's standing from the save record and the device's calendar day, and draws the
 * cells, the claim button and the menu badge from it. claim() pays the coins, stores the day and
 * streak, starts the coin flight and then redraws from what it has just stored. Nothing about the
 * standing is kept here, so refresh() can run at any time.
 */
#include "game/ui/DailyRewardPanel.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/core/gameSaveData.h"
#include "game/core/haptics.h"
#include "game/core/idleHeroGameManager.h"
#include "game/sounds/sounds.h"
#include "game/ui/CoinFlight.h"
#include "game/ui/UIController.h"
#include "game/ui/uiPaths.h"

namespace game {

using namespace uiPaths;

namespace {

// The pointer leads into the manager's own data, so claim() changes the live record; it is null
// until the manager and its data exist.
gameSaveStatus* record() {
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    return m && m->gameStutasData ? &m->gameStutasData->gameData : nullptr;
}

}  // namespace

int DailyRewardPanel::todayNumber() const {
    return localDayOf(scene().device().now());
}

dailyRewardStanding DailyRewardPanel::today() const {
    const gameSaveStatus* data = record();
    if (!data) return {};
    return dailyRewardToday(data->dailyRewardLastDay, data->dailyRewardStreak, todayNumber());
}

// Days count from 1 and the vector from 0, so day 3 reads element 2; day 0 or a day past the data
// pays nothing.
int DailyRewardPanel::coinsOfDay(int day) const {
    return day >= 1 && size_t(day) <= rewardCoins.size() ? rewardCoins[size_t(day - 1)] : 0;
}

void DailyRewardPanel::refresh() {
    dailyRewardStanding standing = today();
    engine::GameObject* self = &gameObject();
    for (int d = 1; d <= kDailyRewardDays; ++d) {
        std::string cell = engine::cat("panel/day", d);
        setText(self, (cell + "/amount").c_str(), std::to_string(coinsOfDay(d)));
        // With two days claimed and the third claimable, days 1 and 2 get ticks and day 3 gets the
        // today mark.
        show(below(self, (cell + "/tick").c_str()), d <= standing.claimedDays);
        show(below(self, (cell + "/today").c_str()), standing.claimable && d == standing.day);
    }
    if (auto* button = componentBelow<engine::Button>(self, "panel/claimBtn"))
        button->interactable = standing.claimable;
    setText(self, "panel/claimBtn/caption",
            standing.claimable ? engine::cat("CLAIM ", coinsOfDay(standing.day)) : "CLAIMED");
    setText(self, "panel/soon/txt",
            standing.claimable ? "Come back every day!" : "Come back tomorrow for more!");
    refreshBadge();
}

void DailyRewardPanel::refreshBadge() {
    UIController* ui = UIController::Instance;
    if (ui && ui->mainMunGrp) show(below(ui->mainMunGrp, "dailyBtn/badge"), today().claimable);
}

void DailyRewardPanel::claim() {
    gameSaveStatus* data = record();
    dailyRewardStanding standing = today();
    if (!data || !standing.claimable) return;
    // Read before the payment, because the flight counts from the old amount to the new one.
    int before = data->gameMoney;
    idleHeroGameManager::Instance->gameAddMoney(coinsOfDay(standing.day), false);
    data->dailyRewardLastDay = todayNumber();
    data->dailyRewardStreak = standing.day;
    engine::logInfo("DAILY", "day ", standing.day, " of the streak claimed: ",
                    coinsOfDay(standing.day), " coins");
    playSound(scene(), sound::coin);
    pulsePhone(scene());
    UIController* ui = UIController::Instance;
    auto* flight = ui ? componentBelow<CoinFlight>(ui->canvasGrp, "coinFlyGrp") : nullptr;
    if (engine::GameObject* from = below(&gameObject(), "panel/claimBtn"); flight && from)
        flight->fly(*from, before, data->gameMoney);
    // This follows fly(): with a count running, the new total becomes its goal, where otherwise
    // the counter would jump there at once.
    if (ui) ui->refreshGameStatusUI();
    refresh();
}

}  // namespace game
