/*
 * Wraps an inner interval action so that it runs over the same duration but sees a reshaped time:
 * each wrapper forwards start and stop to the inner action, and its update passes the inner action
 * the value of one function from the ease namespace. Those functions pin any time at or outside 0
 * and 1 to exactly 0 or 1 and evaluate their formula only in between. Rate and elastic wrappers
 * pass their one parameter on to copies and reverses, with the In and Out rate curves inverting
 * it. Reversing yields null whenever the inner action's reverse does.
 */
#include "CCActionEase.h"

#include <cmath>

#include "CCAutoreleased.h"
#include "CCZoneCopy.h"

NS_CC_BEGIN

namespace {
const float kPi = 3.14159265358979f;
const float kHalfPi = kPi / 2.f;
const float kDefaultPeriod = 0.3f;

// Every curve starts at 0 and ends at exactly 1, whatever rounding the
// formula has at its ends.
bool atEnd(float t, float& out) {
    // Values beyond the ends are pinned too, so -0.2 gives 0 and 1.3 gives 1; callers use their
    // formula only when this returns false.
    if (t <= 0.f) {
        out = 0.f;
        return true;
    }
    if (t >= 1.f) {
        out = 1.f;
        return true;
    }
    return false;
}

// A period of zero or less becomes 0.3, keeping the 2π/period factor in the elastic curves finite
// and positive.
float safePeriod(float period) { return period > 0.f ? period : kDefaultPeriod; }

float bounceTime(float t) {
    // Four parabolas of curvature 7.5625 (2.75 squared): the first rises from 0 to 1 at t =
    // 1/2.75, and each later one starts and ends at 1 and dips to 0.75, 0.9375 and then 0.984375
    // at its centre. For t = 0.5: 0.5 - 1.5/2.75 ≈ -0.0455, squared times 7.5625 is 0.015625, plus
    // 0.75 is 0.765625.
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace

// --- the curves ---------------------------------------------------------------------

namespace ease {
float in(float t, float rate) {
    float e;
    // t = 0.5 with rate 2 gives 0.25.
    return atEnd(t, e) ? e : std::pow(t, rate);
}

float out(float t, float rate) {
    float e;
    if (atEnd(t, e)) return e;
    // Uses the reciprocal exponent, so t = 0.25 with rate 2 gives 0.5; a rate of 0 sends every
    // inner time to 1.
    return rate != 0.f ? std::pow(t, 1.f / rate) : 1.f;
}

float inOut(float t, float rate) {
    float e;
    if (atEnd(t, e)) return e;
    // Doubling t scales each half into half the output: with rate 2, t = 0.25 gives 0.5 * 0.5² =
    // 0.125, t = 0.75 gives 1 - 0.125 = 0.875, and both branches give 0.5 at t = 0.5.
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(t, rate);
    return 1.f - 0.5f * std::pow(2.f - t, rate);
}

float exponentialIn(float t) {
    float e;
    return atEnd(t, e) ? e : std::pow(2.f, 10.f * (t - 1.f)) - 0.001f;
}

float exponentialOut(float t) {
    float e;
    // t = 0.5 gives 1 - 2^-5 = 0.96875.
    return atEnd(t, e) ? e : 1.f - std::pow(2.f, -10.f * t);
}

float exponentialInOut(float t) {
    float e;
    if (atEnd(t, e)) return e;
    // Dividing by 0.5 doubles t: t = 0.25 gives 0.5 * 2^-5 = 0.015625 and t = 0.75 gives 0.5 * (2
    // - 2^-5) = 0.984375.
    t /= 0.5f;
    if (t < 1.f) return 0.5f * std::pow(2.f, 10.f * (t - 1.f));
    return 0.5f * (2.f - std::pow(2.f, -10.f * (t - 1.f)));
}

float sineIn(float t) {
    float e;
    // t = 0.5 gives 1 - cos(π/4) ≈ 0.293, against sineOut's sin(π/4) ≈ 0.707.
    return atEnd(t, e) ? e : 1.f - std::cos(t * kHalfPi);
}

float sineOut(float t) {
    float e;
    return atEnd(t, e) ? e : std::sin(t * kHalfPi);
}

float sineInOut(float t) {
    float e;
    return atEnd(t, e) ? e : -0.5f * (std::cos(kPi * t) - 1.f);
}

float elasticIn(float t, float period) {
    float e;
    if (atEnd(t, e)) return e;
    period = safePeriod(period);
    // s is a quarter period, so at the right end the sine is sin(-π/2) = -1 and the result reaches
    // 1; shifted t runs from -1 to 0, where 2^(10t) grows the swing toward the end.
    const float s = period / 4.f;
    t -= 1.f;
    return -std::pow(2.f, 10.f * t) * std::sin((t - s) * kPi * 2.f / period);
}

float elasticOut(float t, float period) {
    float e;
    if (atEnd(t, e)) return e;
    period = safePeriod(period);
    const float s = period / 4.f;
    // With the default period the result starts at 0, is exactly 1 at t = 0.075 where the sine is
    // 0, and its overshoot then decays by 2^(-10t).
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * kPi * 2.f / period) + 1.f;
}

float elasticInOut(float t, float period) {
    float e;
    if (atEnd(t, e)) return e;
    // The fallback here is 0.45, 1.5 times the default, not safePeriod's 0.3.
    period = period > 0.f ? period : kDefaultPeriod * 1.5f;
    const float s = period / 4.f;
    // t is remapped to -1..1: the negative half is elastic-in and the positive half elastic-out,
    // each halved, and both give 0.5 at the midpoint.
    t = t * 2.f - 1.f;
    if (t < 0.f) return -0.5f * std::pow(2.f, 10.f * t) * std::sin((t - s) * kPi * 2.f / period);
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * kPi * 2.f / period) * 0.5f + 1.f;
}

float bounceIn(float t) {
    float e;
    // Bounce-out played backwards and flipped.
    return atEnd(t, e) ? e : 1.f - bounceTime(1.f - t);
}

float bounceOut(float t) {
    float e;
    return atEnd(t, e) ? e : bounceTime(t);
}

float bounceInOut(float t) {
    float e;
    if (atEnd(t, e)) return e;
    // The first half squeezes bounce-in into outputs 0..0.5 and the second half bounce-out into
    // 0.5..1.
    if (t < 0.5f) return (1.f - bounceTime(1.f - t * 2.f)) * 0.5f;
    return bounceTime(t * 2.f - 1.f) * 0.5f + 0.5f;
}

float backIn(float t) {
    float e;
    // t = 0.5 gives 0.25 * (2.70158 * 0.5 - 1.70158) ≈ -0.0877, so the inner action first moves
    // slightly backwards.
    const float o = 1.70158f;
    return atEnd(t, e) ? e : t * t * ((o + 1.f) * t - o);
}

float backOut(float t) {
    float e;
    if (atEnd(t, e)) return e;
    const float o = 1.70158f;
    // Mirror of backIn: t = 0.5 gives about 1.0877, past the end before settling at 1.
    t -= 1.f;
    return t * t * ((o + 1.f) * t + o) + 1.f;
}

float backInOut(float t) {
    float e;
    if (atEnd(t, e)) return e;
    // The overshoot constant is scaled to about 2.595 and t doubled; each half is a back curve in
    // half the output, and both give 0.5 at t = 0.5.
    const float o = 1.70158f * 1.525f;
    t *= 2.f;
    if (t < 1.f) return (t * t * ((o + 1.f) * t - o)) / 2.f;
    t -= 2.f;
    return (t * t * ((o + 1.f) * t + o)) / 2.f + 1.f;
}
}  // namespace ease

