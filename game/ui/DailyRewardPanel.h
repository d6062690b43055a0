#pragma once
// The daily reward panel: seven days of coins, today's claimable once a calendar day of the
// device, the streak starting again after a missed day; and the badge on the menu's DAILY
// button while a claim waits. Sits on the panel's object; its cells are "panel/day1".."day7".
#include <vector>

#include "engine/schedule/behaviour.h"
#include "game/core/dailyReward.h"

namespace game {

class DailyRewardPanel : public engine::Behaviour {
public:
    std::vector<int> rewardCoins;  // day 1 to 7; scene data

    // Today's standing by the device's calendar.
    dailyRewardStanding today() const;
    // Redraws the days, the claim button and the menu's badge.
    void refresh();
    // Shows the menu's DAILY badge while a claim waits.
    void refreshBadge();
    // Pays today's reward, once a calendar day; the coins fly into the counter.
    void claim();
    // Coins of day `day` (1 to 7); 0 when the data has none for it.
    int coinsOfDay(int day) const;

    void onEnable() override { refresh(); }

private:
    int todayNumber() const;
};

}  // namespace game
