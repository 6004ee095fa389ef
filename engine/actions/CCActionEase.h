// Easing wrappers: they run an inner interval action with a reshaped time.
// Every easing maps 0 to 0 and 1 to exactly 1, so end states are exact.
#pragma once

#include "CCActionInterval.h"

NS_CC_BEGIN

class CCActionEase : public CCActionInterval {
public:
    // Releases the inner action taken by initWithAction.
    ~CCActionEase() override;
    static CCActionEase* create(CCActionInterval* action);
    // Must succeed before the wrapper is started, stopped, updated, copied or reversed, since
    // those use the inner action directly.
    bool initWithAction(CCActionInterval* action);
    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;
    CCActionInterval* reverse() override;
    // Returns the inner action without adding a reference; it stays owned by this wrapper.
    virtual CCActionInterval* getInnerAction() { return m_pInner; }

protected:
    // Held by one retain, swapped by initWithAction and released in the destructor; its duration
    // equals the wrapper's.
    CCActionInterval* m_pInner = nullptr;
};

class CCEaseRateAction : public CCActionEase {
public:
    static CCEaseRateAction* create(CCActionInterval* action, float rate);
    bool initWithAction(CCActionInterval* action, float rate);
    // update reads the rate on every call, so a change applies from the next update.
    void setRate(float rate) { m_fRate = rate; }
    float getRate() { return m_fRate; }
    CCObject* copyWithZone(CCZone* zone) override;
    CCActionInterval* reverse() override;

protected:
    // Exponent for CCEaseIn, CCEaseOut and CCEaseInOut; it is 0 until set, which makes CCEaseIn's
    // pow(t, 0) return 1 and CCEaseOut jump to 1.
    float m_fRate = 0.f;
};

// Declares one rate wrapper per curve; the implementation macro supplies create, update, reverse
// and copy.
#define CC_EASE_RATE_CLASS(Name)                                   \
    class Name : public CCEaseRateAction {                         \
    public:                                                        \
        static Name* create(CCActionInterval* action, float rate); \
        void update(float time) override;                          \
        CCActionInterval* reverse() override;                      \
        CCObject* copyWithZone(CCZone* zone) override;             \
    };
CC_EASE_RATE_CLASS(CCEaseIn)
CC_EASE_RATE_CLASS(CCEaseOut)
CC_EASE_RATE_CLASS(CCEaseInOut)
#undef CC_EASE_RATE_CLASS

#define CC_EASE_CLASS(Name)                                        \
    class Name : public CCActionEase {                             \
    public:                                                        \
        static Name* create(CCActionInterval* action);             \
        void update(float time) override;                          \
        CCActionInterval* reverse() override;                      \
        CCObject* copyWithZone(CCZone* zone) override;             \
    };
CC_EASE_CLASS(CCEaseExponentialIn)
CC_EASE_CLASS(CCEaseExponentialOut)
CC_EASE_CLASS(CCEaseExponentialInOut)
CC_EASE_CLASS(CCEaseSineIn)
CC_EASE_CLASS(CCEaseSineOut)
CC_EASE_CLASS(CCEaseSineInOut)
CC_EASE_CLASS(CCEaseBounceIn)
CC_EASE_CLASS(CCEaseBounceOut)
CC_EASE_CLASS(CCEaseBounceInOut)
CC_EASE_CLASS(CCEaseBackIn)
CC_EASE_CLASS(CCEaseBackOut)
CC_EASE_CLASS(CCEaseBackInOut)
#undef CC_EASE_CLASS

class CCEaseElastic : public CCActionEase {
public:
    // The default period 0.3 equals safePeriod's fallback.
    static CCEaseElastic* create(CCActionInterval* action, float period = 0.3f);
    bool initWithAction(CCActionInterval* action, float period = 0.3f);
    float getPeriod() { return m_fPeriod; }
    void setPeriod(float period) { m_fPeriod = period; }
    CCObject* copyWithZone(CCZone* zone) override;
    CCActionInterval* reverse() override;

protected:
    // Read on every update; a value of zero or less is replaced at evaluation time, by 0.3 for In
    // and Out and by 0.45 for InOut.
    float m_fPeriod = 0.3f;
};

#define CC_EASE_ELASTIC_CLASS(Name)                                                \
    class Name : public CCEaseElastic {                                            \
    public:                                                                        \
        static Name* create(CCActionInterval* action);                             \
        static Name* create(CCActionInterval* action, float period);               \
        void update(float time) override;                                          \
        CCActionInterval* reverse() override;                                      \
        CCObject* copyWithZone(CCZone* zone) override;                             \
    };
// Each elastic class has two creates: without a period it uses 0.3.
CC_EASE_ELASTIC_CLASS(CCEaseElasticIn)
CC_EASE_ELASTIC_CLASS(CCEaseElasticOut)
CC_EASE_ELASTIC_CLASS(CCEaseElasticInOut)
#undef CC_EASE_ELASTIC_CLASS

// The shaping functions themselves (time 0..1 in, eased time out).
namespace ease {
// Each takes time 0..1 and returns eased time, pinning t ≤ 0 to 0 and t ≥ 1 to 1; back and elastic
// values can leave 0..1 in between.
float in(float t, float rate);
float out(float t, float rate);
float inOut(float t, float rate);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
// A non-positive period falls back to a default inside each elastic function.
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
}  // namespace ease

NS_CC_END
