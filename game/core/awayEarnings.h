#pragma once
// Coins earned while the game was away: a rate from the board's strength, for the time since
// the last save's stamp, up to a cap. A clock that stands before the stamp pays nothing.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct heroAreaAttribute;

struct awayEarningsRules {
    float coinsPerHour = 30.0f;  // for each level-1 hunter the board's groups were merged from
    float capHours = 4.0f;       // time away beyond this earns no more
    float leastMinutes = 2.0f;   // a shorter absence earns nothing and shows nothing
};

// The moment a save's time stamp (packedTimeStamp) names, or nothing for an empty or broken one.
std::optional<std::chrono::system_clock::time_point> timeOfStamp(const std::string& stamp);
// The board's strength: a group of level L counts as the 2^(L-1) level-1 hunters merged into it.
int boardStrength(const std::vector<heroAreaAttribute>& board);
// Coins for `secondsAway` with a board of `strength`; 0 below the least time or for a clock
// moved back (negative seconds).
int awayCoins(double secondsAway, int strength, const awayEarningsRules& rules);

}  // namespace game
