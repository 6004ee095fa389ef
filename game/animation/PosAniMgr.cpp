/*
 * Loads position animations by name into a cache. LoadAni checks the name, builds the three file
 * paths and reads the frame count. It then takes that many frames out of the shared sprite-frame
 * cache and wraps them in a PosAnimation at the present unit time, stored under the name.
 * UpdateUnitTimeForPreloaded later re-times every stored entry in place.
 */
#include "animation/PosAniMgr.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "CCLog.h"
#include "CCSpriteFrame.h"
#include "CCSpriteFrameCache.h"
#include "animation/AnimationFiles.h"
#include "animation/PosAnimation.h"
#include "core/util/FileUtil.h"
#include "data/battle/CoreBattle.h"

using namespace cocos2d;

namespace {

// Made on the first sharedMgr call; only ResetForTests deletes it.
PosAniMgr* s_sharedMgr = nullptr;

// The frame count of a count file; a count above the frame limit is bad
// input and gives no frames.
int readFrameCount(const char* countFile) {
    // atoi gives 0 for text that does not start with a number. A negative count passes this check
    // and yields no frames, because the loop in takeFrames then does not run.
    const int count = atoi(CFileUtil::GetFileByName(countFile).c_str());
    if (count <= kMaxAnimationFrames) return count;
    CCLog("PosAniMgr: %s asks for %d frames, more than %d; the animation gets none", countFile, count,
          kMaxAnimationFrames);
    return 0;
}

// Takes frames "@_0.png".."@_<count-1>.png" of the sheet out of the shared
// cache, each right after it is read, into a new array.
CCArray* takeFrames(const char* sheet, const char* texturePath, int count) {
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    // The cache size before loading, compared at the end to find frames the loop did not take out.
    const unsigned int before = cache->frameCount();
    // The sheet is only loaded when frames are wanted, so a count of 0 leaves the cache untouched.
    if (count > 0) AddSheetFrames(sheet, texturePath, "PosAniMgr");
    CCArray* frames = CCArray::create();
    int missing = 0;
    for (int i = 0; i < count; ++i) {
        char frameName[32];
        snprintf(frameName, sizeof frameName, "@_%d.png", i);
        CCSpriteFrame* frame = cache->spriteFrameByName(frameName);
        if (frame) {
            frames->addObject(frame);
            // Taken out at once, so the next sheet's "@_0.png" resolves to that sheet's own frame
            // and not to this one.
            cache->removeSpriteFrameByName(frameName);
        } else {
            // The array keeps one entry per requested index. For count 5 with "@_2.png" absent,
            // index 2 holds the empty frame and indices 3 and 4 stay in place.
            frames->addObject(EmptyAnimationFrame());
            ++missing;
        }
    }
    if (missing > 0) CCLog("PosAniMgr: %s lacks %d of its %d frames; they show nothing", sheet, missing, count);
    // Frames beyond the count would otherwise stay in the cache and stand in
    // for the same names of the next sheet.
    if (cache->frameCount() > before) {
        CCLog("PosAniMgr: %s holds frames beyond its count of %d; removed", sheet, count);
        cache->removeSpriteFramesFromFile(sheet);
    }
    return frames;
}

}  // namespace

PosAniMgr* PosAniMgr::sharedMgr() {
    if (!s_sharedMgr) s_sharedMgr = new PosAniMgr();
    return s_sharedMgr;
}

void PosAniMgr::ResetForTests() {
    if (!s_sharedMgr) return;
    // Releasing the dictionary drops its hold on every cached animation before the manager itself
    // goes.
    s_sharedMgr->m_pAnimations->release();
    delete s_sharedMgr;
    s_sharedMgr = nullptr;
}

PosAniMgr::PosAniMgr() : m_pAnimations(new CCDictionary()) {}

PosAnimation* PosAniMgr::LoadAni(const char* name) {
    if (!name) {
        CCLog("PosAniMgr: no animation name");
        return nullptr;
    }
    // A cached name returns before any check or file read, so its files are read only once per
    // process.
    if (CCObject* cached = m_pAnimations->objectForKey(std::string(name))) return static_cast<PosAnimation*>(cached);
    if (!IsAnimationNameInside(name, "PosAniMgr")) return nullptr;
    char countFile[kPosAnimationPathSize];
    char sheet[kPosAnimationPathSize];
    char texture[kPosAnimationPathSize];
    // All three paths must fit. If any does not, the result is null and nothing is cached.
    if (!FormatAnimationPath(countFile, sizeof countFile, "%s_pi.txt", name) ||
        !FormatAnimationPath(sheet, sizeof sheet, "%s.plist", name) ||
        !FormatAnimationPath(texture, sizeof texture, "%s.png", name))
        return nullptr;
    const int count = readFrameCount(countFile);
    // A count file reading "12" gives 12 frames of one unit each; at a unit time of 0.1 s one pass
    // lasts 1.2 s.
    PosAnimation* animation =
        PosAnimation::createWithSpriteFrames(takeFrames(sheet, texture, count), count, GetUnitTime());
    // An animation without frames is stored too, so its files are not read again.
    m_pAnimations->setObject(animation, std::string(name));
    return animation;
}

void PosAniMgr::UpdateUnitTimeForPreloaded() {
    const float unitTime = GetUnitTime();
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pAnimations, element) {
        // Each entry is shared by every sprite that plays that name, so all of their later plays
        // take the new delay.
        static_cast<PosAnimation*>(element->getObject())->setDelayPerUnit(unitTime);
    }
}

void SyncPreloadedAnimations() { PosAniMgr::sharedMgr()->UpdateUnitTimeForPreloaded(); }
