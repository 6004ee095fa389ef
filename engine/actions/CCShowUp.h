// An interval action that shows or hides its target when it ends (in its
// stop); it changes nothing while it runs.
#pragma once

#include "CCActionInterval.h"

NS_CC_BEGIN

class CCShowUp : public CCActionInterval {
public:
    // A duration of 0 becomes FLT_EPSILON, so the change lands on the
    // first step.
    static CCShowUp* create(float duration, bool visible);
    bool initWithDuration(float duration, bool visible);
    void update(float time) override;
    void stop() override;
    CCObject* copyWithZone(CCZone* zone) override;
    bool getShowUpVisible() const { return m_bVisible; }

protected:
    bool m_bVisible = true;
};

NS_CC_END
