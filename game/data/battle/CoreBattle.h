#pragma once
// The battle unit time: a small stack of seconds-per-time-unit values by
// which battle timings and the frame animations that follow the battle clock
// are scaled, plus the play-speed mode and the switch of optional effects.
// Process-wide state; main thread only.

struct CoreBattle {
    static const int kStackSize = 32;

    // Entry 0 is the time outside battles (0.1 s); the battle panel pushes a
    // copy for its lifetime and writes the chosen play speed into it.
    static float unitTimeStack[kStackSize];
    static int unitTimeTop;
    static int battleSpeedMode;  // 0 normal, anything else fast
    static bool fightEffectOn;

    // Puts every value back to its start-up state and forgets the cached
    // speed settings, so a test starts from a clean process state.
    static void ResetForTests();
};

// The current unit time (seconds per battle time unit).
float GetUnitTime();
// Pushes a copy of the current entry; false (no change) when the stack is full.
bool DuplicateUnitTime();
// Drops the current entry; false (no change) at the bottom entry.
bool PopUnitTime();

int GetBattlePlaySpeedMode();
// Stores the mode as given and writes its speed (fast when non-zero) into
// the current entry. The bottom entry is left alone.
void SetBattlePlaySpeedMode(int mode);
// Non-zero becomes 0, 0 becomes 1; then writes the matching speed.
void FlipBattlePlaySpeedMode();

bool IsFightEffectOn();
void SetFightEffectOn(bool on);
void FlipFightEffectOn();