// --- CCActionEase --------------------------------------------------------------------

CCActionEase::~CCActionEase() { CC_SAFE_RELEASE(m_pInner); }

CCActionEase* CCActionEase::create(CCActionInterval* action) {
    CCActionEase* a = new CCActionEase();
    return autoreleased(a, a->initWithAction(action));
}

bool CCActionEase::initWithAction(CCActionInterval* action) {
    CCAssert(action, "CCActionEase: null action");
    // With no action there is no duration to take, so init fails and m_pInner keeps its old value.
    if (!action) return false;
    // The wrapper runs exactly as long as the action it wraps.
    CCActionInterval::initWithDuration(action->getDuration());
    // Retaining before releasing keeps the action alive when init is called again with the same
    // one.
    action->retain();
    CC_SAFE_RELEASE(m_pInner);
    m_pInner = action;
    return true;
}

CCObject* CCActionEase::copyWithZone(CCZone* zone) {
    CCZone local;
    CCActionEase* copy = ccZoneCopyObject<CCActionEase>(zone, local);
    CCActionInterval::copyWithZone(zone);
    // The copy drives its own copy of the inner action; initWithAction takes its own reference
    // before the local one is released.
    CCActionInterval* inner = static_cast<CCActionInterval*>(m_pInner->copy());
    copy->initWithAction(inner);
    inner->release();
    return copy;
}

