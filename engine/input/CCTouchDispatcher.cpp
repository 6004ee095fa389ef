#include "CCTouchDispatcher.h"

#include <algorithm>

#include "CCLog.h"
#include "CCScriptSupport.h"
#include "CCSet.h"
#include "CCTouch.h"

NS_CC_BEGIN

// One registration: the delegate, how it wants touches, and (targeted) the
// touches it has claimed. The delegate's CCObject side, when it has one, is
// retained so a delegate released during a dispatch stays valid until the
// handler goes.
class CCTouchHandler : public CCObject {
public:
    CCTouchHandler(CCTouchDelegate* delegate, int priority, bool targeted, bool swallows)
        : m_pDelegate(delegate), m_nPriority(priority), m_bTargeted(targeted), m_bSwallows(swallows) {
        m_pOwner = dynamic_cast<CCObject*>(delegate);
        CC_SAFE_RETAIN(m_pOwner);
        m_pClaimed = new CCSet();
    }
    ~CCTouchHandler() override {
        m_pClaimed->release();
        CC_SAFE_RELEASE(m_pOwner);
    }
    CCTouchDelegate* delegate() const { return m_pDelegate; }
    int priority() const { return m_nPriority; }
    void setPriority(int priority) { m_nPriority = priority; }
    bool targeted() const { return m_bTargeted; }
    bool swallows() const { return m_bSwallows; }
    CCSet* claimed() { return m_pClaimed; }
    bool removed = false;   // removed during a dispatch; skipped from then on

private:
    CCTouchDelegate* m_pDelegate;
    CCObject* m_pOwner = nullptr;
    int m_nPriority;
    bool m_bTargeted;
    bool m_bSwallows;
    CCSet* m_pClaimed;
};

CCTouchDispatcher::CCTouchDispatcher() = default;

CCTouchDispatcher::~CCTouchDispatcher() {
    forceRemoveAllDelegates();
    for (Pending& p : m_pending) CC_SAFE_RELEASE(p.handler);
}

bool CCTouchDispatcher::init() {
    m_nLockCount = 0;
    m_bPlainDispatch = true;
    m_bDispatchEvents = true;
    return true;
}

bool CCTouchDispatcher::isDispatchEvents() { return m_bDispatchEvents; }

void CCTouchDispatcher::setDispatchEvents(bool dispatchEvents, bool counted) {
    if (counted) {
        if (!dispatchEvents)
            ++m_nLockCount;
        else if (m_nLockCount > 0)
            --m_nLockCount;
    } else {
        m_bPlainDispatch = dispatchEvents;
    }
    m_bDispatchEvents = m_nLockCount == 0 && m_bPlainDispatch;
}

// --- registration ------------------------------------------------------------------------

CCTouchHandler* CCTouchDispatcher::findHandler(CCTouchDelegate* delegate) {
    for (CCTouchHandler* h : m_targeted) {
        if (h->delegate() == delegate) return h;
    }
    for (CCTouchHandler* h : m_standard) {
        if (h->delegate() == delegate) return h;
    }
    return nullptr;
}

bool CCTouchDispatcher::hasDelegate(CCTouchDelegate* delegate) {
    CCTouchHandler* h = findHandler(delegate);
    return h && !h->removed;
}

// Ties in priority: the handler added last goes first, so of two layers at
// the same priority the one registered later (shown on top) hears first.
void CCTouchDispatcher::addHandler(std::vector<CCTouchHandler*>& list, CCTouchHandler* handler) {
    if (findHandler(handler->delegate())) {
        CCLOG("CCTouchDispatcher: delegate already registered; the second registration is ignored");
        handler->release();
        return;
    }
    auto at = std::find_if(list.begin(), list.end(),
                           [handler](CCTouchHandler* h) { return h->priority() >= handler->priority(); });
    list.insert(at, handler);
}

void CCTouchDispatcher::addStandardDelegate(CCTouchDelegate* delegate, int priority) {
    if (!delegate) return;
    CCTouchHandler* handler = new CCTouchHandler(delegate, priority, false, false);
    if (m_nDispatchDepth > 0) {
        m_pending.push_back(Pending{true, handler, delegate, false});
        return;
    }
    addHandler(m_standard, handler);
}

