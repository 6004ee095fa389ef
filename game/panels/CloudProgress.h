// The cloud transition: two pictures of the screen and two large clouds.
// As the percentage runs from 0 to 100 the old picture grows to 1.33 while
// the clouds close over the middle, then the new picture shrinks from 1.33
// to 1 while they part. Content size: the window; anchor (0.5, 0.5), so the
// node goes at the window centre.
//
// Ownership: create() is autoreleased; the node retains its two pictures
// and two clouds (its children). Main thread only.
#pragma once

#include "CCActionProgressTimer.h"
#include "CCRenderTexture.h"
#include "CCSprite.h"

class CloudProgress : public cocos2d::CCNodeRGBA {
public:
    static const char* const kCloudImage;   // "uires/ui_2nd/com/effect/cloud.png"

    static CloudProgress* create(cocos2d::CCRenderTexture* from, cocos2d::CCRenderTexture* to);
    ~CloudProgress() override;
    bool initWithSprite(cocos2d::CCRenderTexture* from, cocos2d::CCRenderTexture* to);
    // A picture that differs from the stored one replaces it; a new end
    // picture starts at scale 1.33.
    void setSprite(cocos2d::CCRenderTexture* from, cocos2d::CCRenderTexture* to);
    // Clamped to 0..100; setting the stored value again does nothing.
    void setPercentage(float percentage);
    float getPercentage() const { return m_fPercentage; }

    cocos2d::CCRenderTexture* getStartPicture() { return m_pFrom; }
    cocos2d::CCRenderTexture* getEndPicture() { return m_pTo; }
    // Null when the cloud picture cannot be loaded.
    cocos2d::CCSprite* getFirstCloud() { return m_pCloud1; }
    cocos2d::CCSprite* getSecondCloud() { return m_pCloud2; }

protected:
    CloudProgress() = default;
    void createClouds();
    void updateProgress();

    // Fields in declaration order.
    float m_fPercentage = -1.f;
    cocos2d::CCRenderTexture* m_pFrom = nullptr;
    cocos2d::CCRenderTexture* m_pTo = nullptr;
    cocos2d::CCSprite* m_pCloud1 = nullptr;
    cocos2d::CCSprite* m_pCloud2 = nullptr;
};

// Drives a CloudProgress from one percentage to another (its start sets the
// node to 0). Copying or reversing it yields the engine's plain tween.
class CloudProgressFromTo : public cocos2d::CCProgressFromTo {
public:
    static CloudProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(cocos2d::CCNode* target) override;
    void update(float time) override;
};
