#pragma once
// The cache of effect animations (skill effects, UI effects), one engine
// CCAnimation per name for the life of the process, shared by every sprite
// that plays it: re-timing one changes every later play of that name.
//
// An effect animation named N has a descriptor, whose whole text is
// "count,delay,repeat" (atoi, atof, atoi; repeat 1 loops forever, anything
// else plays once), in one of two layouts:
//
// | layout   | descriptor     | pictures                          | frame i          |
// |----------|----------------|-----------------------------------|------------------|
// | sheet    | "N.txt"        | sheet "N.plist", texture "N.png"  | "<i>.png" in it  |
// | discrete | "N/descr.txt"  | one file a frame                  | "N/<i>.png"      |
//
// A descriptor with other than three fields, a count below 1 or above 1024,
// or a delay that is negative or not a number cannot be used: no animation,
// nothing cached, so the next request reads the files again. A missing
// picture becomes an empty frame, so the length and timing stay. File
// names are formatted into 256 bytes; a name that does not fit is refused
// (logged, no animation), never cut.
//
// Main thread only.

#include <map>
#include <string>

#include "CCAnimation.h"

struct ST_AnimationData {
    int count = 0;
    float delay = 0.f;   // seconds per frame
    bool repeatForever = false;
};

class CAnimationMgr {
public:
    // Created on first use, kept for the process.
    static CAnimationMgr* GetInst();
    // Tests only: forgets every cached animation and descriptor, so a
    // re-timing in one test does not reach the next.
    static void ResetForTests();

    // The cached animation, else loaded from the discrete or the sheet
    // layout; null when it cannot be (a name that would leave the resource
    // folders is refused with one log line). repeatForever is always set,
    // from the descriptor recorded for the name (false when there is none).
    cocos2d::CCAnimation* GetAnimation(const char* name, bool& repeatForever, bool discrete);
    bool isRepeatForever(const char* name);

    cocos2d::CCAnimation* LoadAnimation(const char* name);
    cocos2d::CCAnimation* LoadDiscreteAnimation(const char* name);
    // One delay unit per frame at the descriptor's delay, loops 1; records
    // the descriptor for the name unless one is recorded, caches the
    // animation under the name and answers it.
    cocos2d::CCAnimation* addAnimation(const char* name, cocos2d::CCArray* frames, const ST_AnimationData& data);

private:
    CAnimationMgr();
    // All zero when the descriptor cannot be used.
    ST_AnimationData _LoadAnimationData(const char* path);

    cocos2d::CCDictionary* m_pAnimations;   // name -> CCAnimation, retained
    std::map<std::string, ST_AnimationData> m_data;
};
