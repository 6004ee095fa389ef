// Actions with a duration. Each step adds dt to the elapsed time (the first
// step counts from 0) and calls update(elapsed / duration) clamped to 0..1;
// a zero duration goes straight to update(1). The final update(1) lands
// exactly on the end value.
#pragma once

#include <cstdarg>

#include "CCAction.h"
#include "CCArray.h"
#include "ccTypes.h"

NS_CC_BEGIN

class CCActionInterval : public CCFiniteTimeAction {
public:
    // The member initialisers leave m_elapsed at 0 and m_bFirstTick true; the duration is set only
    // through initWithDuration.
    CCActionInterval() = default;
    static CCActionInterval* create(float d);
    bool initWithDuration(float d);
    // Returns seconds, not the 0..1 fraction given to update: for a 2 s action at 1.5 s it reports
    // 1.5 while update saw 0.75.
    float getElapsed() { return m_elapsed; }
    bool isDone() override;
    void step(float dt) override;
    void startWithTarget(CCNode* target) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
    // Kept for scripts that set the elasticity of repeated easing.
    void setAmplitudeRate(float amp) { CC_UNUSED_PARAM(amp); }
    // Returns 0 whatever was passed to setAmplitudeRate, because the setter discards its argument
    // and no field stores it.
    float getAmplitudeRate() { return 0.f; }

protected:
    // Seconds added up by step. Divided by the duration it gives update's fraction: with duration
    // 2, an elapsed time of 0.5 yields update(0.25), and 2.4 is clamped to update(1).
    float m_elapsed = 0.f;
    // True means the next step is treated as the first one, timed from 0; a new instance starts in
    // this state.
    bool m_bFirstTick = true;
};

// Runs two actions one after the other; create() nests longer lists.
class CCSequence : public CCActionInterval {
public:
    ~CCSequence() override;
    // The list must end with nullptr. Three or more actions are built into nested two-action
    // sequences.
    static CCSequence* create(CCFiniteTimeAction* action1, ...);   // null-terminated
    static CCSequence* create(CCArray* arrayOfActions);
    static CCSequence* createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    // Reads the actions after action1 from a va_list the caller has already started; by the usual
    // C rules the caller calls va_start before and va_end after.
    static CCSequence* createWithVariableList(CCFiniteTimeAction* action1, va_list args);
    bool initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float t) override;
    CCActionInterval* reverse() override;

protected:
    // Index 0 runs first and index 1 second. With only two slots, a longer chain sits inside them
    // as nested CCSequence objects.
    CCFiniteTimeAction* m_pActions[2] = {nullptr, nullptr};
    float m_split = 0.f;
    int m_last = -1;
};

// Repeats an action times times (the inner action restarts each round).
class CCRepeat : public CCActionInterval {
public:
    ~CCRepeat() override;
    static CCRepeat* create(CCFiniteTimeAction* action, unsigned int times);
    bool initWithAction(CCFiniteTimeAction* action, unsigned int times);
    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float t) override;
    bool isDone() override;
    CCActionInterval* reverse() override;
    // Returns the wrapped action without retaining it; a caller that keeps the pointer must retain
    // it itself.
    CCFiniteTimeAction* getInnerAction() { return m_pInnerAction; }

protected:
    unsigned int m_uTimes = 0;
    unsigned int m_uTotal = 0;
    float m_fNextDt = 0.f;
    bool m_bActionInstant = false;
    CCFiniteTimeAction* m_pInnerAction = nullptr;
};

// Repeats an interval action forever (never done).
class CCRepeatForever : public CCActionInterval {
public:
    ~CCRepeatForever() override;
    static CCRepeatForever* create(CCActionInterval* action);
    bool initWithAction(CCActionInterval* action);
    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void step(float dt) override;
    // isDone is false in every case, so CCActionManager::update never stops or removes this action
    // on completion; it ends only through one of the manager's remove calls.
    bool isDone() override { return false; }
    CCActionInterval* reverse() override;
    // Like CCRepeat's getter, gives the pointer without retaining it.
    CCActionInterval* getInnerAction() { return m_pInnerAction; }

protected:
    CCActionInterval* m_pInnerAction = nullptr;
};

// Runs actions at the same time; the duration is the longest one's.
class CCSpawn : public CCActionInterval {
public:
    ~CCSpawn() override;
    // Same nullptr-terminated list rule as CCSequence::create.
    static CCSpawn* create(CCFiniteTimeAction* action1, ...);   // null-terminated
    static CCSpawn* create(CCArray* arrayOfActions);
    static CCSpawn* createWithTwoActions(CCFiniteTimeAction* action1, CCFiniteTimeAction* action2);
    static CCSpawn* createWithVariableList(CCFiniteTimeAction* action1, va_list args);
    bool initWithTwoActions(CCFiniteTimeAction* action1, CCFiniteTimeAction* action2);
    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float t) override;
    CCActionInterval* reverse() override;

