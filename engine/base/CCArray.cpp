/*
 * Keeps an ordered vector of object pointers and pairs each insertion with retain() and each
 * removal with release(), unless the caller passes false to keep that reference. Each factory
 * makes an autoreleased empty array and fills it through the same add paths, so null arguments are
 * skipped there too. Lookups are linear scans that return UINT_MAX or null on a miss. Bulk
 * operations that could change the list they walk work on a copy, or swap the vector out first.
 */
#include "CCArray.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdlib>

NS_CC_BEGIN

CCArray* CCArray::create() {
    CCArray* a = new CCArray();
    a->autorelease();
    return a;
}

CCArray* CCArray::createWithObject(CCObject* object) {
    CCArray* a = create();
    a->addObject(object);
    return a;
}

CCArray* CCArray::create(CCObject* object, ...) {
    CCArray* a = create();
    va_list args;
    va_start(args, object);
    // The loop stops at the first null argument, so the caller must end the list with nullptr, and
    // anything after an early null is never read.
    for (CCObject* o = object; o; o = va_arg(args, CCObject*)) a->addObject(o);
    va_end(args);
    return a;
}

CCArray* CCArray::createWithArray(CCArray* other) {
    CCArray* a = create();
    a->addObjectsFromArray(other);
    return a;
}

CCArray* CCArray::createWithCapacity(unsigned int capacity) {
    CCArray* a = create();
    // This only reserves storage; count() stays 0.
    a->initWithCapacity(capacity);
    return a;
}

CCArray::~CCArray() { removeAllObjects(); }

bool CCArray::initWithCapacity(unsigned int capacity) {
    m_items.reserve(capacity);
    return true;
}

bool CCArray::initWithArray(CCArray* other) {
    removeAllObjects();
    addObjectsFromArray(other);
    return true;
}

unsigned int CCArray::indexOfObject(CCObject* object) const {
    auto it = std::find(m_items.begin(), m_items.end(), object);
    // The first match wins when an object appears more than once.
    return it == m_items.end() ? UINT_MAX : static_cast<unsigned int>(it - m_items.begin());
}

CCObject* CCArray::objectAtIndex(unsigned int index) const {
    return index < m_items.size() ? m_items[index] : nullptr;
}

CCObject* CCArray::lastObject() const { return m_items.empty() ? nullptr : m_items.back(); }

CCObject* CCArray::randomObject() const {
    if (m_items.empty()) return nullptr;
    // For example, 3 items and rand() returning 7 give index 7 % 3 = 1.
    return m_items[static_cast<size_t>(std::rand()) % m_items.size()];
}

bool CCArray::containsObject(CCObject* object) const { return indexOfObject(object) != UINT_MAX; }

bool CCArray::isEqualToArray(CCArray* other) const {
    if (!other || other->count() != count()) return false;
    for (unsigned int i = 0; i < count(); ++i) {
        // Elements are compared in order with each element's own isEqual, so the same objects in a
        // different order are unequal.
        if (!m_items[i]->isEqual(other->m_items[i])) return false;
    }
    return true;
}

void CCArray::addObject(CCObject* object) {
    if (!object) return;
    object->retain();
    m_items.push_back(object);
}

void CCArray::addObjectsFromArray(CCArray* other) {
    // Appending an array to itself walks a copy, because push_back on the walked vector could
    // reallocate it; [A,B] becomes [A,B,A,B] and each object gains one retain per copy.
    if (!other || other == this) {
        if (other == this) {
            std::vector<CCObject*> copy = m_items;
            for (CCObject* o : copy) addObject(o);
        }
        return;
    }
    for (CCObject* o : other->m_items) addObject(o);
}

void CCArray::insertObject(CCObject* object, unsigned int index) {
    if (!object) return;
    // An index past the end is clamped to an append: index 10 on a 3-item array inserts at 3.
    if (index > m_items.size()) index = count();
    object->retain();
    m_items.insert(m_items.begin() + index, object);
}

void CCArray::removeLastObject(bool releaseObj) {
    if (m_items.empty()) return;
    CCObject* o = m_items.back();
    // The slot is removed before release, so any code run by the release sees the array already
    // shortened.
    m_items.pop_back();
    if (releaseObj) o->release();
}

void CCArray::removeObject(CCObject* object, bool releaseObj) {
    unsigned int index = indexOfObject(object);
    if (index != UINT_MAX) removeObjectAtIndex(index, releaseObj);
}

void CCArray::removeObjectAtIndex(unsigned int index, bool releaseObj) {
    if (index >= m_items.size()) return;
    CCObject* o = m_items[index];
    // Erasing shifts every later item down one place, which keeps the order at linear cost.
    m_items.erase(m_items.begin() + index);
    if (releaseObj) o->release();
}

void CCArray::removeObjectsInArray(CCArray* other) {
    if (!other) return;
    // The list is copied because other may be this array, and removeObject would shrink the vector
    // being walked.
    std::vector<CCObject*> copy = other->m_items;
    // Each call removes only the first match, so an object listed twice in other removes two
    // occurrences here.
    for (CCObject* o : copy) removeObject(o);
}

void CCArray::removeAllObjects() {
    std::vector<CCObject*> old;
    // The vector is emptied before any release, so destructors run by those releases see an empty
    // array.
    old.swap(m_items);
    for (CCObject* o : old) o->release();
}

// This behaves exactly like removeObject and keeps the order.
void CCArray::fastRemoveObject(CCObject* object) { removeObject(object); }

void CCArray::fastRemoveObjectAtIndex(unsigned int index) { removeObjectAtIndex(index); }

void CCArray::exchangeObject(CCObject* object1, CCObject* object2) {
    unsigned int i1 = indexOfObject(object1);
    unsigned int i2 = indexOfObject(object2);
    if (i1 != UINT_MAX && i2 != UINT_MAX) exchangeObjectAtIndex(i1, i2);
}

void CCArray::exchangeObjectAtIndex(unsigned int index1, unsigned int index2) {
    if (index1 < m_items.size() && index2 < m_items.size()) std::swap(m_items[index1], m_items[index2]);
}

void CCArray::replaceObjectAtIndex(unsigned int index, CCObject* object, bool releaseObject) {
    if (index >= m_items.size() || !object) return;
    // The new object is retained before the old one is released, so putting the same object back
    // in its slot leaves its count unchanged.
    object->retain();
    CCObject* old = m_items[index];
    m_items[index] = object;
    if (releaseObject) old->release();
}

void CCArray::reverseObjects() { std::reverse(m_items.begin(), m_items.end()); }

CCObject* CCArray::copyWithZone(CCZone*) {
    // The copy is not autoreleased; the caller owns the new array, which holds its own retain on
    // every element.
    CCArray* a = new CCArray();
    a->addObjectsFromArray(this);
    return a;
}

NS_CC_END
