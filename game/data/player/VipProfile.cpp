/*
 * Answers VIP privileges by calling the scripts' loadVipProfileInt through the Lua stack. ask
 * makes one protected call and puts the stack back; askInt turns that into an int, or 0 with a log
 * line; the level scans call ask directly so they can stop on a failure. The counted maximum level
 * is kept in two file-level variables until resetMaxVipLevel clears them.
 */
#include "data/player/VipProfile.h"

#include <cmath>
#include <cstdio>

#include "CCLog.h"
#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "core/script/ScriptEngine.h"
#include "lua.hpp"

USING_NS_CC;

namespace {

enum class Ask { Ok, Missing, Failed };

// Calls loadVipProfileInt(level, key) with one result, no message handler.
// On Ok, value holds the result and isNumber tells whether it was a number.
// The stack is back at its entry height either way.
Ask ask(int level, const char* key, double& value, bool& isNumber) {
    CCLuaEngine* engine = LuaEngineFor("loadVipProfileInt");
    if (!engine) return Ask::Missing;
    CCLuaStack* stack = engine->getLuaStack();
    lua_State* L = stack->getLuaState();
    const int base = lua_gettop(L);
    stack->pushGlobal("loadVipProfileInt");
    if (!lua_isfunction(L, -1)) {
        lua_settop(L, base);
        return Ask::Missing;
    }
    lua_pushinteger(L, level);
    lua_pushstring(L, key);
    if (lua_pcall(L, 2, 1, 0) != 0) {
        lua_settop(L, base);
        return Ask::Failed;
    }
    // Read before lua_settop, since the result slot is gone once the stack is cut back to base.
    isNumber = lua_isnumber(L, -1) != 0;
    value = isNumber ? lua_tonumber(L, -1) : 0.0;
    lua_settop(L, base);
    return Ask::Ok;
}

// Clamps to the int range; NaN gives 0, and fractions truncate toward zero, so 2.9 gives 2 and
// -2.9 gives -2.
int toInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

// The integer answer of a key, 0 with a log line on failure.
int askInt(int level, const char* key) {
    double value = 0;
    bool isNumber = false;
    switch (ask(level, key, value, isNumber)) {
    case Ask::Missing: CCLog("Error trying get %s from vip profile.", key); return 0;
    case Ask::Failed: CCLog("Error get %s from vip profile.", key); return 0;
    default: return toInt(value);
    }
}

bool s_maxKnown = false;
int s_maxLevel = 0;

}  // namespace

namespace VipProfile {

bool getJumpBattlePVE(int vipLevel) { return askInt(vipLevel, "JumpBattlePVE") != 0; }

int getJumpBattlePVEvipLevel(int) {
    const char* key = "JumpBattlePVE";
    for (int level = 0; level <= 12; ++level) {
        double value = 0;
        bool isNumber = false;
        Ask result = ask(level, key, value, isNumber);
        if (result == Ask::Missing) {
            CCLog("Error trying get %s from vip profile.", key);
            return 0;
        }
        if (result == Ask::Failed) {
            CCLog("Error get %s from vip profile.", key);
            return 0;
        }
        // Both tests are needed: toInt(1.5) is 1, so only a value of exactly 1.0 matches; a
        // non-number reads as 0 and never matches.
        if (toInt(value) == 1 && value == 1.0) return level;
        std::printf("level = %d\n", level + 1);
    }
    return 13;
}

int getFreeMineOccupationTimes(int vipLevel) { return askInt(vipLevel, "OccupyMineFree"); }

int getPaidMineOccupationTimes(int vipLevel) { return askInt(vipLevel, "OccupyMineCash"); }

int getMaxVipLevel() {
    if (s_maxKnown) return s_maxLevel;
    int count = 0;
    for (int level = 1; level <= kMaxVipLevels; ++level) {
        double value = 0;
        bool isNumber = false;
        Ask result = ask(level, "Cash", value, isNumber);
        if (result == Ask::Missing) {
            // Returns the partial count without keeping it, so the next call scans again.
            CCLog("Error access to int-getter");
            return count;
        }
        // A failed call ends the count like a zero answer, and the levels counted so far stand.
        // Example: Cash 50, 100, 0 for levels 1 to 3 gives 2.
        if (result == Ask::Failed || !isNumber || value <= 0) break;
        count = level;
    }
    s_maxKnown = true;
    s_maxLevel = count;
    return count;
}

void resetMaxVipLevel() {
    s_maxKnown = false;
    s_maxLevel = 0;
}

}  // namespace VipProfile
