#pragma once
// Where a battle comes from and how far its skip button lets the player go.
// Both travel as plain numbers: the scripts pass them to
// LoadBattleForLuaPlay, the victory script receives the origin, and the
// battle entry seam (core/services/BattleEntry.h) carries them as ints, so
// the values are fixed. Stateless.

// The origin selects the scripted dialogue lines, the background and the
// star limits of a battle.
enum BattleOrigin {
    kBattleFromDungeon = 0,
    kBattleFromRanking = 1,
    kBattleFromBoss = 2,
    kBattleFromActivity = 3,
    kBattleFromOneRide = 4,
    kBattleFromProtect = 5,
    kBattleFromActivity2 = 6,
    kBattleFromTower = 7,
    // Replays, archive battles, the gold-mine robbery.
    kBattleFromDefault = 8,
};

// What a press on the skip button does once the player's level allows
// skipping at all (a replay always skips).
enum BattleSkipMode {
    kSkipAllowed = 0,
    // Not this time: the toast that skipping opens after the first clear.
    kSkipAfterFirstClear = 1,
    // Replays and archive battles.
    kSkipReplay = 2,
    // Skips with the VIP privilege, else the toast naming its VIP level.
    kSkipWithVip = 3,
    // Never: a battle against another player (the gold-mine robbery).
    kSkipNeverPvp = 4,
    // As kSkipWithVip, for the battles of other scripts.
    kSkipWithVip2 = 5,
};
