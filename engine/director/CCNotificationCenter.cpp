/*
 * Delivers named notifications to observers that are either a selector on a target or a script
 * handler. Each observer is a CCNotificationObserver kept in one CCArray. Removal only marks an
 * observer, and removeMarked sweeps marked observers once no post is running, so a callback that
 * removes observers (itself included) never disturbs the walk in postNotification. m_nPosting
 * counts nested posts so that only the outermost post ends with the sweep.
 */
#include "CCNotificationCenter.h"

#include <cstring>

#include "CCScriptSupport.h"

NS_CC_BEGIN

namespace {
// Created on first sharedNotificationCenter call and released by purgeNotificationCenter, after
// which the next call creates a fresh center.
CCNotificationCenter* s_sharedCenter = nullptr;

// A null on either side never matches, even null against null.
bool sameName(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }
}  // namespace

// --- CCNotificationObserver ------------------------------------------------------------

CCNotificationObserver::CCNotificationObserver(CCObject* target, SEL_CallFuncO selector, const char* name,
                                               CCObject* obj)
    : m_target(target), m_selector(selector), m_name(name ? name : ""), m_object(obj) {}

void CCNotificationObserver::performSelector(CCObject* obj) {
    // obj overrides the object given at registration; m_object is passed only when the post
    // carries none.
    if (!m_target || !m_selector) return;
    (m_target->*m_selector)(obj ? obj : m_object);
}

// --- CCNotificationCenter -------------------------------------------------------------------

CCNotificationCenter::CCNotificationCenter() : m_observers(new CCArray()) {}

CCNotificationCenter::~CCNotificationCenter() { m_observers->release(); }

CCNotificationCenter* CCNotificationCenter::sharedNotificationCenter() {
    if (!s_sharedCenter) s_sharedCenter = new CCNotificationCenter();
    return s_sharedCenter;
}

// Releases the shared center and nulls the pointer so a later sharedNotificationCenter builds a
// new one.
void CCNotificationCenter::purgeNotificationCenter() { CC_SAFE_RELEASE_NULL(s_sharedCenter); }

// Matches on target and name only, so selector and obj are ignored and a script observer with the
// same pair also counts.
bool CCNotificationCenter::observerExisted(CCObject* target, const char* name) {
    for (CCObject* o : m_observers->items()) {
        CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(o);
        if (!observer->isRemoved() && observer->getTarget() == target && sameName(observer->getName(), name)) {
            return true;
        }
    }
    return false;
}

void CCNotificationCenter::addObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* obj) {
    if (!name) return;
    if (observerExisted(target, name)) return;
    // new gives a reference that the array's own reference replaces once release runs below.
    CCNotificationObserver* observer = new CCNotificationObserver(target, selector, name, obj);
    m_observers->addObject(observer);
    observer->release();
}

// Observers are marked during a post and swept when the outermost post
// ends, so the walk in postNotification never loses its place.
void CCNotificationCenter::removeMarked() {
    if (m_nPosting > 0) return;
    std::vector<CCObject*>& items = m_observers->mutableItems();
    // Walks backwards so that removing index i leaves the indices still to visit unchanged.
    for (size_t i = items.size(); i-- > 0;) {
        if (static_cast<CCNotificationObserver*>(items[i])->isRemoved()) m_observers->removeObjectAtIndex((unsigned)i);
    }
}

// Marks only the first live match; removeMarked defers the sweep when called from inside a post.
void CCNotificationCenter::removeObserver(CCObject* target, const char* name) {
    for (CCObject* o : m_observers->items()) {
        CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(o);
        if (!observer->isRemoved() && observer->getTarget() == target && sameName(observer->getName(), name)) {
            observer->markRemoved();
            break;
        }
    }
    removeMarked();
}

// Selector and script observers of the target are both marked and counted.
int CCNotificationCenter::removeAllObservers(CCObject* target) {
    int removed = 0;
    for (CCObject* o : m_observers->items()) {
        CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(o);
        if (!observer->isRemoved() && observer->getTarget() == target) {
            observer->markRemoved();
            ++removed;
        }
    }
    removeMarked();
    return removed;
}

void CCNotificationCenter::registerScriptObserver(CCObject* target, int handler, const char* name) {
    if (!name) return;
    // One handler per (target, name): a new one replaces the old, whose id
    // goes back to the script host.
    unregisterScriptObserver(target, name);
    CCNotificationObserver* observer = new CCNotificationObserver(target, nullptr, name, nullptr);
    observer->setHandler(handler);
    m_observers->addObject(observer);
    observer->release();
}

void CCNotificationCenter::unregisterScriptObserver(CCObject* target, const char* name) {
    for (CCObject* o : m_observers->items()) {
        CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(o);
        // Only live script observers (nonzero handler) are considered here; selector observers
        // with the same pair stay.
        if (observer->isRemoved() || observer->getHandler() == 0) continue;
        if (observer->getTarget() != target || !sameName(observer->getName(), name)) continue;
        observer->markRemoved();
        if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine()) {
            engine->removeScriptHandler(observer->getHandler());
        }
        // Zeroing the handler means the id cannot be handed back to the script host a second time.
        observer->setHandler(0);
    }
    removeMarked();
}

void CCNotificationCenter::postNotification(const char* name) { postNotification(name, nullptr); }

void CCNotificationCenter::postNotification(const char* name, CCObject* object) {
    if (!name) return;
    // Observers added during this post are past the end and wait for the next.
    const unsigned int count = m_observers->count();
    ++m_nPosting;
    // Retaining keeps the array alive for the whole walk even if the center releases it inside a
    // callback.
    m_observers->retain();
    // Observers are only marked during a post, so indices stay stable; i < count() also guards the
    // walk.
    for (unsigned int i = 0; i < count && i < m_observers->count(); ++i) {
        CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(m_observers->objectAtIndex(i));
        if (observer->isRemoved() || !sameName(observer->getName(), name)) continue;
        // Skips only when both objects are set and differ: an observer for A ignores a post of B
        // but hears posts of A or with no object, and an observer with no object hears every post.
        if (observer->getObject() != object && observer->getObject() != nullptr && object != nullptr) continue;
        // Keeps the observer alive through its own callback.
        observer->retain();
        if (observer->getHandler() != 0) {
            if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine()) {
                engine->executeNotificationEvent(this, name);
            }
        } else {
            observer->performSelector(object);
        }
        observer->release();
    }
    m_observers->release();
    --m_nPosting;
    // Runs the deferred sweep only once the outermost post has decremented m_nPosting to zero.
    removeMarked();
}

// Returns the first live script observer's handler for name, whatever its target.
int CCNotificationCenter::getObserverHandlerByName(const char* name) {
    for (CCObject* o : m_observers->items()) {
        CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(o);
        if (!observer->isRemoved() && observer->getHandler() && sameName(observer->getName(), name)) {
            return observer->getHandler();
        }
    }
    return 0;
}

NS_CC_END
