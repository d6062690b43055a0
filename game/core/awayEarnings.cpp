/*
 * Turns a save's time stamp and its board into coins: timeOfStamp gives the moment of the save,
 * boardStrength weighs the board, and awayCoins combines the time away with that strength.
 */
#include "game/core/awayEarnings.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "game/core/gameSaveData.h"

namespace game {

std::optional<std::chrono::system_clock::time_point> timeOfStamp(const std::string& stamp) {
    using namespace std::chrono;
    constexpr uint64_t unixEpochTicks = 621355968000000000ULL;  // as packedTimeStamp
    constexpr uint64_t tickBits = (1ULL << 62) - 1;
    if (stamp.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long long packed = std::strtoll(stamp.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0') return std::nullopt;
    // Stamps carry a flag in bit 63 and so print as negative numbers; they are read signed, and
    // the mask then keeps the low 62 bits.
    uint64_t ticks = uint64_t(packed) & tickBits;
    if (ticks < unixEpochTicks) return std::nullopt;
    // The cap on the ticks keeps the multiplication by 100 inside int64_t.
    auto sinceEpoch = duration_cast<system_clock::duration>(nanoseconds(
        int64_t(std::min<uint64_t>(ticks - unixEpochTicks, uint64_t(INT64_MAX) / 100)) * 100));
    return system_clock::time_point(sinceEpoch);
}

int boardStrength(const std::vector<heroAreaAttribute>& board) {
    // Levels 1 and 3 give 1 + 4 = 5.
    int strength = 0;
    for (const heroAreaAttribute& entry : board)
        strength += 1 << std::clamp(entry.heroAreaLevel - 1, 0, 20);
    return strength;
}

int awayCoins(double secondsAway, int strength, const awayEarningsRules& rules) {
    if (secondsAway < double(rules.leastMinutes) * 60.0 || strength <= 0) return 0;
    // With the default rules, 6 hours at strength 5 count as 4 hours: 4 * 30 * 5 = 600 coins.
    double hours = std::min(secondsAway / 3600.0, double(rules.capHours));
    double coins = hours * double(rules.coinsPerHour) * double(strength);
    return int(std::min(coins, double(INT_MAX)));
}

}  // namespace game
