/*
 * Keeps the battle clock as a fixed stack of unit times; GetUnitTime() answers the top entry, and
 * index 0 is the clock outside battles. A battle pushes a copy of the current time with
 * DuplicateUnitTime() and drops it with PopUnitTime(). The speed mode writes the normal or fast
 * setting into the top entry only while a pushed entry exists. The effect flag is a plain toggle.
 */
#include "data/battle/CoreBattle.h"

#include "data/GameDataMgr.h"

namespace {

const float kBottomUnitTime = 0.1f;
const float kNormalSpeedFallback = 0.1f;
const float kFastSpeedFallback = 0.04f;

struct SpeedValues {
    bool loaded = false;
    float normal = kNormalSpeedFallback;
    float fast = kFastSpeedFallback;
};

SpeedValues g_speeds;

float readSpeed(const char* key, float fallback) {
    float value = getGlobalFloatValue(key, 0.0f);
    // A missing, zero or negative setting falls back to the default, so this code never sets the
    // unit time to 0.
    return value > 0.0f ? value : fallback;
}

// The settings are read once per process; later table changes are ignored.
const SpeedValues& speeds() {
    if (!g_speeds.loaded) {
        g_speeds.normal = readSpeed("PlaySpeed", kNormalSpeedFallback);
        g_speeds.fast = readSpeed("PlaySpeedHi", kFastSpeedFallback);
        g_speeds.loaded = true;
    }
    return g_speeds;
}

void applySpeedOfMode() {
    float value = CoreBattle::battleSpeedMode != 0 ? speeds().fast : speeds().normal;
    // The bottom entry is the clock outside battles; a speed switch made
    // while no battle pushed its own entry must not change it.
    if (CoreBattle::unitTimeTop > 0) CoreBattle::unitTimeStack[CoreBattle::unitTimeTop] = value;
}

}  // namespace

float CoreBattle::unitTimeStack[CoreBattle::kStackSize] = {kBottomUnitTime};
int CoreBattle::unitTimeTop = 0;
int CoreBattle::battleSpeedMode = 0;
bool CoreBattle::fightEffectOn = true;

void CoreBattle::ResetForTests() {
    for (float& entry : unitTimeStack) entry = 0.0f;
    unitTimeStack[0] = kBottomUnitTime;
    unitTimeTop = 0;
    battleSpeedMode = 0;
    fightEffectOn = true;
    g_speeds = SpeedValues();
}

float GetUnitTime() { return CoreBattle::unitTimeStack[CoreBattle::unitTimeTop]; }

bool DuplicateUnitTime() {
    // The top stays at kStackSize - 1 or below; a full stack answers false and keeps its top.
    if (CoreBattle::unitTimeTop >= CoreBattle::kStackSize - 1) return false;
    float current = GetUnitTime();
    ++CoreBattle::unitTimeTop;
    // The new entry starts at the old speed and changes only with a later mode switch.
    CoreBattle::unitTimeStack[CoreBattle::unitTimeTop] = current;
    return true;
}

bool PopUnitTime() {
    // The bottom entry is never popped.
    if (CoreBattle::unitTimeTop <= 0) return false;
    --CoreBattle::unitTimeTop;
    return true;
}

int GetBattlePlaySpeedMode() { return CoreBattle::battleSpeedMode; }

void SetBattlePlaySpeedMode(int mode) {
    CoreBattle::battleSpeedMode = mode;
    applySpeedOfMode();
}

void FlipBattlePlaySpeedMode() {
    // Any non-zero mode becomes 0, and 0 becomes 1.
    CoreBattle::battleSpeedMode = CoreBattle::battleSpeedMode != 0 ? 0 : 1;
    applySpeedOfMode();
}

bool IsFightEffectOn() { return CoreBattle::fightEffectOn; }
void SetFightEffectOn(bool on) { CoreBattle::fightEffectOn = on; }
void FlipFightEffectOn() { CoreBattle::fightEffectOn = !CoreBattle::fightEffectOn; }
