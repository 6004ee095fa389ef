// Plays a CCAnimation on a sprite: frame i is shown once the action's
// progress passes the sum of the delay units before it. With
// restoreOriginalFrame the sprite's frame from before the action comes
// back when it stops. A target that is not a sprite is left alone.
#pragma once

#include <vector>

#include "CCActionInterval.h"

NS_CC_BEGIN

class CCAnimation;
class CCSpriteFrame;

class CCAnimate : public CCActionInterval {
public:
    // Null for a null animation.
    static CCAnimate* create(CCAnimation* animation);
    CCAnimate();
    ~CCAnimate() override;
    bool initWithAnimation(CCAnimation* animation);

    CCAnimation* getAnimation() { return m_pAnimation; }
    void setAnimation(CCAnimation* animation);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float t) override;
    CCActionInterval* reverse() override;

protected:
    std::vector<float> m_splitTimes;
    int m_nNextFrame = 0;
    CCSpriteFrame* m_pOrigFrame = nullptr;
    unsigned int m_uExecutedLoops = 0;
    CCAnimation* m_pAnimation = nullptr;
};

NS_CC_END
