// Named notifications to observers (selector on a target, or a script
// handler). An observer added with an object only hears posts of that
// object (or posts without one). Observers removed while a notification is
// being posted are not called afterwards; observers added during a post
// first hear the next one. Main thread only.
#pragma once

#include <string>

#include "CCArray.h"
#include "CCObject.h"

NS_CC_BEGIN

class CCNotificationObserver : public CCObject {
public:
    // target and object are not retained.
    CCNotificationObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* obj);
    void performSelector(CCObject* obj);

    CCObject* getTarget() const { return m_target; }
    SEL_CallFuncO getSelector() const { return m_selector; }
    const char* getName() const { return m_name.c_str(); }
    CCObject* getObject() const { return m_object; }
    int getHandler() const { return m_nHandler; }
    void setHandler(int handler) { m_nHandler = handler; }
    bool isRemoved() const { return m_bRemoved; }
    void markRemoved() { m_bRemoved = true; }

private:
    CCObject* m_target;
    SEL_CallFuncO m_selector;
    std::string m_name;
    CCObject* m_object;
    int m_nHandler = 0;
    bool m_bRemoved = false;
};

class CCNotificationCenter : public CCObject {
public:
    CCNotificationCenter();
    ~CCNotificationCenter() override;
    static CCNotificationCenter* sharedNotificationCenter();
    static void purgeNotificationCenter();

    // Adding the same (target, name) twice is ignored.
    void addObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* obj);
    void removeObserver(CCObject* target, const char* name);
    // Returns how many were removed.
    int removeAllObservers(CCObject* target);
    // One script handler per (target, name); the script engine's
    // executeNotificationEvent(target, name) is called on posts.
    void registerScriptObserver(CCObject* target, int handler, const char* name);
    void unregisterScriptObserver(CCObject* target, const char* name);
    void postNotification(const char* name);
    void postNotification(const char* name, CCObject* object);
    // The handler of the script observer for name, 0 when none.
    int getObserverHandlerByName(const char* name);
    unsigned int observerCount() const { return m_observers->count(); }

private:
    bool observerExisted(CCObject* target, const char* name);
    void removeMarked();
    CCArray* m_observers;
    int m_nPosting = 0;   // depth of nested posts
};

NS_CC_END
