// Boxed values: text, booleans and numbers as engine objects.
#pragma once

#include <string>

#include "CCObject.h"

NS_CC_BEGIN

class CCString : public CCObject {
public:
    CCString() = default;
    // Null text becomes an empty string.
    explicit CCString(const char* text) : m_sString(text ? text : "") {}
    explicit CCString(const std::string& text) : m_sString(text) {}

    // Autoreleased: the caller must retain the result to keep it past the current pool drain.
    static CCString* create(const std::string& text);
    static CCString* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static CCString* createWithData(const unsigned char* data, unsigned long length);
    static CCString* createWithContentsOfFile(const char* fileName);

    bool initWithFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int intValue() const;
    unsigned int uintValue() const;
    float floatValue() const;
    double doubleValue() const;
    // True for "1", "true" (any case) and other non-zero numbers' first
    // letters, as the engine's stock rule: not "0", "false" or empty.
    bool boolValue() const;
    const char* getCString() const { return m_sString.c_str(); }
    // Counts bytes, not characters, so multi-byte UTF-8 text reports more than its visible length.
    unsigned int length() const { return static_cast<unsigned int>(m_sString.length()); }
    // Null is compared as an empty string. The result is negative, zero or positive, like
    // std::string::compare.
    int compare(const char* text) const { return m_sString.compare(text ? text : ""); }
    bool isEqual(const CCObject* object) override;
    CCObject* copyWithZone(CCZone* zone) override;

    // Public, and nothing re-validates it, so code may edit the text directly.
    std::string m_sString;
};

#define CCStringMake(str) cocos2d::CCString::create(str)
#define ccs CCStringMake


// The boxed numeric types are immutable once built and have no setter.
class CCBool : public CCObject {
public:
    explicit CCBool(bool v) : m_bValue(v) {}
    bool getValue() const { return m_bValue; }
    static CCBool* create(bool v);

private:
    bool m_bValue;
};

class CCInteger : public CCObject {
public:
    explicit CCInteger(int v) : m_nValue(v) {}
    int getValue() const { return m_nValue; }
    static CCInteger* create(int v);

private:
    int m_nValue;
};

class CCFloat : public CCObject {
public:
    explicit CCFloat(float v) : m_fValue(v) {}
    float getValue() const { return m_fValue; }
    static CCFloat* create(float v);

private:
    float m_fValue;
};

class CCDouble : public CCObject {
public:
    explicit CCDouble(double v) : m_dValue(v) {}
    double getValue() const { return m_dValue; }
    static CCDouble* create(double v);

private:
    double m_dValue;
};

NS_CC_END
