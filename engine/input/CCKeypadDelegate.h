// Receivers of the phone's back/menu keys (the desktop shell maps Escape to back).
#pragma once

#include <vector>

#include "CCObject.h"

NS_CC_BEGIN

enum ccKeypadMSGType { kTypeBackClicked = 1, kTypeMenuClicked };

class CCKeypadDelegate {
public:
    virtual ~CCKeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

// Every delegate hears each key, in order of addition. Changes during a
// dispatch take effect after it.
class CCKeypadDispatcher : public CCObject {
public:
    CCKeypadDispatcher() = default;
    ~CCKeypadDispatcher() override = default;
    void addDelegate(CCKeypadDelegate* delegate);
    void removeDelegate(CCKeypadDelegate* delegate);
    // Returns false when nobody was listening.
    bool dispatchKeypadMSG(ccKeypadMSGType msgType);
    unsigned int delegateCount() const { return (unsigned int)m_delegates.size(); }

private:
    void applyPending();
    std::vector<CCKeypadDelegate*> m_delegates;
    std::vector<std::pair<bool, CCKeypadDelegate*>> m_pending;   // (add, delegate)
    bool m_bLocked = false;
};

NS_CC_END
