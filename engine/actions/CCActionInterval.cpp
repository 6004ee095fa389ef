/*
 * Implements time-based actions that change a node's position, rotation, skew, scale, visibility,
 * opacity or colour over a set duration, plus composites that chain, overlap, repeat, reverse or
 * redirect other actions. CCActionInterval::step adds each frame's dt to the elapsed time, turns
 * it into a progress fraction clamped to 0..1 and passes it to update. Each subclass records its
 * starting state in startWithTarget and interpolates from it in update, so startWithTarget must
 * run before the first step or update. Composites retain their inner actions, release them in
 * their destructors, and forward start, update and stop calls to them. Factories create the
 * object, run its init and hand both to autoreleased, while copies rebuild the object through the
 * same init with copies of any inner actions.
 */
#include "CCActionInterval.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "CCActionInstant.h"
#include "CCAutoreleased.h"
#include "CCLog.h"
#include "CCNode.h"
#include "CCPointExtension.h"
#include "CCProtocols.h"
#include "CCZoneCopy.h"

NS_CC_BEGIN

namespace {

// A zero-length placeholder: keeps one-action sequences real sequences.
class CCExtraAction : public CCFiniteTimeAction {
public:
    // Returns a fresh autoreleased placeholder. The folding helpers below pair it with a lone
    // action so the result is still built from two actions.
    static CCExtraAction* create() {
        CCExtraAction* a = new CCExtraAction();
        a->autorelease();
        return a;
    }
    // The zone is ignored. The copy comes back with the new object's reference, not autoreleased,
    // in line with the other copyWithZone methods.
    CCObject* copyWithZone(CCZone* zone) override {
        CC_UNUSED_PARAM(zone);
        return new CCExtraAction();
    }
    // Doing nothing backwards is still doing nothing, so the reverse is just another placeholder.
    CCFiniteTimeAction* reverse() override { return create(); }
    // Both update and step are empty, so the placeholder never touches its target whatever time it
    // is given.
    void update(float time) override { CC_UNUSED_PARAM(time); }
    void step(float dt) override { CC_UNUSED_PARAM(dt); }
};

// dynamic_cast yields null for a null node or for a node without the colour protocol. The opacity
// and tint actions then skip their work instead of failing.
CCRGBAProtocol* rgbaOf(CCNode* node) { return dynamic_cast<CCRGBAProtocol*>(node); }

// Clamps before the cast so out-of-range values saturate instead of wrapping. For example, 300
// becomes 255, -20 becomes 0, and 127.9 truncates to 127.
GLubyte clampByte(float v) { return static_cast<GLubyte>(std::min(255.f, std::max(0.f, v))); }

// Folds a list of actions into nested pairs of T (a sequence or a spawn).
// One action is paired with a no-op, so the result is always a real T.
template <typename T, typename Next>
T* foldPairs(CCFiniteTimeAction* first, Next next) {
    // Left fold. Actions a, b, c become T(T(a, b), c), so the earliest pair sits deepest. The
    // next() callback ends the list by returning null.
    CCFiniteTimeAction* prev = first;
    bool single = true;
    while (CCFiniteTimeAction* now = next()) {
        prev = T::createWithTwoActions(prev, now);
        single = false;
    }
    // No second action was supplied, so the lone action is paired with the placeholder to keep a
    // two-part T.
    if (single) return T::createWithTwoActions(prev, CCExtraAction::create());
    // The cast holds because the loop ran at least once, so prev was produced by
    // T::createWithTwoActions.
    return static_cast<T*>(prev);
}

template <typename T>
T* foldArray(CCArray* actions, const char* what) {
    // A null or empty array logs and returns null instead of building anything.
    if (!actions || actions->count() == 0) {
        CCLOG("%s::create: empty action list", what);
        return nullptr;
    }
    // Starts at 1 because element 0 is passed as the first action. The lambda then walks the rest
    // and returns null past the end, which stops the fold. Elements are cast without a type check,
    // so the array must hold only finite-time actions.
    unsigned int i = 1;
    return foldPairs<T>(static_cast<CCFiniteTimeAction*>(actions->objectAtIndex(0)), [&]() {
        return i < actions->count() ? static_cast<CCFiniteTimeAction*>(actions->objectAtIndex(i++)) : nullptr;
    });
}

}  // namespace

// --- CCActionInterval ------------------------------------------------------------------

CCActionInterval* CCActionInterval::create(float d) {
    // Same factory shape as the rest of the file: construct, initialise, then pass the init result
    // to autoreleased together with the object.
    CCActionInterval* a = new CCActionInterval();
    return autoreleased(a, a->initWithDuration(d));
}

// Accepts any duration without checking it. A zero or negative duration is handled later in step,
// which jumps straight to the end. Resetting the first-tick flag makes the next step start
// counting from zero.
bool CCActionInterval::initWithDuration(float d) {
    m_fDuration = d;
    m_elapsed = 0.f;
    m_bFirstTick = true;
    return true;
}

// Only the duration is carried over. Elapsed time and the first-tick flag are reset by
// initWithDuration, so the copy starts as if new.
CCObject* CCActionInterval::copyWithZone(CCZone* zone) {
    CCZone local;
    CCActionInterval* copy = ccZoneCopyObject<CCActionInterval>(zone, local);
    CCFiniteTimeAction::copyWithZone(zone);
    copy->initWithDuration(m_fDuration);
    return copy;
}

// Completion is judged by elapsed time alone. With a zero duration this holds as soon as elapsed
// is zero or more.
bool CCActionInterval::isDone() { return m_elapsed >= m_fDuration; }

// On the first tick elapsed is zeroed again before dt is added, so time accumulated before the
// first frame never counts.
void CCActionInterval::step(float dt) {
    if (m_bFirstTick) {
        m_bFirstTick = false;
        m_elapsed = 0.f;
    }
    m_elapsed += dt;
    // A zero duration has nothing to interpolate: go to the end.
    if (m_fDuration <= 0.f) {
        update(1.f);
        return;
    }
    // Progress is elapsed over duration, clamped. For example, with duration 2 and steps of 0.5 it
    // passes 0.25, 0.5, 0.75 and 1. An overshoot to 2.3 still gives 1.
    update(std::max(0.f, std::min(1.f, m_elapsed / m_fDuration)));
}

// Resetting here lets the same action object be started again on another run.
void CCActionInterval::startWithTarget(CCNode* target) {
    CCFiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.f;
    m_bFirstTick = true;
}

// The base interval cannot be reversed, so it logs and returns null. Composite reverse methods
// check for this null and return null themselves.
CCActionInterval* CCActionInterval::reverse() {
    CCLOG("CCActionInterval: this action cannot be reversed");
    return nullptr;
}

// --- CCSequence ----------------------------------------------------------------------------

CCSequence::~CCSequence() {
    // Releases the two halves retained by initWithTwoActions.
    CC_SAFE_RELEASE(m_pActions[0]);
    CC_SAFE_RELEASE(m_pActions[1]);
}

