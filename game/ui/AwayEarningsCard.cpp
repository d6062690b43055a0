/*
 * Pays for the time away and then shows it. The first update and each later resume lead to
 * payAway, which measures from the saved stamp, credits the coins, moves the stamp and passes on
 * to showCard. The money is in the save data before any card appears, so collect only plays the
 * animation and the sound.
 */
#include "game/ui/AwayEarningsCard.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/core/gameSaveData.h"
#include "game/core/idleHeroGameManager.h"
#include "game/sounds/sounds.h"
#include "game/ui/CoinFlight.h"
#include "game/ui/UIController.h"
#include "game/ui/uiPaths.h"

namespace game {

using namespace uiPaths;

namespace {

// "2 h 05 min", "4 h", "35 min".
std::string hoursAndMinutes(double seconds) {
    // Part minutes are dropped: 7530 seconds give 125 minutes, shown as "2 h 05 min".
    int minutes = int(seconds / 60.0);
    if (minutes < 60) return engine::cat(minutes, " min");
    int rest = minutes % 60;
    if (rest == 0) return engine::cat(minutes / 60, " h");
    return engine::cat(minutes / 60, " h ", rest < 10 ? "0" : "", rest, " min");
}

// Null without a UI controller, so callers check the result.
CoinFlight* coinFlight() {
    UIController* ui = UIController::Instance;
    return ui ? componentBelow<CoinFlight>(ui->canvasGrp, "coinFlyGrp") : nullptr;
}

}  // namespace

engine::GameObject* AwayEarningsCard::card() const {
    return below(&gameObject(), "awayCard");
}

void AwayEarningsCard::update() {
    if (checked_) return;
    checked_ = true;
    payAway();
}

void AwayEarningsCard::onApplicationPause(bool paused) {
    // A resume before the first update is left to that update, which pays the same absence.
    if (!paused && checked_) payAway();
}

void AwayEarningsCard::payAway() {
    idleHeroGameManager* m = idleHeroGameManager::Instance;
    if (!m || !m->gameStutasData) return;
    gameSaveStatus& data = m->gameStutasData->gameData;
    // From now on every save moves the stamp, so the next absence counts from the last save.
    m->haveGotOfflineGoldNow = true;
    std::optional<std::chrono::system_clock::time_point> saved = timeOfStamp(data.currGameOffTime);
    if (!saved) return;  // a first start, or a stamp that names no time
    // One reading of the clock both ends this absence and becomes the new stamp, so no time
    // between them is lost or paid twice.
    auto now = scene().device().now();
    double away = std::chrono::duration<double>(now - *saved).count();
    int coins = awayCoins(away, boardStrength(data.heroAreaList), rules);
    if (coins <= 0) return;  // too short an absence, or a clock moved back
    int before = data.gameMoney;
    m->gameAddMoney(coins, false);
    data.currGameOffTime = packedTimeStamp(now);  // this absence is paid
    engine::logInfo("AWAY", hoursAndMinutes(away), " away: ", coins, " coins");
    // Taken from the balance, so the card shows what was really added even if that differs from
    // `coins`.
    lastCoins = data.gameMoney - before;
    coinsBefore = before;
    showCard(away);
}

void AwayEarningsCard::showCard(double secondsAway) {
    UIController* ui = UIController::Instance;
    bool onMenu = ui && ui->mainMunGrp && ui->mainMunGrp->activeInHierarchy();
    CoinFlight* flight = coinFlight();
    if (!onMenu || !card()) {
        if (ui) ui->refreshGameStatusUI();  // in a battle or a panel the coins just arrive
        return;
    }
    // The balance already includes the payment; the counter is held at the old amount so that it
    // can count up at collect.
    if (flight) flight->holdAt(coinsBefore);
    setText(card(), "panel/coins/txt", engine::cat("+", lastCoins));
    // Used for the text only, since the coins are already worked out. With a cap of 4 hours, 6
    // hours away adds the line "Hunters earn for 4 h at most".
    double capped = std::min(secondsAway, double(rules.capHours) * 3600.0);
    std::string away = engine::cat("You were away for ", hoursAndMinutes(secondsAway));
    if (capped < secondsAway) away += engine::cat("\nHunters earn for ", hoursAndMinutes(capped), " at most");
    setText(card(), "panel/away/txt", away);
    show(card(), true);
}

void AwayEarningsCard::collect() {
    // A second press finds the card closed and stops here, so the coins fly once.
    if (!card() || !card()->activeSelf()) return;
    show(card(), false);
    const idleHeroGameManager* m = idleHeroGameManager::Instance;
    CoinFlight* flight = coinFlight();
    engine::GameObject* from = below(card(), "panel/collectBtn");
    // The flight ends at the balance as it is now, which keeps the counter right if money changed
    // while the card was open.
    if (flight && from && m && m->gameStutasData)
        flight->fly(*from, coinsBefore, m->gameStutasData->gameData.gameMoney);
    playSound(scene(), sound::coin);
}

}  // namespace game