protected:
    // Both children start together, so with children of 1 s and 3 s the spawn lasts 3 s.
    CCFiniteTimeAction* m_pOne = nullptr;
    CCFiniteTimeAction* m_pTwo = nullptr;
};

class CCRotateTo : public CCActionInterval {
public:
    static CCRotateTo* create(float duration, float deltaAngle);
    static CCRotateTo* create(float duration, float deltaAngleX, float deltaAngleY);
    bool initWithDuration(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngleX, float deltaAngleY);
    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float time) override;

protected:
    // X and Y each have their own destination, start and difference, so the two-angle create can
    // turn each axis to a different angle.
    float m_fDstAngleX = 0, m_fStartAngleX = 0, m_fDiffAngleX = 0;
    float m_fDstAngleY = 0, m_fStartAngleY = 0, m_fDiffAngleY = 0;
};

class CCRotateBy : public CCActionInterval {
public:
    static CCRotateBy* create(float duration, float deltaAngle);
    static CCRotateBy* create(float duration, float deltaAngleX, float deltaAngleY);
    bool initWithDuration(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngleX, float deltaAngleY);
    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCActionInterval* reverse() override;

protected:
    // Per-axis amount next to the start angle, kept apart so the two-angle create can rotate X and
    // Y by different amounts.
    float m_fAngleX = 0, m_fStartAngleX = 0;
    float m_fAngleY = 0, m_fStartAngleY = 0;
};

class CCMoveBy : public CCActionInterval {
public:
    static CCMoveBy* create(float duration, const CCPoint& deltaPosition);
    bool initWithDuration(float duration, const CCPoint& deltaPosition);
    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    CCActionInterval* reverse() override;
    void update(float time) override;

protected:
    CCPoint m_positionDelta;
    CCPoint m_startPosition;
    CCPoint m_previousPosition;
};

// Derives from CCMoveBy, so besides m_endPosition it carries m_positionDelta, m_startPosition and
// m_previousPosition.
class CCMoveTo : public CCMoveBy {
public:
    static CCMoveTo* create(float duration, const CCPoint& position);
    bool initWithDuration(float duration, const CCPoint& position);
    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float time) override;

protected:
    CCPoint m_endPosition;
};

class CCSkewTo : public CCActionInterval {
public:
    static CCSkewTo* create(float t, float sx, float sy);
    bool initWithDuration(float t, float sx, float sy);
    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float time) override;

protected:
    float m_fSkewX = 0, m_fSkewY = 0;
    float m_fStartSkewX = 0, m_fStartSkewY = 0;
    float m_fEndSkewX = 0, m_fEndSkewY = 0;
    float m_fDeltaX = 0, m_fDeltaY = 0;
};

// Adds no fields; all of its state lives in CCSkewTo's members.
class CCSkewBy : public CCSkewTo {
public:
    static CCSkewBy* create(float t, float deltaSkewX, float deltaSkewY);
    // Same parameter list as CCSkewTo::initWithDuration, so it hides that method. Neither is
    // virtual, so a call through a CCSkewTo pointer runs the base version.
    bool initWithDuration(float t, float sx, float sy);
    void startWithTarget(CCNode* target) override;
    CCObject* copyWithZone(CCZone* zone) override;
    CCActionInterval* reverse() override;
};

class CCJumpBy : public CCActionInterval {
public:
    static CCJumpBy* create(float duration, const CCPoint& position, float height, unsigned int jumps);
    bool initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps);
    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCActionInterval* reverse() override;

protected:
    CCPoint m_startPosition;
    CCPoint m_delta;
    float m_height = 0;
    unsigned int m_nJumps = 0;
    CCPoint m_previousPos;
};

// Inherits CCJumpBy's start, delta, height, jump count and previous position, and adds
// m_endPosition.
class CCJumpTo : public CCJumpBy {
public:
    static CCJumpTo* create(float duration, const CCPoint& position, float height, int jumps);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    CCPoint m_endPosition;
};

// Control points of a cubic Bezier, relative (BezierBy) or absolute (BezierTo).
struct ccBezierConfig {
    CCPoint endPosition;
    CCPoint controlPoint_1;
    CCPoint controlPoint_2;
};

class CCBezierBy : public CCActionInterval {
public:
    static CCBezierBy* create(float t, const ccBezierConfig& c);
    bool initWithDuration(float t, const ccBezierConfig& c);
    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCActionInterval* reverse() override;

protected:
    ccBezierConfig m_sConfig;
    CCPoint m_startPosition;
    CCPoint m_previousPosition;
};

