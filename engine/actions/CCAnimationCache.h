// Animations by name, added in code or from plist animation lists
// (format 1: "frames" name lists with "delay"; format 2: "frames" of
// {spriteframe, delayUnits, notification} with "delayPerUnit", "loops",
// "restoreOriginalFrame"). Frames come from the sprite frame cache; a
// missing frame is logged and skipped. Main thread only.
#pragma once

#include "CCAnimation.h"
#include "CCDictionary.h"

NS_CC_BEGIN

class CCAnimationCache : public CCObject {
public:
    static CCAnimationCache* sharedAnimationCache();
    static void purgeSharedAnimationCache();
    ~CCAnimationCache() override;

    void addAnimation(CCAnimation* animation, const char* name);
    void removeAnimationByName(const char* name);
    // Null (one log line) when unknown.
    CCAnimation* animationByName(const char* name);
    void addAnimationsWithDictionary(CCDictionary* dictionary);
    void addAnimationsWithFile(const char* plist);

private:
    CCAnimationCache();
    void parseVersion1(CCDictionary* animations);
    void parseVersion2(CCDictionary* animations);

    CCDictionary* m_pAnimations = nullptr;
};

NS_CC_END