void CCTouchDispatcher::addTargetedDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) return;
    CCTouchHandler* handler = new CCTouchHandler(delegate, priority, true, swallowsTouches);
    if (m_nDispatchDepth > 0) {
        m_pending.push_back(Pending{true, handler, delegate, false});
        return;
    }
    addHandler(m_targeted, handler);
}

void CCTouchDispatcher::forceRemoveDelegate(CCTouchDelegate* delegate) {
    for (std::vector<CCTouchHandler*>* list : {&m_targeted, &m_standard}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if ((*it)->delegate() != delegate) continue;
            CCTouchHandler* h = *it;
            list->erase(it);
            h->release();
            return;
        }
    }
}

void CCTouchDispatcher::removeDelegate(CCTouchDelegate* delegate) {
    if (!delegate) return;
    if (m_nDispatchDepth > 0) {
        // Not called again in this dispatch; gone when it ends.
        if (CCTouchHandler* h = findHandler(delegate)) h->removed = true;
        m_pending.push_back(Pending{false, nullptr, delegate, false});
        return;
    }
    forceRemoveDelegate(delegate);
}

void CCTouchDispatcher::forceRemoveAllDelegates() {
    for (CCTouchHandler* h : m_targeted) h->release();
    for (CCTouchHandler* h : m_standard) h->release();
    m_targeted.clear();
    m_standard.clear();
}

void CCTouchDispatcher::removeAllDelegates() {
    if (m_nDispatchDepth > 0) {
        for (CCTouchHandler* h : m_targeted) h->removed = true;
        for (CCTouchHandler* h : m_standard) h->removed = true;
        m_pending.push_back(Pending{false, nullptr, nullptr, true});
        return;
    }
    forceRemoveAllDelegates();
}

void CCTouchDispatcher::setPriority(int priority, CCTouchDelegate* delegate) {
    CCTouchHandler* h = findHandler(delegate);
    if (!h || h->priority() == priority) return;
    h->setPriority(priority);
    // Re-sorting during a dispatch only reorders the live lists; the walk
    // in progress uses its own snapshot.
    auto byPriority = [](CCTouchHandler* a, CCTouchHandler* b) { return a->priority() < b->priority(); };
    std::stable_sort(m_targeted.begin(), m_targeted.end(), byPriority);
    std::stable_sort(m_standard.begin(), m_standard.end(), byPriority);
}

void CCTouchDispatcher::applyPending() {
    std::vector<Pending> pending;
    pending.swap(m_pending);
    for (Pending& p : pending) {
        if (p.add) {
            addHandler(p.handler->targeted() ? m_targeted : m_standard, p.handler);
        } else if (p.all) {
            forceRemoveAllDelegates();
        } else {
            forceRemoveDelegate(p.delegate);
        }
    }
}

// --- dispatch ----------------------------------------------------------------------------------
//
// One touch, per phase, as seen by targeted delegates T1 (priority -10),
// T2 (priority 0) and standard delegates S (after all targeted):
//
// | phase       | T1 began returns | T1 swallows | T1 gets         | T2 gets            | S gets the touch   |
// |-------------|------------------|-------------|-----------------|--------------------|--------------------|
// | began       | true             | yes         | began (claims)  | nothing            | no                 |
// | began       | true             | no          | began (claims)  | began (may claim)  | yes                |
// | began       | false            | -           | began           | began (may claim)  | unless T2 claimed  |
// |             |                  |             |                 |                    | and swallows       |
// | moved       | claimed by T1    | yes         | moved           | only if T2 claimed | no                 |
// | moved       | not claimed      | -           | nothing         | moved if claimed   | yes, unless a      |
// |             |                  |             |                 |                    | swallowing claimer |
// | ended/canc. | claimed by T1    | -           | ended, unclaims | as for moved       | as for moved       |
//
// Only the touches left after swallowing reach the standard delegates, as
// one set; with no touch left they are not called. Delegates added or
// removed during a dispatch take effect when it ends; a removed one is not
// called again meanwhile. With dispatching off, every phase is dropped.

