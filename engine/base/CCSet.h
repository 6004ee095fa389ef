// An unordered set of retained objects (touch sets, mostly).
#pragma once

#include <set>

#include "CCObject.h"

NS_CC_BEGIN

typedef std::set<CCObject*>::iterator CCSetIterator;

// Iteration follows pointer order, not insertion order.
class CCSet : public CCObject {
public:
    CCSet() = default;
    CCSet(const CCSet& other);
    ~CCSet() override;
    static CCSet* create();

    // Returns a new set with one reference for the caller. mutableCopy is the same call.
    CCSet* copy();
    CCSet* mutableCopy() { return copy(); }
    int count() const { return static_cast<int>(m_set.size()); }
    void addObject(CCObject* object);
    void removeObject(CCObject* object);
    void removeAllObjects();
    bool containsObject(CCObject* object) const;
    // The set must not be changed while it is being walked with these iterators, or they are
    // invalidated.
    CCSetIterator begin() { return m_set.begin(); }
    CCSetIterator end() { return m_set.end(); }
    // Returns null when the set is empty; otherwise it returns the member with the lowest address.
    CCObject* anyObject() const { return m_set.empty() ? nullptr : *m_set.begin(); }

private:
    std::set<CCObject*> m_set;
};

NS_CC_END