class CCBezierTo : public CCBezierBy {
public:
    static CCBezierTo* create(float t, const ccBezierConfig& c);
    bool initWithDuration(float t, const ccBezierConfig& c);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    // The absolute points as given, held apart from the inherited m_sConfig.
    ccBezierConfig m_sToConfig;
};

class CCScaleTo : public CCActionInterval {
public:
    static CCScaleTo* create(float duration, float s);
    static CCScaleTo* create(float duration, float sx, float sy);
    bool initWithDuration(float duration, float s);
    bool initWithDuration(float duration, float sx, float sy);
    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float time) override;

protected:
    float m_fScaleX = 0, m_fScaleY = 0;
    float m_fStartScaleX = 0, m_fStartScaleY = 0;
    float m_fEndScaleX = 0, m_fEndScaleY = 0;
    float m_fDeltaX = 0, m_fDeltaY = 0;
};

// Declares no initWithDuration and no fields, so it is set up through CCScaleTo's initialisers and
// keeps its state in CCScaleTo's members.
class CCScaleBy : public CCScaleTo {
public:
    void update(float time) override;
    static CCScaleBy* create(float duration, float s);
    static CCScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(CCNode* target) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

// Toggles visibility times times; the node's visibility is restored on stop.
class CCBlink : public CCActionInterval {
public:
    static CCBlink* create(float duration, unsigned int uBlinks);
    // uBlinks is unsigned, so the count cannot be negative.
    bool initWithDuration(float duration, unsigned int uBlinks);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float time) override;
    CCActionInterval* reverse() override;
    void startWithTarget(CCNode* target) override;
    void stop() override;

protected:
    unsigned int m_nTimes = 0;
    // The visibility that stop puts back; a new instance holds true.
    bool m_bOriginalState = true;
};

// Opacity actions act on targets with the colour protocol; others are left alone.
class CCFadeIn : public CCActionInterval {
public:
    // Has no fields of its own: the duration is all it is configured with.
    static CCFadeIn* create(float d);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

class CCFadeOut : public CCActionInterval {
public:
    static CCFadeOut* create(float d);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

class CCFadeTo : public CCActionInterval {
public:
    // GLubyte keeps the opacity within 0..255 by its type.
    static CCFadeTo* create(float duration, GLubyte opacity);
    bool initWithDuration(float duration, GLubyte opacity);
    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float time) override;

protected:
    GLubyte m_toOpacity = 0;
    GLubyte m_fromOpacity = 0;
};

class CCTintTo : public CCActionInterval {
public:
    static CCTintTo* create(float duration, GLubyte red, GLubyte green, GLubyte blue);
    bool initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue);
    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float time) override;

protected:
    // Each channel is a byte in 0..255; both colours start as black in a new instance.
    ccColor3B m_to = {0, 0, 0};
    ccColor3B m_from = {0, 0, 0};
};

class CCTintBy : public CCActionInterval {
public:
    // The deltas are signed GLshort, so a channel can move down as well as up, and a delta's type
    // range reaches past ±255.
    static CCTintBy* create(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue);
    bool initWithDuration(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue);
    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCActionInterval* reverse() override;

protected:
    GLshort m_deltaR = 0, m_deltaG = 0, m_deltaB = 0;
    // The start colour uses the same GLshort type as the deltas, not the byte type of ccColor3B.
    GLshort m_fromR = 0, m_fromG = 0, m_fromB = 0;
};

class CCDelayTime : public CCActionInterval {
public:
    // Carries only a duration and no target state.
    static CCDelayTime* create(float d);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

// Runs an action backwards in time.
class CCReverseTime : public CCActionInterval {
public:
    ~CCReverseTime() override;
    static CCReverseTime* create(CCFiniteTimeAction* action);
    bool initWithAction(CCFiniteTimeAction* action);
    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;
    CCActionInterval* reverse() override;

protected:
    // Typed as CCFiniteTimeAction, so any finite-time action is accepted, not only interval ones.
    CCFiniteTimeAction* m_pOther = nullptr;
};

// Runs an action on another node than the one it is run on.
class CCTargetedAction : public CCActionInterval {
public:
    ~CCTargetedAction() override;
    static CCTargetedAction* create(CCNode* target, CCFiniteTimeAction* action);
    bool initWithTarget(CCNode* target, CCFiniteTimeAction* action);
    CCObject* copyWithZone(CCZone* zone) override;
    // The node passed here is the one the action is run on; the inner action works on
    // m_pForcedTarget instead.
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;

protected:
    CCFiniteTimeAction* m_pAction = nullptr;   // retained
    CCNode* m_pForcedTarget = nullptr;         // retained
};

NS_CC_END
