// Reference-counted base of every engine object.
// Ownership: a new object holds one reference; retain() adds one, release()
// drops one and deletes at zero; autorelease() hands one reference to the
// current pool, drained once a frame by the director. Main thread only,
// except where a class says otherwise.
#pragma once

#include "ccMacros.h"

NS_CC_BEGIN

class CCZone;
class CCObject;
class CCNode;
class CCEvent;

class CCCopying {
public:
    virtual ~CCCopying() = default;
    // The copy holds one reference for the caller.
    virtual CCObject* copyWithZone(CCZone* zone);
};

class CCObject : public CCCopying {
public:
    unsigned int m_uID;     // unique per object, for scripts and debugging
    int m_nLuaID;           // set by the script host when pushed to Lua

    CCObject();
    ~CCObject() override;

    void release();
    void retain();
    CCObject* autorelease();
    CCObject* copy();
    bool isSingleReference() const { return m_uReference == 1; }
    unsigned int retainCount() const { return m_uReference; }
    virtual bool isEqual(const CCObject* object) { return this == object; }
    virtual void update(float dt) { CC_UNUSED_PARAM(dt); }

    // Number of objects alive: tests use it to prove nothing leaked.
    static int liveObjectCount();

protected:
    unsigned int m_uReference;
    unsigned int m_uAutoReleaseCount;

    friend class CCAutoreleasePool;
};

class CCZone {
public:
    explicit CCZone(CCObject* object = nullptr) : m_pCopyObject(object) {}
    CCObject* m_pCopyObject;
};

typedef void (CCObject::*SEL_SCHEDULE)(float);
typedef void (CCObject::*SEL_CallFunc)();
typedef void (CCObject::*SEL_CallFuncN)(CCNode*);
typedef void (CCObject::*SEL_CallFuncND)(CCNode*, void*);
typedef void (CCObject::*SEL_CallFuncO)(CCObject*);
typedef void (CCObject::*SEL_MenuHandler)(CCObject*);
typedef void (CCObject::*SEL_EventHandler)(CCEvent*);
typedef int (CCObject::*SEL_Compare)(CCObject*);

#define schedule_selector(_SELECTOR) (cocos2d::SEL_SCHEDULE)(&_SELECTOR)
#define callfunc_selector(_SELECTOR) (cocos2d::SEL_CallFunc)(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) (cocos2d::SEL_CallFuncN)(&_SELECTOR)
#define callfuncND_selector(_SELECTOR) (cocos2d::SEL_CallFuncND)(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) (cocos2d::SEL_CallFuncO)(&_SELECTOR)
#define menu_selector(_SELECTOR) (cocos2d::SEL_MenuHandler)(&_SELECTOR)
#define event_selector(_SELECTOR) (cocos2d::SEL_EventHandler)(&_SELECTOR)
#define compare_selector(_SELECTOR) (cocos2d::SEL_Compare)(&_SELECTOR)

NS_CC_END
