#include "battle/BattlePlayer.h"

int BattleSlotZOrder(int slot) { return 100 + slot % 3 - 3 * (slot / 3); }
