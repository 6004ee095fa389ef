/*
 * Sorts code points beyond ASCII into line-break classes. Negative codes get the object class,
 * codes in the punctuation ranges go through a table of dashes, blanks, opening and closing marks,
 * surrogate halves get their own classes, and the rest split into ideographs and words by the CJK
 * test.
 */
#include "RLineBreak.h"

#include "ccUTF8.h"

NS_CC_EXT_BEGIN

namespace {

// A linear scan; the lists are short.
bool isOneOf(int code, std::initializer_list<unsigned short> list) {
    for (unsigned short c : list)
        if (c == code) return true;
    return false;
}

// Punctuation of the general and CJK blocks and the full-width forms.
ERBreakClass punctuationClass(int code) {
    if (code == 0x2010 || code == 0x2013 || code == 0x2014) return e_break_dash;
    if (code == 0x3000) return e_break_blank;
    if (isOneOf(code, {0x2018, 0x201C, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016, 0x3018, 0x301A,
                       0xFF08, 0xFF3B, 0xFF5B}))
        return e_break_open;
    if (isOneOf(code, {0x2019, 0x201D, 0x2026, 0x3001, 0x3002, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015,
                       0x3017, 0x3019, 0x301B, 0x30FC, 0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F,
                       0xFF3D, 0xFF5D, 0xFF61, 0xFF64}))
        return e_break_close;
    // Unlisted codes in the punctuation ranges split at 0x3000: 0xFF10 becomes an ideograph,
    // 0x2020 a word.
    return code >= 0x3000 ? e_break_ideograph : e_break_word;
}

}  // namespace

ERBreakClass rbreak::beyondAscii(int code) {
    if (code < 0) return e_break_object;
    // Only these ranges reach the punctuation table; everything else skips it.
    if ((code >= 0x2010 && code <= 0x2026) || (code >= 0x3000 && code <= 0x301B) || code == 0x30FC ||
        (code >= 0xFF00 && code <= 0xFF64))
        return punctuationClass(code);
    if (code >= 0xD800 && code <= 0xDBFF) return e_break_high_half;
    if (code >= 0xDC00 && code <= 0xDFFF) return e_break_low_half;
    return cc_unicode_is_cjk((unsigned int)code) ? e_break_ideograph : e_break_word;
}

NS_CC_EXT_END
