// Actions that move a progress timer's percentage over time.
#pragma once

#include "CCActionInterval.h"

NS_CC_BEGIN

// From the timer's current percentage to a target one. A target of 100
// reached from 100 starts again at 0 (the usual looping behaviour).
class CCProgressTo : public CCActionInterval {
public:
    static CCProgressTo* create(float duration, float percent);
    bool initWithDuration(float duration, float percent);
    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float time) override;

protected:
    float m_fTo = 0.f;
    float m_fFrom = 0.f;
};

class CCProgressFromTo : public CCActionInterval {
public:
    static CCProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);
    CCObject* copyWithZone(CCZone* zone) override;
    CCActionInterval* reverse() override;
    void startWithTarget(CCNode* target) override;
    void update(float time) override;

protected:
    float m_fTo = 0.f;
    float m_fFrom = 0.f;
};

NS_CC_END