CCSequence* CCSequence::createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    CCSequence* s = new CCSequence();
    return autoreleased(s, s->initWithTwoActions(one, two));
}

// The variadic list must end with a null pointer. That is what makes foldPairs stop reading
// arguments.
CCSequence* CCSequence::create(CCFiniteTimeAction* action1, ...) {
    va_list args;
    va_start(args, action1);
    CCSequence* s = createWithVariableList(action1, args);
    va_end(args);
    return s;
}

// A null first action yields null, so a list that is empty apart from its terminator builds
// nothing.
CCSequence* CCSequence::createWithVariableList(CCFiniteTimeAction* action1, va_list args) {
    if (!action1) return nullptr;
    return foldPairs<CCSequence>(action1, [&]() { return va_arg(args, CCFiniteTimeAction*); });
}

CCSequence* CCSequence::create(CCArray* actions) { return foldArray<CCSequence>(actions, "CCSequence"); }

// The total duration is the sum of both parts, e.g. 1 s followed by 2 s gives 3 s. The new actions
// are retained before the old ones are released, so re-initialising with the same objects does not
// free them.
bool CCSequence::initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    CCAssert(one && two, "CCSequence: null action");
    if (!one || !two) return false;
    CCActionInterval::initWithDuration(one->getDuration() + two->getDuration());
    one->retain();
    two->retain();
    CC_SAFE_RELEASE(m_pActions[0]);
    CC_SAFE_RELEASE(m_pActions[1]);
    m_pActions[0] = one;
    m_pActions[1] = two;
    return true;
}

// The halves are deep-copied. Their extra reference from copy() is dropped after
// initWithTwoActions has taken its own retain.
CCObject* CCSequence::copyWithZone(CCZone* zone) {
    CCZone local;
    CCSequence* copy = ccZoneCopyObject<CCSequence>(zone, local);
    CCActionInterval::copyWithZone(zone);
    CCFiniteTimeAction* a = static_cast<CCFiniteTimeAction*>(m_pActions[0]->copy());
    CCFiniteTimeAction* b = static_cast<CCFiniteTimeAction*>(m_pActions[1]->copy());
    copy->initWithTwoActions(a, b);
    a->release();
    b->release();
    return copy;
}

// m_split is the point in overall progress where the first part ends. For example, parts of 1 s
// and 3 s give 1/4 = 0.25.
void CCSequence::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // Zero total duration: the first action is all done at once.
    m_split = m_fDuration > 0.f ? m_pActions[0]->getDuration() / m_fDuration : 0.f;
    // -1 marks that neither part has been started yet during this run.
    m_last = -1;
}

// Stops only the part that last received an update. A part that was never started is left alone.
void CCSequence::stop() {
    if (m_last != -1) m_pActions[m_last]->stop();
    CCActionInterval::stop();
}

// Maps overall progress t onto the local progress of one part. With m_split 0.25, t = 0.1 drives
// part 0 at 0.4, and t = 0.625 drives part 1 at (0.625 - 0.25) / 0.75 = 0.5.
void CCSequence::update(float t) {
    int found;
    float newT;
    if (t < m_split) {
        found = 0;
        // A zero split means the first part has no length. The division is avoided and the part is
        // sent straight to its end.
        newT = m_split != 0.f ? t / m_split : 1.f;
    } else {
        found = 1;
        // A split of 1 means the second part has no length, so it jumps to 1 instead of dividing
        // by zero.
        newT = m_split == 1.f ? 1.f : (t - m_split) / (1.f - m_split);
    }
    // Before the second part runs, the first is driven to 1 and stopped, even when a large frame
    // jumped past it. This way its end state is never lost.
    if (found == 1) {
        if (m_last == -1) {
            // The first action was skipped over: run it to its end.
            m_pActions[0]->startWithTarget(m_pTarget);
            m_pActions[0]->update(1.f);
            m_pActions[0]->stop();
        } else if (m_last == 0) {
            m_pActions[0]->update(1.f);
            m_pActions[0]->stop();
        }
    } else if (m_last == 1) {
        // Running backwards (inside a CCReverseTime).
        m_pActions[1]->update(0.f);
        m_pActions[1]->stop();
    }
    // Once the current part reports done, further updates to it are skipped.
    if (found == m_last && m_pActions[found]->isDone()) return;
    // A part is started only when control moves to it, so its start state is read at that moment,
    // after the previous part has finished.
    if (found != m_last) m_pActions[found]->startWithTarget(m_pTarget);
    m_pActions[found]->update(newT);
    m_last = found;
}

// Each part is reversed and the order is swapped, so the reversed second part plays first. If
// either part cannot be reversed the result is null.
CCActionInterval* CCSequence::reverse() {
    CCFiniteTimeAction* b = m_pActions[1]->reverse();
    CCFiniteTimeAction* a = m_pActions[0]->reverse();
    if (!a || !b) return nullptr;
    return createWithTwoActions(b, a);
}

// --- CCRepeat -------------------------------------------------------------------------------

CCRepeat::~CCRepeat() { CC_SAFE_RELEASE(m_pInnerAction); }

CCRepeat* CCRepeat::create(CCFiniteTimeAction* action, unsigned int times) {
    CCRepeat* r = new CCRepeat();
    return autoreleased(r, r->initWithAction(action, times));
}

// The duration is the inner duration times the count, e.g. 0.5 s repeated 4 times gives 2 s. A
// count of 0 gives a zero duration.
bool CCRepeat::initWithAction(CCFiniteTimeAction* action, unsigned int times) {
    CCAssert(action, "CCRepeat: null action");
    if (!action) return false;
    CCActionInterval::initWithDuration(action->getDuration() * times);
    m_uTimes = times;
    action->retain();
    CC_SAFE_RELEASE(m_pInnerAction);
    m_pInnerAction = action;
    m_bActionInstant = dynamic_cast<CCActionInstant*>(action) != nullptr;
    // m_uTotal counts completed rounds and is what isDone compares against m_uTimes.
    m_uTotal = 0;
    return true;
}

CCObject* CCRepeat::copyWithZone(CCZone* zone) {
    CCZone local;
    CCRepeat* copy = ccZoneCopyObject<CCRepeat>(zone, local);
    CCActionInterval::copyWithZone(zone);
    CCFiniteTimeAction* inner = static_cast<CCFiniteTimeAction*>(m_pInnerAction->copy());
    copy->initWithAction(inner, m_uTimes);
    inner->release();
    return copy;
}

// m_fNextDt is the overall progress at which the first round ends, e.g. 0.5 / 2 = 0.25. The inner
// action is started here, so round one reads its start state now.
void CCRepeat::startWithTarget(CCNode* target) {
    m_uTotal = 0;
    m_fNextDt = m_fDuration > 0.f ? m_pInnerAction->getDuration() / m_fDuration : 1.f;
    CCActionInterval::startWithTarget(target);
    m_pInnerAction->startWithTarget(target);
}

