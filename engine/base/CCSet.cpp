/*
 * Keeps a std::set of distinct object pointers, and the set holds one reference to each member.
 * Adding an object retains it once, and removing it or destroying the set releases it once.
 */
#include "CCSet.h"

NS_CC_BEGIN

CCSet::CCSet(const CCSet& other) : CCObject() {
    // Calls CCObject() rather than copying the base, so the copy gets a fresh id and a single
    // reference of its own, then retains each shared member.
    for (CCObject* o : other.m_set) addObject(o);
}

CCSet::~CCSet() { removeAllObjects(); }

CCSet* CCSet::create() {
    CCSet* s = new CCSet();
    s->autorelease();
    return s;
}

// Not autoreleased: the returned set holds one reference that the caller must release.
CCSet* CCSet::copy() { return new CCSet(*this); }

void CCSet::addObject(CCObject* object) {
    // Null and duplicates are ignored, so each member is retained exactly once no matter how often
    // it is added.
    if (!object || m_set.count(object)) return;
    object->retain();
    m_set.insert(object);
}

void CCSet::removeObject(CCObject* object) {
    auto it = m_set.find(object);
    if (it == m_set.end()) return;
    m_set.erase(it);
    object->release();
}

void CCSet::removeAllObjects() {
    // Emptying the member set before releasing means an object whose destructor reaches back into
    // this set finds it already empty.
    std::set<CCObject*> old;
    old.swap(m_set);
    for (CCObject* o : old) o->release();
}

bool CCSet::containsObject(CCObject* object) const { return m_set.count(object) != 0; }

NS_CC_END