void CCTouchDispatcher::touches(CCSet* touches, CCEvent* event, unsigned int index) {
    if (!touches || touches->count() == 0 || index > CCTOUCHCANCELLED) return;
    // The one place input is gated.
    if (!isDispatchEvents()) return;
    ++m_nDispatchDepth;
    retain();   // a delegate may drop the last reference to the dispatcher
    CCSet* remaining = touches->mutableCopy();
    if (!m_targeted.empty()) dispatchTargeted(touches, remaining, event, index);
    if (!m_standard.empty() && remaining->count() > 0) dispatchStandard(remaining, event, index);
    remaining->release();
    if (--m_nDispatchDepth == 0) applyPending();
    release();
}

namespace {
// A retained copy of the handler list: the walk survives any change.
std::vector<CCTouchHandler*> snapshotOf(const std::vector<CCTouchHandler*>& list) {
    std::vector<CCTouchHandler*> copy = list;
    for (CCTouchHandler* h : copy) h->retain();
    return copy;
}

void releaseAll(std::vector<CCTouchHandler*>& list) {
    for (CCTouchHandler* h : list) h->release();
}

// Calls the targeted phase; returns whether the handler holds the touch.
bool deliverTargeted(CCTouchHandler* h, CCTouch* touch, CCEvent* event, unsigned int index) {
    CCTouchDelegate* d = h->delegate();
    if (index == CCTOUCHBEGAN) {
        if (!d->ccTouchBegan(touch, event)) return false;
        h->claimed()->addObject(touch);
        return true;
    }
    if (!h->claimed()->containsObject(touch)) return false;
    if (index == CCTOUCHMOVED) {
        d->ccTouchMoved(touch, event);
        return true;
    }
    // Unclaim first: the callback may start a new dispatch.
    touch->retain();
    h->claimed()->removeObject(touch);
    if (index == CCTOUCHENDED) {
        d->ccTouchEnded(touch, event);
    } else {
        d->ccTouchCancelled(touch, event);
    }
    touch->release();
    return true;
}
}  // namespace

void CCTouchDispatcher::dispatchTargeted(CCSet* touches, CCSet* remaining, CCEvent* event, unsigned int index) {
    std::vector<CCTouchHandler*> handlers = snapshotOf(m_targeted);
    const std::vector<CCObject*> touchList(touches->begin(), touches->end());
    for (CCObject* o : touchList) {
        CCTouch* touch = static_cast<CCTouch*>(o);
        for (CCTouchHandler* h : handlers) {
            if (h->removed) continue;
            if (deliverTargeted(h, touch, event, index) && h->swallows()) {
                remaining->removeObject(touch);
                break;
            }
        }
    }
    releaseAll(handlers);
}

void CCTouchDispatcher::dispatchStandard(CCSet* touches, CCEvent* event, unsigned int index) {
    std::vector<CCTouchHandler*> handlers = snapshotOf(m_standard);
    for (CCTouchHandler* h : handlers) {
        if (h->removed) continue;
        CCTouchDelegate* d = h->delegate();
        switch (index) {
            case CCTOUCHBEGAN: d->ccTouchesBegan(touches, event); break;
            case CCTOUCHMOVED: d->ccTouchesMoved(touches, event); break;
            case CCTOUCHENDED: d->ccTouchesEnded(touches, event); break;
            case CCTOUCHCANCELLED: d->ccTouchesCancelled(touches, event); break;
            default: break;
        }
    }
    releaseAll(handlers);
}

void CCTouchDispatcher::touchesBegan(CCSet* set, CCEvent* event) { touches(set, event, CCTOUCHBEGAN); }
void CCTouchDispatcher::touchesMoved(CCSet* set, CCEvent* event) { touches(set, event, CCTOUCHMOVED); }
void CCTouchDispatcher::touchesEnded(CCSet* set, CCEvent* event) { touches(set, event, CCTOUCHENDED); }
void CCTouchDispatcher::touchesCancelled(CCSet* set, CCEvent* event) { touches(set, event, CCTOUCHCANCELLED); }

NS_CC_END