void CCRepeat::stop() {
    m_pInnerAction->stop();
    CCActionInterval::stop();
}

// Without a duration, progress cannot be split into rounds, so all remaining rounds are played out
// in one call. Later rounds are restarted so each reads fresh start state. A count of 0 does
// nothing.
void CCRepeat::update(float dt) {
    // No duration (instant inner action, or an empty one): every round runs
    // at once, so the repeat ends instead of firing every frame.
    if (m_fDuration <= 0.f) {
        while (m_uTotal < m_uTimes) {
            if (m_uTotal > 0) m_pInnerAction->startWithTarget(m_pTarget);
            m_pInnerAction->update(1.f);
            m_pInnerAction->stop();
            ++m_uTotal;
        }
        return;
    }
    // slice is the share of overall progress taken by one round, e.g. 0.25 for four rounds.
    const float slice = m_pInnerAction->getDuration() / m_fDuration;
    if (dt < m_fNextDt) {
        // Still in the first round. For example, dt = 0.1 with four rounds drives the inner action
        // at fmod(0.4, 1) = 0.4.
        m_pInnerAction->update(std::fmod(dt * m_uTimes, 1.f));
        return;
    }
    // Closes every round that dt has passed and restarts the inner action for the next one. For
    // example, with slice 0.25 and dt = 0.6, rounds end at 0.25 and 0.5 and m_fNextDt becomes
    // 0.75.
    while (dt > m_fNextDt && m_uTotal < m_uTimes) {
        m_pInnerAction->update(1.f);
        ++m_uTotal;
        m_pInnerAction->stop();
        m_pInnerAction->startWithTarget(m_pTarget);
        m_fNextDt += slice;
    }
    // The last round ends exactly on the end value.
    if (dt >= 1.f && m_uTotal < m_uTimes) ++m_uTotal;
    if (m_uTotal == m_uTimes) {
        m_pInnerAction->update(1.f);
        m_pInnerAction->stop();
    } else {
        // Progress inside the current round. Continuing the example, (0.6 - 0.5) / 0.25 = 0.4.
        m_pInnerAction->update((dt - (m_fNextDt - slice)) / slice);
    }
}

// Done is judged by rounds completed, not by elapsed time, so a count of 0 is done from the start.
bool CCRepeat::isDone() { return m_uTotal == m_uTimes; }

// Reverses one round and repeats that the same number of times.
CCActionInterval* CCRepeat::reverse() {
    CCFiniteTimeAction* inner = m_pInnerAction->reverse();
    return inner ? CCRepeat::create(inner, m_uTimes) : nullptr;
}

// --- CCRepeatForever -----------------------------------------------------------------------

CCRepeatForever::~CCRepeatForever() { CC_SAFE_RELEASE(m_pInnerAction); }

CCRepeatForever* CCRepeatForever::create(CCActionInterval* action) {
    CCRepeatForever* r = new CCRepeatForever();
    return autoreleased(r, r->initWithAction(action));
}

// Only the inner action is stored. Looping is handled in step, which bypasses the base progress
// calculation.
bool CCRepeatForever::initWithAction(CCActionInterval* action) {
    CCAssert(action, "CCRepeatForever: null action");
    if (!action) return false;
    action->retain();
    CC_SAFE_RELEASE(m_pInnerAction);
    m_pInnerAction = action;
    return true;
}

CCObject* CCRepeatForever::copyWithZone(CCZone* zone) {
    CCZone local;
    CCRepeatForever* copy = ccZoneCopyObject<CCRepeatForever>(zone, local);
    CCActionInterval::copyWithZone(zone);
    CCActionInterval* inner = static_cast<CCActionInterval*>(m_pInnerAction->copy());
    copy->initWithAction(inner);
    inner->release();
    return copy;
}

// Starts the inner action along with this one, so its first step reads the target's current state.
void CCRepeatForever::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_pInnerAction->startWithTarget(target);
}

// Drives the inner action's own step, so its elapsed time and overshoot can be read directly. For
// example, with a 1 s inner action and elapsed 1.1, diff is 0.1.
void CCRepeatForever::step(float dt) {
    m_pInnerAction->step(dt);
    if (!m_pInnerAction->isDone()) return;
    // Carry the overshoot into the next round so the motion does not jerk.
    // A zero-length inner action carries nothing (no endless catch-up).
    float diff = m_pInnerAction->getElapsed() - m_pInnerAction->getDuration();
    if (m_pInnerAction->getDuration() <= 0.f) diff = 0.f;
    // Restarting resets the inner action's elapsed time. step(0) then applies the round's start
    // value, and step(diff) moves forward by the carried overshoot.
    m_pInnerAction->startWithTarget(m_pTarget);
    m_pInnerAction->step(0.f);
    m_pInnerAction->step(diff);
}

// Reverses the inner action once and loops that instead.
CCActionInterval* CCRepeatForever::reverse() {
    CCActionInterval* inner = m_pInnerAction->reverse();
    return inner ? CCRepeatForever::create(inner) : nullptr;
}

// --- CCSpawn -----------------------------------------------------------------------------------

CCSpawn::~CCSpawn() {
    // Releases the possibly padded children stored by initWithTwoActions.
    CC_SAFE_RELEASE(m_pOne);
    CC_SAFE_RELEASE(m_pTwo);
}

CCSpawn* CCSpawn::createWithTwoActions(CCFiniteTimeAction* action1, CCFiniteTimeAction* action2) {
    CCSpawn* s = new CCSpawn();
    return autoreleased(s, s->initWithTwoActions(action1, action2));
}

CCSpawn* CCSpawn::create(CCFiniteTimeAction* action1, ...) {
    va_list args;
    va_start(args, action1);
    CCSpawn* s = createWithVariableList(action1, args);
    va_end(args);
    return s;
}

// As with sequences, the variadic list must end with null, and a null first action gives null.
CCSpawn* CCSpawn::createWithVariableList(CCFiniteTimeAction* action1, va_list args) {
    if (!action1) return nullptr;
    return foldPairs<CCSpawn>(action1, [&]() { return va_arg(args, CCFiniteTimeAction*); });
}

CCSpawn* CCSpawn::create(CCArray* actions) { return foldArray<CCSpawn>(actions, "CCSpawn"); }

// The spawn lasts as long as the longer action. For example, 2 s and 3 s give 3 s, and the 2 s
// action is wrapped in a sequence followed by a 1 s delay.
bool CCSpawn::initWithTwoActions(CCFiniteTimeAction* action1, CCFiniteTimeAction* action2) {
    CCAssert(action1 && action2, "CCSpawn: null action");
    if (!action1 || !action2) return false;
    const float d1 = action1->getDuration();
    const float d2 = action2->getDuration();
    CCActionInterval::initWithDuration(std::max(d1, d2));
    CCFiniteTimeAction* one = action1;
    CCFiniteTimeAction* two = action2;
    // The shorter one is padded so both share the spawn's time line.
    if (d1 > d2) {
        two = CCSequence::createWithTwoActions(action2, CCDelayTime::create(d1 - d2));
    } else if (d1 < d2) {
        one = CCSequence::createWithTwoActions(action1, CCDelayTime::create(d2 - d1));
    }
    // The stored children may be new padding sequences. Those sequences retain the original
    // actions themselves.
    one->retain();
    two->retain();
    CC_SAFE_RELEASE(m_pOne);
    CC_SAFE_RELEASE(m_pTwo);
    m_pOne = one;
    m_pTwo = two;
    return true;
}

