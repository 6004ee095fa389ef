#include "battle/BattlePlayer.h"

#include <algorithm>

int BattleSlotZOrder(int slot) {
    // Slots far off the grid (a bad report) are ordered as the edge of a
    // wide band, so the orders callers add to stay in the int range.
    const int kBand = 1 << 20;
    slot = std::max(-kBand, std::min(kBand, slot));
    return 100 + slot % 3 - 3 * (slot / 3);
}