void CCActionEase::startWithTarget(CCNode* target) {
    // The base call sets m_pTarget, which the inner action is then started on.
    CCActionInterval::startWithTarget(target);
    m_pInner->startWithTarget(m_pTarget);
}

void CCActionEase::stop() {
    m_pInner->stop();
    CCActionInterval::stop();
}

// The plain wrapper forwards time unchanged, so it moves exactly like the inner action.
void CCActionEase::update(float time) { m_pInner->update(time); }

CCActionInterval* CCActionEase::reverse() {
    CCActionInterval* inner = m_pInner->reverse();
    return inner ? CCActionEase::create(inner) : nullptr;
}

// --- rate easings ----------------------------------------------------------------------

CCEaseRateAction* CCEaseRateAction::create(CCActionInterval* action, float rate) {
    CCEaseRateAction* a = new CCEaseRateAction();
    return autoreleased(a, a->initWithAction(action, rate));
}

bool CCEaseRateAction::initWithAction(CCActionInterval* action, float rate) {
    if (!CCActionEase::initWithAction(action)) return false;
    m_fRate = rate;
    return true;
}

CCObject* CCEaseRateAction::copyWithZone(CCZone* zone) {
    CCZone local;
    CCEaseRateAction* copy = ccZoneCopyObject<CCEaseRateAction>(zone, local);
    CCActionInterval::copyWithZone(zone);
    CCActionInterval* inner = static_cast<CCActionInterval*>(m_pInner->copy());
    copy->initWithAction(inner, m_fRate);
    inner->release();
    return copy;
}

CCActionInterval* CCEaseRateAction::reverse() {
    CCActionInterval* inner = m_pInner->reverse();
    // Reversing inverts the rate, so 2 becomes 0.5; a rate of 0 stays 0 instead of dividing by
    // zero.
    return inner ? CCEaseRateAction::create(inner, m_fRate != 0.f ? 1.f / m_fRate : 0.f) : nullptr;
}

// One class per curve; the rate classes keep their rate through copies.
#define CC_EASE_RATE_IMPL(Name, curve, ReverseName, reverseRate)                                \
    Name* Name::create(CCActionInterval* action, float rate) {                                 \
        Name* a = new Name();                                                                  \
        return autoreleased(a, a->initWithAction(action, rate));                               \
    }                                                                                          \
    void Name::update(float time) { m_pInner->update(curve(time, m_fRate)); }                  \
    CCActionInterval* Name::reverse() {                                                        \
        CCActionInterval* inner = m_pInner->reverse();                                         \
        return inner ? ReverseName::create(inner, reverseRate) : nullptr;                      \
    }                                                                                          \
    CCObject* Name::copyWithZone(CCZone* zone) {                                               \
        CCZone local;                                                                          \
        Name* copy = ccZoneCopyObject<Name>(zone, local);                                      \
        CCEaseRateAction::copyWithZone(zone);                                                  \
        return copy;                                                                           \
    }

// CCEaseIn and CCEaseOut reverse into their own class with the reciprocal rate, so rate 3 reverses
// to 1/3, while CCEaseInOut keeps its rate.
CC_EASE_RATE_IMPL(CCEaseIn, ease::in, CCEaseIn, m_fRate != 0.f ? 1.f / m_fRate : 0.f)
CC_EASE_RATE_IMPL(CCEaseOut, ease::out, CCEaseOut, m_fRate != 0.f ? 1.f / m_fRate : 0.f)
CC_EASE_RATE_IMPL(CCEaseInOut, ease::inOut, CCEaseInOut, m_fRate)
#undef CC_EASE_RATE_IMPL

#define CC_EASE_IMPL(Name, curve, ReverseName)                                                 \
    Name* Name::create(CCActionInterval* action) {                                             \
        Name* a = new Name();                                                                  \
        return autoreleased(a, a->initWithAction(action));                                     \
    }                                                                                          \
    void Name::update(float time) { m_pInner->update(curve(time)); }                           \
    CCActionInterval* Name::reverse() {                                                        \
        CCActionInterval* inner = m_pInner->reverse();                                         \
        return inner ? ReverseName::create(inner) : nullptr;                                   \
    }                                                                                          \
    CCObject* Name::copyWithZone(CCZone* zone) {                                               \
        CCZone local;                                                                          \
        Name* copy = ccZoneCopyObject<Name>(zone, local);                                      \
        CCActionEase::copyWithZone(zone);                                                      \
        return copy;                                                                           \
    }