// The children copied here are already padded to equal length, so initWithTwoActions adds no
// further delay.
CCObject* CCSpawn::copyWithZone(CCZone* zone) {
    CCZone local;
    CCSpawn* copy = ccZoneCopyObject<CCSpawn>(zone, local);
    CCActionInterval::copyWithZone(zone);
    CCFiniteTimeAction* a = static_cast<CCFiniteTimeAction*>(m_pOne->copy());
    CCFiniteTimeAction* b = static_cast<CCFiniteTimeAction*>(m_pTwo->copy());
    copy->initWithTwoActions(a, b);
    a->release();
    b->release();
    return copy;
}

void CCSpawn::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_pOne->startWithTarget(target);
    m_pTwo->startWithTarget(target);
}

void CCSpawn::stop() {
    m_pOne->stop();
    m_pTwo->stop();
    CCActionInterval::stop();
}

// Both children receive the same progress. Padding makes that progress mean the same instant for
// each.
void CCSpawn::update(float t) {
    m_pOne->update(t);
    m_pTwo->update(t);
}

// Reversing a padded child puts its delay first, so the shorter action ends together with the
// longer one.
CCActionInterval* CCSpawn::reverse() {
    CCFiniteTimeAction* a = m_pOne->reverse();
    CCFiniteTimeAction* b = m_pTwo->reverse();
    if (!a || !b) return nullptr;
    return createWithTwoActions(a, b);
}

// --- rotation ------------------------------------------------------------------------------

namespace {
// Start angle folded into one turn, and the shortest way to the target.
void shortestTurn(float current, float dst, float& start, float& diff) {
    // fmod keeps the sign of the angle, so 370 folds to 10 and -370 to -10.
    start = current > 0 ? std::fmod(current, 360.f) : std::fmod(current, -360.f);
    diff = dst - start;
    // The difference is wrapped into -180..180 so rotation takes the shorter way. For example,
    // start 350 and target 10 give -340, which wraps to 20.
    if (diff > 180.f) diff -= 360.f;
    if (diff < -180.f) diff += 360.f;
}
}  // namespace

// The single-angle form turns both axes to the same destination angle.
CCRotateTo* CCRotateTo::create(float duration, float deltaAngle) {
    CCRotateTo* a = new CCRotateTo();
    return autoreleased(a, a->initWithDuration(duration, deltaAngle));
}

CCRotateTo* CCRotateTo::create(float duration, float x, float y) {
    CCRotateTo* a = new CCRotateTo();
    return autoreleased(a, a->initWithDuration(duration, x, y));
}

bool CCRotateTo::initWithDuration(float duration, float deltaAngle) {
    return initWithDuration(duration, deltaAngle, deltaAngle);
}

bool CCRotateTo::initWithDuration(float duration, float x, float y) {
    CCActionInterval::initWithDuration(duration);
    m_fDstAngleX = x;
    m_fDstAngleY = y;
    return true;
}

CCObject* CCRotateTo::copyWithZone(CCZone* zone) {
    CCZone local;
    CCRotateTo* copy = ccZoneCopyObject<CCRotateTo>(zone, local);
    CCActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_fDuration, m_fDstAngleX, m_fDstAngleY);
    return copy;
}

void CCRotateTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // Start angles are stored folded. The first update therefore sets the folded value, e.g. 10
    // instead of 370, which is the same orientation.
    shortestTurn(target->getRotationX(), m_fDstAngleX, m_fStartAngleX, m_fDiffAngleX);
    shortestTurn(target->getRotationY(), m_fDstAngleY, m_fStartAngleY, m_fDiffAngleY);
}

void CCRotateTo::update(float time) {
    if (!m_pTarget) return;
    // Progress 0 gives the folded start and progress 1 gives start plus the wrapped difference.
    m_pTarget->setRotationX(m_fStartAngleX + m_fDiffAngleX * time);
    m_pTarget->setRotationY(m_fStartAngleY + m_fDiffAngleY * time);
}

CCRotateBy* CCRotateBy::create(float duration, float deltaAngle) {
    CCRotateBy* a = new CCRotateBy();
    return autoreleased(a, a->initWithDuration(duration, deltaAngle));
}

CCRotateBy* CCRotateBy::create(float duration, float x, float y) {
    CCRotateBy* a = new CCRotateBy();
    return autoreleased(a, a->initWithDuration(duration, x, y));
}

bool CCRotateBy::initWithDuration(float duration, float deltaAngle) {
    return initWithDuration(duration, deltaAngle, deltaAngle);
}

bool CCRotateBy::initWithDuration(float duration, float x, float y) {
    CCActionInterval::initWithDuration(duration);
    m_fAngleX = x;
    m_fAngleY = y;
    return true;
}

CCObject* CCRotateBy::copyWithZone(CCZone* zone) {
    CCZone local;
    CCRotateBy* copy = ccZoneCopyObject<CCRotateBy>(zone, local);
    CCActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_fDuration, m_fAngleX, m_fAngleY);
    return copy;
}

// Unlike CCRotateTo, the start angle is not folded, so the turn is exactly the given amount from
// the current angle.
void CCRotateBy::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_fStartAngleX = target->getRotationX();
    m_fStartAngleY = target->getRotationY();
}

void CCRotateBy::update(float time) {
    if (!m_pTarget) return;
    m_pTarget->setRotationX(m_fStartAngleX + m_fAngleX * time);
    m_pTarget->setRotationY(m_fStartAngleY + m_fAngleY * time);
}

// Negates both angles over the same duration.
CCActionInterval* CCRotateBy::reverse() { return CCRotateBy::create(m_fDuration, -m_fAngleX, -m_fAngleY); }

// --- movement ------------------------------------------------------------------------------

CCMoveBy* CCMoveBy::create(float duration, const CCPoint& delta) {
    CCMoveBy* a = new CCMoveBy();
    return autoreleased(a, a->initWithDuration(duration, delta));
}

bool CCMoveBy::initWithDuration(float duration, const CCPoint& delta) {
    CCActionInterval::initWithDuration(duration);
    m_positionDelta = delta;
    return true;
}

CCObject* CCMoveBy::copyWithZone(CCZone* zone) {
    CCZone local;
    CCMoveBy* copy = ccZoneCopyObject<CCMoveBy>(zone, local);
    CCActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_fDuration, m_positionDelta);
    return copy;
}

