/*
 * Tests the x3 share before the wider x2: with {0, 30, 10}, draw 10 gives x2, 30 gives x1.
 */
#include "game/ui/scoreSlot.h"

namespace game {

slotStop slotStopFor(int draw, const std::vector<int>& coinBonusRate) {
    if (coinBonusRate.size() > 2 && draw < coinBonusRate[2]) return {3, {-1.0f, 1.0f, 0.0f}};
    if (coinBonusRate.size() > 1 && draw < coinBonusRate[1]) return {2, {1.0f, 0.0f, -1.0f}};
    return {1, {0.0f, 1.0f, -1.0f}};
}

}  // namespace game
