// Frame animations: a list of sprite frames, each shown for a number of
// delay units, with the seconds per unit and a loop count.
// Main thread only.
#pragma once

#include "CCArray.h"
#include "CCDictionary.h"
#include "CCGeometry.h"
#include "CCObject.h"

NS_CC_BEGIN

class CCSpriteFrame;
class CCTexture2D;

class CCAnimationFrame : public CCObject {
public:
    CCAnimationFrame();
    ~CCAnimationFrame() override;
    // userInfo may be null; it is retained.
    bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits, CCDictionary* userInfo);
    CCSpriteFrame* getSpriteFrame() { return m_pSpriteFrame; }
    void setSpriteFrame(CCSpriteFrame* frame);
    float getDelayUnits() { return m_fDelayUnits; }
    void setDelayUnits(float units) { m_fDelayUnits = units; }
    CCDictionary* getUserInfo() { return m_pUserInfo; }
    void setUserInfo(CCDictionary* info);
    CCObject* copyWithZone(CCZone* zone) override;

private:
    CCSpriteFrame* m_pSpriteFrame = nullptr;
    float m_fDelayUnits = 0.f;
    CCDictionary* m_pUserInfo = nullptr;
};

class CCAnimation : public CCObject {
public:
    static CCAnimation* create();
    // frames: CCSpriteFrame objects, one delay unit each.
    static CCAnimation* createWithSpriteFrames(CCArray* spriteFrames, float delay = 0.f);
    // frames: CCAnimationFrame objects.
    static CCAnimation* create(CCArray* animationFrames, float delayPerUnit, unsigned int loops = 1);

    CCAnimation();
    ~CCAnimation() override;
    bool init();
    bool initWithSpriteFrames(CCArray* spriteFrames, float delay);
    bool initWithAnimationFrames(CCArray* animationFrames, float delayPerUnit, unsigned int loops);

    void addSpriteFrame(CCSpriteFrame* frame);
    // Loads the image through the texture cache; a missing file adds nothing.
    void addSpriteFrameWithFileName(const char* fileName);
    void addSpriteFrameWithTexture(CCTexture2D* texture, const CCRect& rect);

    // One loop: total delay units times seconds per unit.
    float getDuration();
    float getTotalDelayUnits() { return m_fTotalDelayUnits; }
    float getDelayPerUnit() { return m_fDelayPerUnit; }
    void setDelayPerUnit(float d) { m_fDelayPerUnit = d; }
    CCArray* getFrames() { return m_pFrames; }
    void setFrames(CCArray* frames);
    bool getRestoreOriginalFrame() { return m_bRestoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_bRestoreOriginalFrame = restore; }
    unsigned int getLoops() { return m_uLoops; }
    void setLoops(unsigned int loops) { m_uLoops = loops; }
    CCObject* copyWithZone(CCZone* zone) override;

private:
    float m_fTotalDelayUnits = 0.f;
    float m_fDelayPerUnit = 0.f;
    CCArray* m_pFrames = nullptr;
    bool m_bRestoreOriginalFrame = false;
    unsigned int m_uLoops = 1;
};

NS_CC_END