void CCMoveBy::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // The start position is read when the action starts, so the move is relative to wherever the
    // node is at that moment.
    m_previousPosition = m_startPosition = target->getPosition();
}

// The same distance in the opposite direction.
CCActionInterval* CCMoveBy::reverse() { return CCMoveBy::create(m_fDuration, -m_positionDelta); }

void CCMoveBy::update(float t) {
    // Linear. For example, a delta of (100, 0) at t = 0.25 puts the node 25 units right of its
    // start.
    if (m_pTarget) m_pTarget->setPosition(m_startPosition + m_positionDelta * t);
}

CCMoveTo* CCMoveTo::create(float duration, const CCPoint& position) {
    CCMoveTo* a = new CCMoveTo();
    return autoreleased(a, a->initWithDuration(duration, position));
}

bool CCMoveTo::initWithDuration(float duration, const CCPoint& position) {
    CCActionInterval::initWithDuration(duration);
    m_endPosition = position;
    return true;
}

CCObject* CCMoveTo::copyWithZone(CCZone* zone) {
    CCZone local;
    CCMoveTo* copy = ccZoneCopyObject<CCMoveTo>(zone, local);
    CCActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_fDuration, m_endPosition);
    return copy;
}

// Runs the move-by start to record the position, then turns the fixed end point into a delta. The
// inherited update then interpolates toward it.
void CCMoveTo::startWithTarget(CCNode* target) {
    CCMoveBy::startWithTarget(target);
    m_positionDelta = m_endPosition - target->getPosition();
}

void CCMoveTo::update(float t) {
    // start + (end - start) can miss end by a rounding step.
    if (t >= 1.f && m_pTarget) {
        m_pTarget->setPosition(m_endPosition);
        return;
    }
    CCMoveBy::update(t);
}

// --- skew ----------------------------------------------------------------------------------

CCSkewTo* CCSkewTo::create(float t, float sx, float sy) {
    CCSkewTo* a = new CCSkewTo();
    return autoreleased(a, a->initWithDuration(t, sx, sy));
}

bool CCSkewTo::initWithDuration(float t, float sx, float sy) {
    CCActionInterval::initWithDuration(t);
    m_fEndSkewX = sx;
    m_fEndSkewY = sy;
    return true;
}

CCObject* CCSkewTo::copyWithZone(CCZone* zone) {
    CCZone local;
    CCSkewTo* copy = ccZoneCopyObject<CCSkewTo>(zone, local);
    CCActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_fDuration, m_fEndSkewX, m_fEndSkewY);
    return copy;
}

namespace {
void skewFrom(float current, float end, float& start, float& delta) {
    // Folds the current skew into -180..180 by its sign. The difference is then wrapped as for
    // rotation, e.g. current 200 folds to 20 and an end of -30 gives -50.
    start = current > 0 ? std::fmod(current, 180.f) : std::fmod(current, -180.f);
    delta = end - start;
    if (delta > 180.f) delta -= 360.f;
    if (delta < -180.f) delta += 360.f;
}
}  // namespace

void CCSkewTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // Skew does the same for both axes independently.
    skewFrom(target->getSkewX(), m_fEndSkewX, m_fStartSkewX, m_fDeltaX);
    skewFrom(target->getSkewY(), m_fEndSkewY, m_fStartSkewY, m_fDeltaY);
}

void CCSkewTo::update(float t) {
    if (!m_pTarget) return;
    m_pTarget->setSkewX(m_fStartSkewX + m_fDeltaX * t);
    m_pTarget->setSkewY(m_fStartSkewY + m_fDeltaY * t);
}

CCSkewBy* CCSkewBy::create(float t, float sx, float sy) {
    CCSkewBy* a = new CCSkewBy();
    return autoreleased(a, a->initWithDuration(t, sx, sy));
}

// The skew-to init stores the amounts as end values for now. startWithTarget replaces them with
// start plus amount.
bool CCSkewBy::initWithDuration(float t, float sx, float sy) {
    CCSkewTo::initWithDuration(t, sx, sy);
    m_fSkewX = sx;
    m_fSkewY = sy;
    return true;
}

CCObject* CCSkewBy::copyWithZone(CCZone* zone) {
    CCZone local;
    CCSkewBy* copy = ccZoneCopyObject<CCSkewBy>(zone, local);
    CCActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_fDuration, m_fSkewX, m_fSkewY);
    return copy;
}

// Skips the skew-to start so the current skew is not folded. The inherited update then adds
// exactly the given amount.
void CCSkewBy::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_fStartSkewX = target->getSkewX();
    m_fStartSkewY = target->getSkewY();
    m_fDeltaX = m_fSkewX;
    m_fDeltaY = m_fSkewY;
    m_fEndSkewX = m_fStartSkewX + m_fDeltaX;
    m_fEndSkewY = m_fStartSkewY + m_fDeltaY;
}

// Negates both amounts over the same duration.
CCActionInterval* CCSkewBy::reverse() { return create(m_fDuration, -m_fSkewX, -m_fSkewY); }

// --- jumps -----------------------------------------------------------------------------------

CCJumpBy* CCJumpBy::create(float duration, const CCPoint& position, float height, unsigned int jumps) {
    CCJumpBy* a = new CCJumpBy();
    return autoreleased(a, a->initWithDuration(duration, position, height, jumps));
}

bool CCJumpBy::initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps) {
    CCActionInterval::initWithDuration(duration);
    m_delta = position;
    m_height = height;
    m_nJumps = jumps;
    return true;
}

CCObject* CCJumpBy::copyWithZone(CCZone* zone) {
    CCZone local;
    CCJumpBy* copy = ccZoneCopyObject<CCJumpBy>(zone, local);
    CCActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_fDuration, m_delta, m_height, m_nJumps);
    return copy;
}

void CCJumpBy::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_previousPos = m_startPosition = target->getPosition();
}

// frac is the position within the current jump, and 4 * height * frac * (1 - frac) is an arc that
// peaks at height when frac is 0.5. With 2 jumps, t = 0.25 is at the peak and t = 0.5 is back on
// the line.
void CCJumpBy::update(float t) {
    if (!m_pTarget) return;
    // At t = 1, t * jumps is a whole number, so frac is 0 and the node lands on the straight path.
    // With 0 jumps there is no arc at all.
    const float frac = std::fmod(t * m_nJumps, 1.f);
    const float y = m_height * 4.f * frac * (1.f - frac) + m_delta.y * t;
    m_pTarget->setPosition(m_startPosition + CCPoint(m_delta.x * t, y));
}

// The opposite displacement with the same height and jump count.
CCActionInterval* CCJumpBy::reverse() { return CCJumpBy::create(m_fDuration, -m_delta, m_height, m_nJumps); }

