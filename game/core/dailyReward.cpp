#include "game/core/dailyReward.h"

#include <algorithm>
#include <ctime>

namespace game {

int localDayOf(std::chrono::system_clock::time_point when) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The local date, counted as days on the calendar (days_from_civil).
    int y = local.tm_year + 1900 - (local.tm_mon < 2 ? 1 : 0);
    int era = (y >= 0 ? y : y - 399) / 400;
    int yearOfEra = y - era * 400;
    int month = local.tm_mon + 1;
    int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + local.tm_mday - 1;
    int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

dailyRewardStanding dailyRewardToday(int lastClaimDay, int streak, int today) {
    streak = std::clamp(streak, 0, kDailyRewardDays);
    dailyRewardStanding standing;
    if (lastClaimDay > 0 && today <= lastClaimDay) {
        // Claimed today, or the clock stands before the last claim: nothing until a new day.
        standing.day = std::max(streak, 1);
        standing.claimedDays = streak;
        return standing;
    }
    standing.claimable = true;
    bool goesOn = lastClaimDay > 0 && today == lastClaimDay + 1 && streak < kDailyRewardDays;
    standing.claimedDays = goesOn ? streak : 0;
    standing.day = standing.claimedDays + 1;
    return standing;
}

}  // namespace game
