#pragma once
// VIP privileges, answered by the scripts' loadVipProfileInt(level, key).
// A missing function or a failing call logs one line and answers 0.
// Main thread only (synchronous calls into the script engine).

namespace VipProfile {

// "JumpBattlePVE" of the level is not 0.
bool getJumpBattlePVE(int vipLevel);
// The first level from 0 to 12 whose "JumpBattlePVE" is exactly 1; 13 when
// none is; 0 when a call fails. The argument is not used.
int getJumpBattlePVEvipLevel(int unused = 0);
// "OccupyMineFree" / "OccupyMineCash" of the level.
int getFreeMineOccupationTimes(int vipLevel);
int getPaidMineOccupationTimes(int vipLevel);
// The number of levels from 1 up whose "Cash" is above 0, counting stops at
// the first that is not (or is not a number, or fails) and never goes past
// kMaxVipLevels. Worked out once, then kept; a missing script function is
// not kept, so a later call asks again.
int getMaxVipLevel();
// Forgets the kept maximum (tests, script reload).
void resetMaxVipLevel();

// Upper bound of getMaxVipLevel, so a script that never answers 0 cannot
// hang the client.
const int kMaxVipLevels = 100;

}  // namespace VipProfile