CCJumpTo* CCJumpTo::create(float duration, const CCPoint& position, float height, int jumps) {
    CCJumpTo* a = new CCJumpTo();
    // A negative jump count is clamped to 0 before the unsigned conversion. The end point is set
    // after init because init stores the position only as a delta.
    const bool ok = a->initWithDuration(duration, position, height, jumps < 0 ? 0u : (unsigned int)jumps);
    a->m_endPosition = position;
    return autoreleased(a, ok);
}

CCObject* CCJumpTo::copyWithZone(CCZone* zone) {
    CCZone local;
    CCJumpTo* copy = ccZoneCopyObject<CCJumpTo>(zone, local);
    CCActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_fDuration, m_endPosition, m_height, m_nJumps);
    // The delta passed to init is overwritten in startWithTarget, so only m_endPosition matters
    // for the copy.
    copy->m_endPosition = m_endPosition;
    return copy;
}

void CCJumpTo::startWithTarget(CCNode* target) {
    CCJumpBy::startWithTarget(target);
    // The delta is taken from the position read at start.
    m_delta = m_endPosition - m_startPosition;
}

void CCJumpTo::update(float t) {
    // Progress 1 snaps to the stored end point instead of the computed one.
    if (t >= 1.f && m_pTarget) {
        m_pTarget->setPosition(m_endPosition);
        return;
    }
    CCJumpBy::update(t);
}

// --- bezier ------------------------------------------------------------------------------------

namespace {
// Cubic Bernstein form. It gives a at t = 0 and d at t = 1, with b and c pulling the curve between
// them.
float bezierAt(float a, float b, float c, float d, float t) {
    const float u = 1.f - t;
    return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}
}  // namespace

CCBezierBy* CCBezierBy::create(float t, const ccBezierConfig& c) {
    CCBezierBy* a = new CCBezierBy();
    return autoreleased(a, a->initWithDuration(t, c));
}

bool CCBezierBy::initWithDuration(float t, const ccBezierConfig& c) {
    CCActionInterval::initWithDuration(t);
    m_sConfig = c;
    return true;
}

CCObject* CCBezierBy::copyWithZone(CCZone* zone) {
    CCZone local;
    CCBezierBy* copy = ccZoneCopyObject<CCBezierBy>(zone, local);
    CCActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_fDuration, m_sConfig);
    return copy;
}

void CCBezierBy::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_previousPosition = m_startPosition = target->getPosition();
}

void CCBezierBy::update(float t) {
    if (!m_pTarget) return;
    // The curve starts at 0 because all control points are offsets from the start position.
    const float x = bezierAt(0, m_sConfig.controlPoint_1.x, m_sConfig.controlPoint_2.x, m_sConfig.endPosition.x, t);
    const float y = bezierAt(0, m_sConfig.controlPoint_1.y, m_sConfig.controlPoint_2.y, m_sConfig.endPosition.y, t);
    m_pTarget->setPosition(m_startPosition + CCPoint(x, y));
}

// Traverses the same curve backwards from its end. For example, end (100, 0) with controls (0, 50)
// and (100, 50) becomes end (-100, 0) with controls (0, 50) and (-100, 50), which are the old
// control points seen from the old end.
CCActionInterval* CCBezierBy::reverse() {
    ccBezierConfig r;
    r.endPosition = -m_sConfig.endPosition;
    r.controlPoint_1 = m_sConfig.controlPoint_2 - m_sConfig.endPosition;
    r.controlPoint_2 = m_sConfig.controlPoint_1 - m_sConfig.endPosition;
    return CCBezierBy::create(m_fDuration, r);
}

CCBezierTo* CCBezierTo::create(float t, const ccBezierConfig& c) {
    CCBezierTo* a = new CCBezierTo();
    return autoreleased(a, a->initWithDuration(t, c));
}

bool CCBezierTo::initWithDuration(float t, const ccBezierConfig& c) {
    CCActionInterval::initWithDuration(t);
    m_sToConfig = c;
    return true;
}

CCObject* CCBezierTo::copyWithZone(CCZone* zone) {
    CCZone local;
    CCBezierTo* copy = ccZoneCopyObject<CCBezierTo>(zone, local);
    CCActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_fDuration, m_sToConfig);
    return copy;
}

void CCBezierTo::startWithTarget(CCNode* target) {
    CCBezierBy::startWithTarget(target);
    // Converts the absolute target curve into offsets from the node's start, so the inherited
    // update can draw it.
    m_sConfig.controlPoint_1 = m_sToConfig.controlPoint_1 - m_startPosition;
    m_sConfig.controlPoint_2 = m_sToConfig.controlPoint_2 - m_startPosition;
    m_sConfig.endPosition = m_sToConfig.endPosition - m_startPosition;
}

void CCBezierTo::update(float t) {
    if (t >= 1.f && m_pTarget) {
        // Progress 1 places the node exactly on the absolute end point.
        m_pTarget->setPosition(m_sToConfig.endPosition);
        return;
    }
    CCBezierBy::update(t);
}

// --- scale -------------------------------------------------------------------------------------

CCScaleTo* CCScaleTo::create(float duration, float s) {
    CCScaleTo* a = new CCScaleTo();
    return autoreleased(a, a->initWithDuration(duration, s));
}

CCScaleTo* CCScaleTo::create(float duration, float sx, float sy) {
    CCScaleTo* a = new CCScaleTo();
    return autoreleased(a, a->initWithDuration(duration, sx, sy));
}

bool CCScaleTo::initWithDuration(float duration, float s) { return initWithDuration(duration, s, s); }

bool CCScaleTo::initWithDuration(float duration, float sx, float sy) {
    CCActionInterval::initWithDuration(duration);
    m_fEndScaleX = sx;
    m_fEndScaleY = sy;
    return true;
}

CCObject* CCScaleTo::copyWithZone(CCZone* zone) {
    CCZone local;
    CCScaleTo* copy = ccZoneCopyObject<CCScaleTo>(zone, local);
    CCActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_fDuration, m_fEndScaleX, m_fEndScaleY);
    return copy;
}

void CCScaleTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_fStartScaleX = target->getScaleX();
    m_fStartScaleY = target->getScaleY();
    // Deltas are end minus start, so the update is linear in scale and reaches the end at t = 1.
    m_fDeltaX = m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fEndScaleY - m_fStartScaleY;
}

void CCScaleTo::update(float t) {
    if (!m_pTarget) return;
    if (t >= 1.f) {
        // At the end, the exact target scale is set instead of start plus delta.
        m_pTarget->setScale(m_fEndScaleX, m_fEndScaleY);
        return;
    }
    m_pTarget->setScale(m_fStartScaleX + m_fDeltaX * t, m_fStartScaleY + m_fDeltaY * t);
}

CCScaleBy* CCScaleBy::create(float duration, float s) {
    CCScaleBy* a = new CCScaleBy();
    return autoreleased(a, a->initWithDuration(duration, s));
}

CCScaleBy* CCScaleBy::create(float duration, float sx, float sy) {
    CCScaleBy* a = new CCScaleBy();
    return autoreleased(a, a->initWithDuration(duration, sx, sy));
}

