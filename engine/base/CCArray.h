// An ordered list of retained objects.
#pragma once

#include <vector>

#include "CCObject.h"

NS_CC_BEGIN

class CCArray : public CCObject {
public:
    static CCArray* create();
    static CCArray* createWithObject(CCObject* object);
    // Reading stops at the first null argument.
    static CCArray* create(CCObject* object, ...);   // null-terminated
    static CCArray* createWithArray(CCArray* other);
    static CCArray* createWithCapacity(unsigned int capacity);

    CCArray() = default;
    ~CCArray() override;
    // Always succeeds; an array is ready to use after construction.
    bool init() { return true; }
    bool initWithCapacity(unsigned int capacity);
    bool initWithArray(CCArray* other);

    // This is the number of occupied slots, with duplicates counted.
    unsigned int count() const { return static_cast<unsigned int>(m_items.size()); }
    // This is the reserved storage, which is at least count().
    unsigned int capacity() const { return static_cast<unsigned int>(m_items.capacity()); }
    // Index of the object, or UINT_MAX when absent.
    unsigned int indexOfObject(CCObject* object) const;
    // Null when the index is out of range.
    CCObject* objectAtIndex(unsigned int index) const;
    CCObject* lastObject() const;
    // Picks a slot with std::rand and returns null when the array is empty.
    CCObject* randomObject() const;
    bool containsObject(CCObject* object) const;
    // Returns false for null or a different count; otherwise the elements are compared pairwise
    // with isEqual.
    bool isEqualToArray(CCArray* other) const;

    // Retains the object; a null object is ignored.
    void addObject(CCObject* object);
    void addObjectsFromArray(CCArray* other);
    // A null object is ignored; an index past the end appends.
    void insertObject(CCObject* object, unsigned int index);
    // Passing false leaves the array's reference with the caller, who must release it later.
    void removeLastObject(bool releaseObj = true);
    void removeObject(CCObject* object, bool releaseObj = true);
    void removeObjectAtIndex(unsigned int index, bool releaseObj = true);
    // Removes one occurrence per entry in other; other may be this array.
    void removeObjectsInArray(CCArray* other);
    void removeAllObjects();
    // This is the same as removeObject, order preserved.
    void fastRemoveObject(CCObject* object);
    void fastRemoveObjectAtIndex(unsigned int index);
    void exchangeObject(CCObject* object1, CCObject* object2);
    void exchangeObjectAtIndex(unsigned int index1, unsigned int index2);
    // Does nothing on an out-of-range index or a null object; passing false hands the old
    // reference to the caller.
    void replaceObjectAtIndex(unsigned int index, CCObject* object, bool releaseObject = true);
    void reverseObjects();
    // shrink_to_fit is a request the library may ignore.
    void reduceMemoryFootprint() { m_items.shrink_to_fit(); }

    CCObject* copyWithZone(CCZone* zone) override;

    // Direct access for iteration; do not change the list through it.
    const std::vector<CCObject*>& items() const { return m_items; }
    // Writes through this reference skip retain and release, so the caller must keep one retain
    // per slot itself.
    std::vector<CCObject*>& mutableItems() { return m_items; }

private:
    // Each entry owns one retain, taken by the method that stored it.
    std::vector<CCObject*> m_items;
};

NS_CC_END

// Iterates over a snapshot-free index walk; the body must not remove items
// before the current index.
#define CCARRAY_FOREACH(__array__, __object__)                                         \
    if ((__array__) && (__array__)->count() > 0)                                       \
        for (unsigned int __idx__ = 0;                                                 \
             __idx__ < (__array__)->count() &&                                         \
             (((__object__) = (__array__)->objectAtIndex(__idx__)) != nullptr || true); \
             ++__idx__)

#define CCARRAY_FOREACH_REVERSE(__array__, __object__)                                 \
    if ((__array__) && (__array__)->count() > 0)                                       \
        for (unsigned int __ridx__ = (__array__)->count(); __ridx__-- > 0 &&            \
             (((__object__) = (__array__)->objectAtIndex(__ridx__)) != nullptr || true);)