CC_EASE_IMPL(CCEaseExponentialIn, ease::exponentialIn, CCEaseExponentialOut)
CC_EASE_IMPL(CCEaseExponentialOut, ease::exponentialOut, CCEaseExponentialIn)
CC_EASE_IMPL(CCEaseExponentialInOut, ease::exponentialInOut, CCEaseExponentialInOut)
CC_EASE_IMPL(CCEaseSineIn, ease::sineIn, CCEaseSineOut)
CC_EASE_IMPL(CCEaseSineOut, ease::sineOut, CCEaseSineIn)
CC_EASE_IMPL(CCEaseSineInOut, ease::sineInOut, CCEaseSineInOut)
CC_EASE_IMPL(CCEaseBounceIn, ease::bounceIn, CCEaseBounceOut)
CC_EASE_IMPL(CCEaseBounceOut, ease::bounceOut, CCEaseBounceIn)
CC_EASE_IMPL(CCEaseBounceInOut, ease::bounceInOut, CCEaseBounceInOut)
CC_EASE_IMPL(CCEaseBackIn, ease::backIn, CCEaseBackOut)
CC_EASE_IMPL(CCEaseBackOut, ease::backOut, CCEaseBackIn)
CC_EASE_IMPL(CCEaseBackInOut, ease::backInOut, CCEaseBackInOut)
#undef CC_EASE_IMPL

// --- elastic -------------------------------------------------------------------------------

CCEaseElastic* CCEaseElastic::create(CCActionInterval* action, float period) {
    CCEaseElastic* a = new CCEaseElastic();
    return autoreleased(a, a->initWithAction(action, period));
}

bool CCEaseElastic::initWithAction(CCActionInterval* action, float period) {
    if (!CCActionEase::initWithAction(action)) return false;
    m_fPeriod = period;
    return true;
}

CCObject* CCEaseElastic::copyWithZone(CCZone* zone) {
    CCZone local;
    CCEaseElastic* copy = ccZoneCopyObject<CCEaseElastic>(zone, local);
    CCActionInterval::copyWithZone(zone);
    CCActionInterval* inner = static_cast<CCActionInterval*>(m_pInner->copy());
    copy->initWithAction(inner, m_fPeriod);
    inner->release();
    return copy;
}

// The plain elastic wrapper always reverses to null; the curve subclasses below override it.
CCActionInterval* CCEaseElastic::reverse() { return nullptr; }

#define CC_EASE_ELASTIC_IMPL(Name, curve, ReverseName)                                         \
    Name* Name::create(CCActionInterval* action) { return create(action, kDefaultPeriod); }   \
    Name* Name::create(CCActionInterval* action, float period) {                              \
        Name* a = new Name();                                                                  \
        return autoreleased(a, a->initWithAction(action, period));                             \
    }                                                                                          \
    void Name::update(float time) { m_pInner->update(curve(time, m_fPeriod)); }                \
    CCActionInterval* Name::reverse() {                                                        \
        CCActionInterval* inner = m_pInner->reverse();                                         \
        return inner ? ReverseName::create(inner, m_fPeriod) : nullptr;                        \
    }                                                                                          \
    CCObject* Name::copyWithZone(CCZone* zone) {                                               \
        CCZone local;                                                                          \
        Name* copy = ccZoneCopyObject<Name>(zone, local);                                      \
        CCEaseElastic::copyWithZone(zone);                                                     \
        return copy;                                                                           \
    }

// In and Out reverse into each other with the same period, InOut into itself; create without a
// period uses 0.3.
CC_EASE_ELASTIC_IMPL(CCEaseElasticIn, ease::elasticIn, CCEaseElasticOut)
CC_EASE_ELASTIC_IMPL(CCEaseElasticOut, ease::elasticOut, CCEaseElasticIn)
CC_EASE_ELASTIC_IMPL(CCEaseElasticInOut, ease::elasticInOut, CCEaseElasticInOut)
#undef CC_EASE_ELASTIC_IMPL

NS_CC_END