CCObject* CCScaleBy::copyWithZone(CCZone* zone) {
    CCZone local;
    CCScaleBy* copy = ccZoneCopyObject<CCScaleBy>(zone, local);
    CCScaleTo::copyWithZone(zone);
    return copy;
}

// The stored end values are factors here, inherited from the scale-to init. For example, start 2
// with factor 1.5 gives delta 1 and an end scale of 3.
void CCScaleBy::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_fStartScaleX = target->getScaleX();
    m_fStartScaleY = target->getScaleY();
    m_fDeltaX = m_fStartScaleX * m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fStartScaleY * m_fEndScaleY - m_fStartScaleY;
}

void CCScaleBy::update(float t) {
    if (!m_pTarget) return;
    if (t >= 1.f) {
        // The end is start times factor, set directly so rounding in the delta cannot leave it
        // off.
        m_pTarget->setScale(m_fStartScaleX * m_fEndScaleX, m_fStartScaleY * m_fEndScaleY);
        return;
    }
    m_pTarget->setScale(m_fStartScaleX + m_fDeltaX * t, m_fStartScaleY + m_fDeltaY * t);
}

CCActionInterval* CCScaleBy::reverse() {
    // A zero factor has no inverse; the reverse leaves the scale alone.
    const float rx = m_fEndScaleX != 0.f ? 1.f / m_fEndScaleX : 1.f;
    const float ry = m_fEndScaleY != 0.f ? 1.f / m_fEndScaleY : 1.f;
    return CCScaleBy::create(m_fDuration, rx, ry);
}

// --- blink -------------------------------------------------------------------------------------

CCBlink* CCBlink::create(float duration, unsigned int blinks) {
    CCBlink* a = new CCBlink();
    return autoreleased(a, a->initWithDuration(duration, blinks));
}

bool CCBlink::initWithDuration(float duration, unsigned int blinks) {
    CCActionInterval::initWithDuration(duration);
    m_nTimes = blinks;
    return true;
}

CCObject* CCBlink::copyWithZone(CCZone* zone) {
    CCZone local;
    CCBlink* copy = ccZoneCopyObject<CCBlink>(zone, local);
    CCActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_fDuration, m_nTimes);
    return copy;
}

void CCBlink::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // The visibility at start is kept so stop can restore it.
    m_bOriginalState = target->isVisible();
}

void CCBlink::stop() {
    // Restores the visibility found at start, so an interrupted blink does not leave the node
    // hidden.
    if (m_pTarget) m_pTarget->setVisible(m_bOriginalState);
    CCActionInterval::stop();
}

void CCBlink::update(float time) {
    // After elapsed time reaches the duration, updates stop changing visibility, and stop restores
    // the original state. A blink count of 0 would divide by zero, so it is skipped.
    if (!m_pTarget || isDone() || m_nTimes == 0) return;
    const float slice = 1.f / m_nTimes;
    const float m = std::fmod(time, slice);
    // Each blink hides the node in the first half of its slice and shows it in the second. With 3
    // blinks the slice is 1/3, so t = 0.1 is hidden and t = 0.25 is visible.
    m_pTarget->setVisible(m > slice / 2.f);
}

// A blink looks the same forwards and backwards, so the reverse is an equal blink.
CCActionInterval* CCBlink::reverse() { return CCBlink::create(m_fDuration, m_nTimes); }

// --- opacity and colour --------------------------------------------------------------------------

CCFadeIn* CCFadeIn::create(float d) {
    CCFadeIn* a = new CCFadeIn();
    return autoreleased(a, a->initWithDuration(d));
}

CCObject* CCFadeIn::copyWithZone(CCZone* zone) {
    CCZone local;
    CCFadeIn* copy = ccZoneCopyObject<CCFadeIn>(zone, local);
    CCActionInterval::copyWithZone(zone);
    return copy;
}

void CCFadeIn::update(float time) {
    // Goes from 0 to 255 whatever the starting opacity, and does nothing for nodes without the
    // colour protocol.
    if (CCRGBAProtocol* rgba = rgbaOf(m_pTarget)) rgba->setOpacity(clampByte(255.f * time));
}

CCActionInterval* CCFadeIn::reverse() { return CCFadeOut::create(m_fDuration); }

CCFadeOut* CCFadeOut::create(float d) {
    CCFadeOut* a = new CCFadeOut();
    return autoreleased(a, a->initWithDuration(d));
}

CCObject* CCFadeOut::copyWithZone(CCZone* zone) {
    CCZone local;
    CCFadeOut* copy = ccZoneCopyObject<CCFadeOut>(zone, local);
    CCActionInterval::copyWithZone(zone);
    return copy;
}

void CCFadeOut::update(float time) {
    // Goes from 255 down to 0, again ignoring the starting opacity.
    if (CCRGBAProtocol* rgba = rgbaOf(m_pTarget)) rgba->setOpacity(clampByte(255.f * (1.f - time)));
}

CCActionInterval* CCFadeOut::reverse() { return CCFadeIn::create(m_fDuration); }

CCFadeTo* CCFadeTo::create(float duration, GLubyte opacity) {
    CCFadeTo* a = new CCFadeTo();
    return autoreleased(a, a->initWithDuration(duration, opacity));
}

bool CCFadeTo::initWithDuration(float duration, GLubyte opacity) {
    CCActionInterval::initWithDuration(duration);
    m_toOpacity = opacity;
    return true;
}

CCObject* CCFadeTo::copyWithZone(CCZone* zone) {
    CCZone local;
    CCFadeTo* copy = ccZoneCopyObject<CCFadeTo>(zone, local);
    CCActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_fDuration, m_toOpacity);
    return copy;
}

void CCFadeTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // The start opacity is read only from nodes with the colour protocol. For other nodes update
    // also does nothing.
    if (CCRGBAProtocol* rgba = rgbaOf(target)) m_fromOpacity = rgba->getOpacity();
}

void CCFadeTo::update(float time) {
    if (CCRGBAProtocol* rgba = rgbaOf(m_pTarget)) {
        // The difference can be negative. For example, going from 200 to 50 at t = 0.5 gives 200 -
        // 150 * 0.5 = 125.
        rgba->setOpacity(clampByte(m_fromOpacity + (m_toOpacity - m_fromOpacity) * time));
    }
}

CCTintTo* CCTintTo::create(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    CCTintTo* a = new CCTintTo();
    return autoreleased(a, a->initWithDuration(duration, red, green, blue));
}

bool CCTintTo::initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    CCActionInterval::initWithDuration(duration);
    m_to = ccc3(red, green, blue);
    return true;
}

CCObject* CCTintTo::copyWithZone(CCZone* zone) {
    CCZone local;
    CCTintTo* copy = ccZoneCopyObject<CCTintTo>(zone, local);
    CCActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_fDuration, m_to.r, m_to.g, m_to.b);
    return copy;
}

void CCTintTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // Records the start colour, provided the target has the colour protocol.
    if (CCRGBAProtocol* rgba = rgbaOf(target)) m_from = rgba->getColor();
}

void CCTintTo::update(float time) {
    CCRGBAProtocol* rgba = rgbaOf(m_pTarget);
    if (!rgba) return;
    // Each channel is interpolated and clamped on its own. For example, red from 0 to 255 at t =
    // 0.5 gives 127 after truncation.
    rgba->setColor(ccc3(clampByte(m_from.r + (m_to.r - m_from.r) * time),
                        clampByte(m_from.g + (m_to.g - m_from.g) * time),
                        clampByte(m_from.b + (m_to.b - m_from.b) * time)));
}

CCTintBy* CCTintBy::create(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue) {
    CCTintBy* a = new CCTintBy();
    return autoreleased(a, a->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue));
}

// The deltas are signed shorts, so they may be negative or larger than one channel's range. The
// clamp in update handles both.
bool CCTintBy::initWithDuration(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue) {
    CCActionInterval::initWithDuration(duration);
    m_deltaR = deltaRed;
    m_deltaG = deltaGreen;
    m_deltaB = deltaBlue;
    return true;
}

CCObject* CCTintBy::copyWithZone(CCZone* zone) {
    CCZone local;
    CCTintBy* copy = ccZoneCopyObject<CCTintBy>(zone, local);
    CCActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_fDuration, m_deltaR, m_deltaG, m_deltaB);
    return copy;
}

void CCTintBy::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // The start channels are read only when the target has the colour protocol.
    if (CCRGBAProtocol* rgba = rgbaOf(target)) {
        ccColor3B c = rgba->getColor();
        m_fromR = c.r;
        m_fromG = c.g;
        m_fromB = c.b;
    }
}

void CCTintBy::update(float time) {
    CCRGBAProtocol* rgba = rgbaOf(m_pTarget);
    if (!rgba) return;
    // Clamped: a delta past a channel's range stops at 0 or 255 instead of wrapping.
    rgba->setColor(ccc3(clampByte(m_fromR + m_deltaR * time), clampByte(m_fromG + m_deltaG * time),
                        clampByte(m_fromB + m_deltaB * time)));
}

CCActionInterval* CCTintBy::reverse() {
    // Negated deltas undo the tint, within the clamping applied in update.
    return CCTintBy::create(m_fDuration, -m_deltaR, -m_deltaG, -m_deltaB);
}

// --- delay, reverse time, targeted -------------------------------------------------------------------

CCDelayTime* CCDelayTime::create(float d) {
    CCDelayTime* a = new CCDelayTime();
    return autoreleased(a, a->initWithDuration(d));
}

CCObject* CCDelayTime::copyWithZone(CCZone* zone) {
    CCZone local;
    CCDelayTime* copy = ccZoneCopyObject<CCDelayTime>(zone, local);
    CCActionInterval::copyWithZone(zone);
    return copy;
}

// A delay changes nothing. Only the passing of its duration matters, e.g. as padding inside a
// spawn or sequence.
void CCDelayTime::update(float time) { CC_UNUSED_PARAM(time); }

// Waiting backwards is the same wait.
CCActionInterval* CCDelayTime::reverse() { return CCDelayTime::create(m_fDuration); }

CCReverseTime::~CCReverseTime() { CC_SAFE_RELEASE(m_pOther); }

CCReverseTime* CCReverseTime::create(CCFiniteTimeAction* action) {
    CCReverseTime* a = new CCReverseTime();
    return autoreleased(a, a->initWithAction(action));
}

bool CCReverseTime::initWithAction(CCFiniteTimeAction* action) {
    // The assertion also rejects re-initialising with the action already wrapped. In builds
    // without asserts only null is refused.
    CCAssert(action && action != m_pOther, "CCReverseTime: bad action");
    if (!action) return false;
    CCActionInterval::initWithDuration(action->getDuration());
    action->retain();
    CC_SAFE_RELEASE(m_pOther);
    m_pOther = action;
    return true;
}

CCObject* CCReverseTime::copyWithZone(CCZone* zone) {
    CCZone local;
    CCReverseTime* copy = ccZoneCopyObject<CCReverseTime>(zone, local);
    CCActionInterval::copyWithZone(zone);
    CCFiniteTimeAction* other = static_cast<CCFiniteTimeAction*>(m_pOther->copy());
    copy->initWithAction(other);
    other->release();
    return copy;
}

void CCReverseTime::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_pOther->startWithTarget(target);
}

void CCReverseTime::stop() {
    m_pOther->stop();
    CCActionInterval::stop();
}

void CCReverseTime::update(float time) {
    // Feeds the inner action inverted progress, so it runs from its end state back to its start. A
    // wrapped sequence therefore switches from its second part to its first.
    if (m_pOther) m_pOther->update(1.f - time);
}

CCActionInterval* CCReverseTime::reverse() {
    // The reverse of a reversal is the original action. An autoreleased copy is returned so the
    // wrapped instance is not shared.
    return static_cast<CCActionInterval*>(m_pOther->copy()->autorelease());
}

CCTargetedAction::~CCTargetedAction() {
    CC_SAFE_RELEASE(m_pForcedTarget);
    CC_SAFE_RELEASE(m_pAction);
}

CCTargetedAction* CCTargetedAction::create(CCNode* target, CCFiniteTimeAction* action) {
    CCTargetedAction* a = new CCTargetedAction();
    return autoreleased(a, a->initWithTarget(target, action));
}

bool CCTargetedAction::initWithTarget(CCNode* target, CCFiniteTimeAction* action) {
    // Returns false for a null target or action without asserting, unlike the other composites.
    if (!target || !action) return false;
    CCActionInterval::initWithDuration(action->getDuration());
    target->retain();
    action->retain();
    CC_SAFE_RELEASE(m_pForcedTarget);
    CC_SAFE_RELEASE(m_pAction);
    m_pForcedTarget = target;
    m_pAction = action;
    return true;
}

CCObject* CCTargetedAction::copyWithZone(CCZone* zone) {
    CCZone local;
    CCTargetedAction* copy = ccZoneCopyObject<CCTargetedAction>(zone, local);
    CCActionInterval::copyWithZone(zone);
    CCFiniteTimeAction* action = static_cast<CCFiniteTimeAction*>(m_pAction->copy());
    // The copy shares the same forced target, which its init retains again, and gets its own copy
    // of the action.
    copy->initWithTarget(m_pForcedTarget, action);
    action->release();
    return copy;
}

void CCTargetedAction::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // The inner action runs on the forced target. The node passed in is stored only by the base
    // class.
    m_pAction->startWithTarget(m_pForcedTarget);
}

void CCTargetedAction::stop() {
    m_pAction->stop();
    CCActionInterval::stop();
}

// Progress is passed through unchanged, so the inner action keeps the same timing on the other
// node.
void CCTargetedAction::update(float time) { m_pAction->update(time); }

NS_CC_END
