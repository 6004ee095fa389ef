// A dictionary of retained objects under text or integer keys (one kind of
// key per dictionary). Iteration follows insertion order.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "CCArray.h"
#include "CCString.h"

NS_CC_BEGIN

class CCDictElement {
public:
    const char* getStrKey() const { return m_strKey.c_str(); }
    intptr_t getIntKey() const { return m_iKey; }
    CCObject* getObject() const { return m_pObject; }

private:
    friend class CCDictionary;
    std::string m_strKey;
    intptr_t m_iKey = 0;
    CCObject* m_pObject = nullptr;
};

class CCDictionary : public CCObject {
public:
    enum CCDictType { kCCDictUnknown = 0, kCCDictStr, kCCDictInt };

    CCDictionary() = default;
    ~CCDictionary() override;
    static CCDictionary* create();
    static CCDictionary* createWithDictionary(CCDictionary* src);

    unsigned int count() const { return static_cast<unsigned int>(m_elements.size()); }
    // Keys as CCString or CCInteger objects, in insertion order.
    CCArray* allKeys();
    CCArray* allKeysForObject(CCObject* object);

    CCObject* objectForKey(const std::string& key);
    CCObject* objectForKey(intptr_t key);
    // The text value of a CCString member; an empty text otherwise.
    const CCString* valueForKey(const std::string& key);
    const CCString* valueForKey(intptr_t key);

    void setObject(CCObject* object, const std::string& key);
    void setObject(CCObject* object, intptr_t key);
    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(intptr_t key);
    void removeObjectForElememt(CCDictElement* element);
    void removeAllObjects();
    CCObject* randomObject();
    CCObject* copyWithZone(CCZone* zone) override;

    const std::vector<CCDictElement*>& elements() const { return m_elements; }
    CCDictType m_eDictType = kCCDictUnknown;

private:
    CCDictElement* findStr(const std::string& key) const;
    CCDictElement* findInt(intptr_t key) const;
    void eraseElement(CCDictElement* element);

    std::vector<CCDictElement*> m_elements;
    std::unordered_map<std::string, CCDictElement*> m_byStr;
    std::unordered_map<intptr_t, CCDictElement*> m_byInt;
};

NS_CC_END

// Walks the elements; the body must not remove other elements.
#define CCDICT_FOREACH(__dict__, __el__)                                           \
    if (__dict__)                                                                  \
        for (size_t __di__ = 0; __di__ < (__dict__)->elements().size() &&          \
             (((__el__) = (__dict__)->elements()[__di__]) != nullptr || true);     \
             ++__di__)
