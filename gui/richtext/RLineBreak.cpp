#include "RLineBreak.h"

#include <initializer_list>

NS_CC_EXT_BEGIN

namespace {

enum BreakClass {
    kWord,        // letters, digits and everything not listed below
    kBlank,
    kDash,        // a line may end after it, inside a word
    kIdeograph,   // a line may end before and after it
    kOpen,        // opening punctuation: never ends a line
    kClose,       // closing punctuation: never starts a line
    kHighHalf,    // first half of a surrogate pair
    kLowHalf,
    kObject,      // not a character
};

// Classes of the ASCII characters, read by every break test.
struct AsciiClasses {
    BreakClass of[128];
    AsciiClasses() {
        for (BreakClass& c : of) c = kWord;
        for (char c : {' ', '\t', '\n', '\r'}) of[(int)c] = kBlank;
        of[(int)'-'] = kDash;
        for (char c : {'(', '[', '{'}) of[(int)c] = kOpen;
        for (char c : {')', ']', '}', ',', '.', ';', ':', '!', '?', '%'}) of[(int)c] = kClose;
    }
};

bool isOneOf(int code, std::initializer_list<unsigned short> list) {
    for (unsigned short c : list)
        if (c == code) return true;
    return false;
}

// Punctuation of the general and CJK blocks and the full-width forms.
BreakClass punctuationClass(int code) {
    if (code == 0x2010 || code == 0x2013 || code == 0x2014) return kDash;
    if (code == 0x3000) return kBlank;
    if (isOneOf(code, {0x2018, 0x201C, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016, 0x3018, 0x301A,
                       0xFF08, 0xFF3B, 0xFF5B}))
        return kOpen;
    if (isOneOf(code, {0x2019, 0x201D, 0x2026, 0x3001, 0x3002, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015,
                       0x3017, 0x3019, 0x301B, 0x30FC, 0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F,
                       0xFF3D, 0xFF5D, 0xFF61, 0xFF64}))
        return kClose;
    return code >= 0x3000 ? kIdeograph : kWord;
}

BreakClass classOf(int code) {
    static const AsciiClasses ascii;
    if (code < 0) return kObject;
    if (code < 128) return ascii.of[code];
    if ((code >= 0x2010 && code <= 0x2026) || (code >= 0x3000 && code <= 0x301B) || code == 0x30FC ||
        (code >= 0xFF00 && code <= 0xFF64))
        return punctuationClass(code);
    if (code >= 0xD800 && code <= 0xDBFF) return kHighHalf;
    if (code >= 0xDC00 && code <= 0xDFFF) return kLowHalf;
    const bool ideographic = (code >= 0x1100 && code <= 0x11FF)      // Hangul jamo
                             || (code >= 0x2E80 && code <= 0xA4CF)   // CJK radicals .. Yi
                             || (code >= 0xAC00 && code <= 0xD7AF)   // Hangul syllables
                             || (code >= 0xF900 && code <= 0xFAFF)   // CJK compatibility
                             || (code >= 0xFE30 && code <= 0xFE4F)   // CJK compatibility forms
                             || (code >= 0xFF00 && code <= 0xFFEF);  // full and half width forms
    return ideographic ? kIdeograph : kWord;
}

bool isDigit(int code) { return code >= '0' && code <= '9'; }

}  // namespace

bool rIsBlank(int code) { return classOf(code) == kBlank; }

bool rCanCutBetween(int before, int after) { return !(classOf(before) == kHighHalf && classOf(after) == kLowHalf); }

bool rCanBreakBetween(int prior, int before, int after) {
    const BreakClass a = classOf(before), b = classOf(after);
    if (a == kHighHalf || a == kOpen) return false;
    if (b == kBlank || b == kClose || b == kLowHalf) return false;
    if (a == kBlank || a == kObject || b == kObject) return true;
    // Characters beyond the basic plane (CJK extensions, emoji) break like
    // ideographs, as a pair.
    if (a == kIdeograph || a == kLowHalf || b == kIdeograph || b == kHighHalf) return true;
    // "well-known" may end after the dash; "-5", "a -b" and "--" stay whole.
    if (a == kDash) return b == kWord && !isDigit(after) && classOf(prior) == kWord;
    return false;
}

NS_CC_EXT_END
