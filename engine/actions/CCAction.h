// Actions change a node over time. The action manager steps every running
// action once a frame; an action that reports isDone() is stopped and
// released. Main thread only.
#pragma once

#include "CCGeometry.h"
#include "CCObject.h"

NS_CC_BEGIN

class CCNode;

enum { kCCActionTagInvalid = -1 };

class CCAction : public CCObject {
public:
    CCAction();
    ~CCAction() override;
    static CCAction* create();
    const char* description();
    CCObject* copyWithZone(CCZone* zone) override;

    virtual bool isDone();
    // Called before the first step; sets target and original target.
    virtual void startWithTarget(CCNode* target);
    // Called when the action ends or is removed; clears the target.
    virtual void stop();
    // dt since the last step.
    virtual void step(float dt);
    // time: 0 at start, 1 at the end (may leave 0..1 for some easings).
    void update(float time) override;

    CCNode* getTarget() { return m_pTarget; }
    void setTarget(CCNode* target) { m_pTarget = target; }
    CCNode* getOriginalTarget() { return m_pOriginalTarget; }
    void setOriginalTarget(CCNode* originalTarget) { m_pOriginalTarget = originalTarget; }
    int getTag() { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }

protected:
    CCNode* m_pOriginalTarget = nullptr;   // not retained
    CCNode* m_pTarget = nullptr;           // not retained
    int m_nTag = kCCActionTagInvalid;
};

class CCFiniteTimeAction : public CCAction {
public:
    CCFiniteTimeAction() = default;
    float getDuration() { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }
    // A new action that undoes this one; autoreleased.
    virtual CCFiniteTimeAction* reverse();

protected:
    float m_fDuration = 0.f;
};

class CCActionInterval;

// Changes the speed of an inner interval action.
class CCSpeed : public CCAction {
public:
    CCSpeed() = default;
    ~CCSpeed() override;
    static CCSpeed* create(CCActionInterval* action, float speed);
    bool initWithAction(CCActionInterval* action, float speed);
    float getSpeed() { return m_fSpeed; }
    void setSpeed(float speed) { m_fSpeed = speed; }
    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() override;
    // A CCSpeed of the reversed inner action (autoreleased), or null.
    virtual CCSpeed* reverse();
    void setInnerAction(CCActionInterval* action);
    CCActionInterval* getInnerAction() { return m_pInnerAction; }

protected:
    float m_fSpeed = 1.f;
    CCActionInterval* m_pInnerAction = nullptr;
};

// Keeps a followed node in the middle of the screen by moving the target
// (a layer), optionally bounded by a world rectangle.
class CCFollow : public CCAction {
public:
    CCFollow() = default;
    ~CCFollow() override;
    static CCFollow* create(CCNode* followedNode, const CCRect& rect = CCRect());
    bool initWithTarget(CCNode* followedNode, const CCRect& rect = CCRect());
    bool isBoundarySet() { return m_bBoundarySet; }
    void setBoudarySet(bool value) { m_bBoundarySet = value; }
    CCObject* copyWithZone(CCZone* zone) override;
    void step(float dt) override;
    bool isDone() override;
    void stop() override;

protected:
    CCNode* m_pobFollowedNode = nullptr;   // retained
    bool m_bBoundarySet = false;
    bool m_bBoundaryFullyCovered = false;
    CCPoint m_obHalfScreenSize;
    CCPoint m_obFullScreenSize;
    float m_fLeftBoundary = 0.f;
    float m_fRightBoundary = 0.f;
    float m_fTopBoundary = 0.f;
    float m_fBottomBoundary = 0.f;
};

NS_CC_END
