// The two kinds of touch receivers. A targeted delegate sees one touch at a
// time and claims it by returning true from ccTouchBegan; a standard
// delegate sees the whole set of touches of each phase.
#pragma once

#include "CCObject.h"

NS_CC_BEGIN

class CCTouch;
class CCEvent;
class CCSet;

class CCTouchDelegate {
public:
    CCTouchDelegate() = default;
    virtual ~CCTouchDelegate() = default;

    // Targeted: return true to claim the touch (it then follows this delegate).
    virtual bool ccTouchBegan(CCTouch* touch, CCEvent* event) { CC_UNUSED_PARAM(touch); CC_UNUSED_PARAM(event); return false; }
    virtual void ccTouchMoved(CCTouch* touch, CCEvent* event) { CC_UNUSED_PARAM(touch); CC_UNUSED_PARAM(event); }
    virtual void ccTouchEnded(CCTouch* touch, CCEvent* event) { CC_UNUSED_PARAM(touch); CC_UNUSED_PARAM(event); }
    virtual void ccTouchCancelled(CCTouch* touch, CCEvent* event) { CC_UNUSED_PARAM(touch); CC_UNUSED_PARAM(event); }

    // Standard.
    virtual void ccTouchesBegan(CCSet* touches, CCEvent* event) { CC_UNUSED_PARAM(touches); CC_UNUSED_PARAM(event); }
    virtual void ccTouchesMoved(CCSet* touches, CCEvent* event) { CC_UNUSED_PARAM(touches); CC_UNUSED_PARAM(event); }
    virtual void ccTouchesEnded(CCSet* touches, CCEvent* event) { CC_UNUSED_PARAM(touches); CC_UNUSED_PARAM(event); }
    virtual void ccTouchesCancelled(CCSet* touches, CCEvent* event) { CC_UNUSED_PARAM(touches); CC_UNUSED_PARAM(event); }
};

class CCTargetedTouchDelegate : public CCTouchDelegate {};
class CCStandardTouchDelegate : public CCTouchDelegate {};

NS_CC_END
