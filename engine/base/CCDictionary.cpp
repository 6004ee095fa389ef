/*
 * Stores entries as heap CCDictElement records in an insertion-ordered vector, plus a hash map
 * from the text or integer key to the same record; both must change together. The first setObject
 * call fixes the dictionary's key kind, and later calls with the other kind are logged and
 * dropped. Each stored object holds one retain, taken on insert and given back on replace or
 * removal; lookups return borrowed pointers.
 */
#include "CCDictionary.h"

#include <algorithm>
#include <cstdlib>

#include "CCLog.h"

NS_CC_BEGIN

CCDictionary::~CCDictionary() { removeAllObjects(); }

CCDictionary* CCDictionary::create() {
    CCDictionary* d = new CCDictionary();
    d->autorelease();
    return d;
}

CCDictionary* CCDictionary::createWithDictionary(CCDictionary* src) {
    CCDictionary* d = static_cast<CCDictionary*>(src->copy());
    d->autorelease();
    return d;
}

CCArray* CCDictionary::allKeys() {
    // The key objects are autoreleased and retained only by the returned array.
    CCArray* keys = CCArray::createWithCapacity(count());
    for (CCDictElement* e : m_elements) {
        if (m_eDictType == kCCDictStr) {
            keys->addObject(CCString::create(e->m_strKey));
        } else {
            keys->addObject(CCInteger::create(static_cast<int>(e->m_iKey)));
        }
    }
    return keys;
}

CCArray* CCDictionary::allKeysForObject(CCObject* object) {
    CCArray* keys = CCArray::create();
    for (CCDictElement* e : m_elements) {
        // Matching is by pointer identity, not isEqual, so equal but distinct objects are not
        // reported.
        if (e->m_pObject != object) continue;
        if (m_eDictType == kCCDictStr) {
            keys->addObject(CCString::create(e->m_strKey));
        } else {
            keys->addObject(CCInteger::create(static_cast<int>(e->m_iKey)));
        }
    }
    return keys;
}

CCDictElement* CCDictionary::findStr(const std::string& key) const {
    auto it = m_byStr.find(key);
    return it == m_byStr.end() ? nullptr : it->second;
}

CCDictElement* CCDictionary::findInt(intptr_t key) const {
    auto it = m_byInt.find(key);
    return it == m_byInt.end() ? nullptr : it->second;
}

CCObject* CCDictionary::objectForKey(const std::string& key) {
    CCDictElement* e = findStr(key);
    return e ? e->m_pObject : nullptr;
}

CCObject* CCDictionary::objectForKey(intptr_t key) {
    CCDictElement* e = findInt(key);
    return e ? e->m_pObject : nullptr;
}

namespace {
const CCString* emptyText() {
    // This string is built once and never released, so the pointer returned for misses stays valid
    // for the whole run and is shared by every caller.
    static CCString* empty = new CCString("");
    return empty;
}
}  // namespace

const CCString* CCDictionary::valueForKey(const std::string& key) {
    // A member that exists but is not a CCString also yields the empty text.
    CCString* s = dynamic_cast<CCString*>(objectForKey(key));
    return s ? s : emptyText();
}

const CCString* CCDictionary::valueForKey(intptr_t key) {
    CCString* s = dynamic_cast<CCString*>(objectForKey(key));
    return s ? s : emptyText();
}

void CCDictionary::setObject(CCObject* object, const std::string& key) {
    if (!object) return;
    if (m_eDictType == kCCDictInt) {
        CCLOG("CCDictionary: text key '%s' in a dictionary of integer keys ignored", key.c_str());
        return;
    }
    // The first text key fixes the kind; an empty dictionary accepts either kind.
    m_eDictType = kCCDictStr;
    // The new object is retained before the old one is released, so storing the same object again
    // under its key keeps it alive.
    object->retain();
    if (CCDictElement* e = findStr(key)) {
        e->m_pObject->release();
        e->m_pObject = object;
        return;
    }
    CCDictElement* e = new CCDictElement();
    e->m_strKey = key;
    e->m_pObject = object;
    m_elements.push_back(e);
    // A new record goes into both the order vector and the lookup map.
    m_byStr[key] = e;
}

void CCDictionary::setObject(CCObject* object, intptr_t key) {
    if (!object) return;
    if (m_eDictType == kCCDictStr) {
        CCLOG("CCDictionary: integer key %ld in a dictionary of text keys ignored", static_cast<long>(key));
        return;
    }
    m_eDictType = kCCDictInt;
    object->retain();
    if (CCDictElement* e = findInt(key)) {
        e->m_pObject->release();
        e->m_pObject = object;
        return;
    }
    CCDictElement* e = new CCDictElement();
    e->m_iKey = key;
    e->m_pObject = object;
    m_elements.push_back(e);
    m_byInt[key] = e;
}

void CCDictionary::eraseElement(CCDictElement* e) {
    // Finding the record is a linear scan, so removal costs time in proportion to the size.
    auto it = std::find(m_elements.begin(), m_elements.end(), e);
    if (it != m_elements.end()) m_elements.erase(it);
    // The dictionary's key kind decides which map holds the record.
    if (m_eDictType == kCCDictStr) {
        m_byStr.erase(e->m_strKey);
    } else {
        m_byInt.erase(e->m_iKey);
    }
    // The record is unlinked from both containers and deleted before its object is released, so
    // anything the release triggers sees the dictionary without it.
    CCObject* object = e->m_pObject;
    delete e;
    object->release();
}

void CCDictionary::removeObjectForKey(const std::string& key) {
    if (CCDictElement* e = findStr(key)) eraseElement(e);
}

void CCDictionary::removeObjectForKey(intptr_t key) {
    if (CCDictElement* e = findInt(key)) eraseElement(e);
}

void CCDictionary::removeObjectForElememt(CCDictElement* element) {
    if (element) eraseElement(element);
}

void CCDictionary::removeAllObjects() {
    std::vector<CCDictElement*> old;
    // The containers are emptied first, so code run by a release sees an empty dictionary.
    old.swap(m_elements);
    m_byStr.clear();
    m_byInt.clear();
    for (CCDictElement* e : old) {
        CCObject* object = e->m_pObject;
        delete e;
        object->release();
    }
}

CCObject* CCDictionary::randomObject() {
    if (m_elements.empty()) return nullptr;
    // For example, 4 elements and rand() returning 10 pick element 2.
    return m_elements[static_cast<size_t>(std::rand()) % m_elements.size()]->m_pObject;
}

CCObject* CCDictionary::copyWithZone(CCZone*) {
    CCDictionary* d = new CCDictionary();
    for (CCDictElement* e : m_elements) {
        // Entries are re-added through setObject in order, which retains each value and carries
        // over the key kind; an empty source yields a copy of unknown kind.
        if (m_eDictType == kCCDictStr) {
            d->setObject(e->m_pObject, e->m_strKey);
        } else {
            d->setObject(e->m_pObject, e->m_iKey);
        }
    }
    return d;
}

NS_CC_END
