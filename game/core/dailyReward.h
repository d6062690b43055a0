#pragma once
// The daily reward's calendar: one claim a calendar day of the device, a streak of seven days
// that starts again after a missed day, and a clock moved back that pays nothing.
#include <chrono>

namespace game {

constexpr int kDailyRewardDays = 7;

// A calendar day of the device: days since 1970-01-01 in its local time.
int localDayOf(std::chrono::system_clock::time_point when);

struct dailyRewardStanding {
    bool claimable = false;  // today's reward waits
    int day = 1;             // the day of the streak a claim today pays (1 to 7), or was paid
    int claimedDays = 0;     // days of the streak's week already claimed, shown ticked
};

// Today's standing from the day of the last claim (0: never), the streak's length then and
// today's day.
dailyRewardStanding dailyRewardToday(int lastClaimDay, int streak, int today);

}  // namespace game
