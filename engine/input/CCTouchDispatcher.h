// Routes each phase of touches to targeted delegates (by priority, lower
// value first; of equal priorities the one added last first), then to
// standard delegates with
// whatever touches were not swallowed. Delegates are retained through their
// CCObject side when they have one. Adding or removing delegates during a
// dispatch takes effect when the dispatch ends. Main thread only.
#pragma once

#include <vector>

#include "CCObject.h"
#include "CCTouchDelegateProtocol.h"

NS_CC_BEGIN

class CCSet;
class CCEvent;
class CCTouch;

enum {
    CCTOUCHMAX = 4,
};

class CCTouchHandler;

class CCTouchDispatcher : public CCObject {
public:
    CCTouchDispatcher();
    ~CCTouchDispatcher() override;
    bool init();

    // When false, every touch event is dropped. Touches go out only while
    // no counted lock is held and the plain switch is on.
    virtual bool isDispatchEvents();
    // counted false: sets the plain switch. counted true: false takes one
    // lock, true gives one back (never below 0); a plain "on" never
    // releases a counted lock.
    virtual void setDispatchEvents(bool dispatchEvents, bool counted = false);
    int getDispatchLockCount() const { return m_nLockCount; }

    void addStandardDelegate(CCTouchDelegate* delegate, int priority);
    void addTargetedDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(CCTouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, CCTouchDelegate* delegate);
    bool hasDelegate(CCTouchDelegate* delegate);

    // index is one of CCTOUCHBEGAN .. CCTOUCHCANCELLED.
    void touches(CCSet* touches, CCEvent* event, unsigned int index);
    virtual void touchesBegan(CCSet* touches, CCEvent* event);
    virtual void touchesMoved(CCSet* touches, CCEvent* event);
    virtual void touchesEnded(CCSet* touches, CCEvent* event);
    virtual void touchesCancelled(CCSet* touches, CCEvent* event);

    // Number of handlers currently registered (pending changes excluded).
    unsigned int targetedHandlerCount() const { return (unsigned int)m_targeted.size(); }
    unsigned int standardHandlerCount() const { return (unsigned int)m_standard.size(); }

protected:
    struct Pending {
        bool add;
        CCTouchHandler* handler;      // add: the new handler (owned)
        CCTouchDelegate* delegate;    // remove: the delegate to drop
        bool all;                     // remove every delegate
    };
    void addHandler(std::vector<CCTouchHandler*>& list, CCTouchHandler* handler);
    void forceRemoveDelegate(CCTouchDelegate* delegate);
    void forceRemoveAllDelegates();
    void applyPending();
    void dispatchTargeted(CCSet* touches, CCSet* mutableTouches, CCEvent* event, unsigned int index);
    void dispatchStandard(CCSet* touches, CCEvent* event, unsigned int index);
    CCTouchHandler* findHandler(CCTouchDelegate* delegate);

    std::vector<CCTouchHandler*> m_targeted;
    std::vector<CCTouchHandler*> m_standard;
    std::vector<Pending> m_pending;
    int m_nDispatchDepth = 0;        // > 0 while dispatching (nested dispatches count)
    bool m_bDispatchEvents = true;   // lock count is 0 and the plain switch is on
    bool m_bPlainDispatch = true;
    int m_nLockCount = 0;
};

NS_CC_END
