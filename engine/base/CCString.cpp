/*
 * Implements the boxed value classes. Each create returns an autoreleased object, and copies
 * return one reference for the caller. Text comes from a printf-style format, raw bytes or a whole
 * file read through the file utilities. The number accessors parse the stored text with the C
 * library on each call.
 */
#include "CCString.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CCFileUtils.h"

NS_CC_BEGIN

namespace {
// Formats in two passes: the first call measures with a copy of the va_list, because vsnprintf
// consumes the list it is given, and the second writes into a buffer of the exact size plus the
// terminator.
std::string formatArgs(const char* format, va_list args) {
    if (!format) return std::string();
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A format error (negative result) or an empty result gives an empty string.
    if (n <= 0) return std::string();
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}
}  // namespace

CCString* CCString::create(const std::string& text) {
    CCString* s = new CCString(text);
    s->autorelease();
    return s;
}

CCString* CCString::createWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    CCString* s = create(formatArgs(format, args));
    va_end(args);
    return s;
}

CCString* CCString::createWithData(const unsigned char* data, unsigned long length) {
    // A null buffer gives an empty string rather than an error.
    if (!data) return create("");
    return create(std::string(reinterpret_cast<const char*>(data), length));
}

CCString* CCString::createWithContentsOfFile(const char* fileName) {
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(fileName, "rb", &size);
    CCString* s = createWithData(data, size);
    // The buffer is the caller's to free once its bytes are copied into the string.
    delete[] data;
    return s;
}

bool CCString::initWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    m_sString = formatArgs(format, args);
    va_end(args);
    // Always reports success, even when formatting produced an empty string.
    return true;
}

// These parse a leading number and stop at the first character that does not fit: "12abc" gives
// 12, and text with no number gives 0.
int CCString::intValue() const { return std::atoi(m_sString.c_str()); }
unsigned int CCString::uintValue() const { return static_cast<unsigned int>(std::strtoul(m_sString.c_str(), nullptr, 10)); }
float CCString::floatValue() const { return static_cast<float>(std::atof(m_sString.c_str())); }
double CCString::doubleValue() const { return std::atof(m_sString.c_str()); }

bool CCString::boolValue() const {
    if (m_sString.empty()) return false;
    // The comparison ignores case, so "FALSE" is false, but "0.0", " 0" and "no" are all true.
    if (m_sString == "0" || strcasecmp(m_sString.c_str(), "false") == 0) return false;
    return true;
}

bool CCString::isEqual(const CCObject* object) {
    // Any object that is not a CCString, including null, compares unequal.
    const CCString* other = dynamic_cast<const CCString*>(object);
    return other && other->m_sString == m_sString;
}

// The zone is ignored, and the copy holds one reference for the caller.
CCObject* CCString::copyWithZone(CCZone*) { return new CCString(m_sString); }

// Each boxed create hands back an autoreleased object.
CCBool* CCBool::create(bool v) {
    CCBool* b = new CCBool(v);
    b->autorelease();
    return b;
}

CCInteger* CCInteger::create(int v) {
    CCInteger* b = new CCInteger(v);
    b->autorelease();
    return b;
}

CCFloat* CCFloat::create(float v) {
    CCFloat* b = new CCFloat(v);
    b->autorelease();
    return b;
}

CCDouble* CCDouble::create(double v) {
    CCDouble* b = new CCDouble(v);
    b->autorelease();
    return b;
}

NS_CC_END
