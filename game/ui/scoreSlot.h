#pragma once
// The score slot's stop: from a draw of 0 to 99 and the cumulative percentages of
// coinBonusRate (entry 2 for x3, entry 1 for x2), the multiple and where each symbol rests.
#include <vector>

namespace game {

struct slotStop {
    int multiple = 1;
    float rows[3] = {0.0f, 1.0f, -1.0f};  // score1, score2, score3: in the window (0), above
                                          // (+1 row) or below (-1 row)
};

slotStop slotStopFor(int draw, const std::vector<int>& coinBonusRate);

}  // namespace game
