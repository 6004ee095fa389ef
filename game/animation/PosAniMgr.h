#pragma once
// The cache of position animations, one PosAnimation per name for the life
// of the process, shared by every sprite that plays it.
//
// An animation named N is three files found through the search paths:
// "N_pi.txt" (the frame count in decimal; anything after it is ignored),
// the sheet "N.plist" and its texture "N.png". The frames are named
// "@_0.png" to "@_<count-1>.png" in every sheet; each is taken out of the
// engine's sprite-frame cache as soon as it is read, so two sheets with the
// same frame names keep their own frames and the cache does not grow.
//
// Main thread only.

#include "CCDictionary.h"

class PosAnimation;

class PosAniMgr {
public:
    // Created on first use, kept for the process.
    static PosAniMgr* sharedMgr();
    // Tests only: forgets every cached animation, so a re-timing in one test
    // does not reach the next.
    static void ResetForTests();

    // The cached animation, loaded on first request with the present unit
    // time. A missing or empty count file gives an animation without frames
    // (cached like any other); a missing frame is replaced by an empty one
    // (one log line a sheet). Null, uncached and logged: a null name, one
    // whose file names do not fit in 1024 bytes, or one that would leave the
    // resource folders (absolute, a ".." part).
    PosAnimation* LoadAni(const char* name);
    // Sets every cached animation's delay per unit to the present unit time.
    void UpdateUnitTimeForPreloaded();

private:
    PosAniMgr();
    cocos2d::CCDictionary* m_pAnimations;   // name -> PosAnimation, retained
};

// PosAniMgr::sharedMgr()->UpdateUnitTimeForPreloaded(): the battle panel
// calls it when it opens, when the play speed changes and when it closes.
void SyncPreloadedAnimations();
