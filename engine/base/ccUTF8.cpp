/*
 * Converts between UTF-8, code points and UTF-16 with strict UTF-8 validation. Every reader is
 * built on cc_utf8_decode, which consumes one sequence or one run of bad bytes and reports a
 * replacement code point for the latter. The counting, cutting and prefix functions walk the text
 * through the same decoder, so they all agree on where characters start.
 */
#include "ccUTF8.h"

#include <algorithm>
#include <cstring>

NS_CC_BEGIN

namespace {

// The range the byte after a lead byte may take; the later continuation
// bytes are always 0x80..0xBF. Narrower ranges rule out overlong forms
// (E0, F0), surrogates (ED) and values above U+10FFFF (F4).
bool secondByteFits(unsigned char lead, unsigned char b) {
    switch (lead) {
    case 0xE0: return b >= 0xA0 && b <= 0xBF;
    case 0xED: return b >= 0x80 && b <= 0x9F;
    case 0xF0: return b >= 0x90 && b <= 0xBF;
    case 0xF4: return b >= 0x80 && b <= 0x8F;
    default: return b >= 0x80 && b <= 0xBF;
    }
}

bool isSurrogate(unsigned int cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

}  // namespace

size_t cc_utf8_decode(const char* s, size_t length, unsigned int* codepoint) {
    // Precondition: length is at least 1, because the first byte is read unchecked.
    const unsigned char lead = (unsigned char)s[0];
    size_t need;
    unsigned int cp;
    // Leads C0, C1 and F5..FF, and stray continuation bytes, fall to the final branch and count as
    // one bad byte.
    if (lead < 0x80) {
        *codepoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        cp = lead & 0x07;
    } else {
        *codepoint = kCCUnicodeReplacement;
        return 1;
    }
    for (size_t i = 1; i <= need; ++i) {
        // A sequence cut short by the end of input counts as invalid: E2 82 with length 2 passes
        // i=1, fails at i=2 and returns 2.
        const unsigned char b = i < length ? (unsigned char)s[i] : 0;
        const bool fits = i < length && (i == 1 ? secondByteFits(lead, b) : (b >= 0x80 && b <= 0xBF));
        if (!fits) {
            *codepoint = kCCUnicodeReplacement;
            // Only the bytes before the offending one are consumed, so that byte is read again as
            // the next lead: C3 41 yields a replacement for C3, then 'A'.
            return i;
        }
        // Six payload bits are taken per continuation byte: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    *codepoint = cp;
    return need + 1;
}

std::vector<unsigned int> cc_utf8_to_codepoints(const char* s, size_t length) {
    std::vector<unsigned int> out;
    if (!s) return out;
    // Reserving length entries is an upper bound, since every code point uses at least one byte.
    out.reserve(length);
    for (size_t i = 0; i < length;) {
        unsigned int cp;
        i += cc_utf8_decode(s + i, length - i, &cp);
        out.push_back(cp);
    }
    return out;
}

std::vector<unsigned int> cc_utf8_to_codepoints(const std::string& s) {
    return cc_utf8_to_codepoints(s.data(), s.size());
}

void cc_utf8_append(std::string& out, unsigned int cp) {
    // Surrogates and values past U+10FFFF cannot be encoded in UTF-8, so they are written as the
    // replacement character.
    if (isSurrogate(cp) || cp > 0x10FFFF) cp = kCCUnicodeReplacement;
    if (cp < 0x80) {
        out += (char)cp;
    } else if (cp < 0x800) {
        out += (char)(0xC0 | (cp >> 6));
        out += (char)(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += (char)(0xE0 | (cp >> 12));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    } else {
        out += (char)(0xF0 | (cp >> 18));
        out += (char)(0x80 | ((cp >> 12) & 0x3F));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    }
}

unsigned short* cc_utf8_to_utf16(const char* str, int length, int* rUtf16Size) {
    if (rUtf16Size) *rUtf16Size = 0;
    if (!str) return nullptr;
    // A negative length means the text runs up to its NUL.
    const size_t n = length < 0 ? strlen(str) : (size_t)length;
    std::vector<unsigned short> units;
    units.reserve(n + 1);
    for (unsigned int cp : cc_utf8_to_codepoints(str, n)) {
        if (cp >= 0x10000) {
            // Code points above the BMP become a surrogate pair: U+1F600 becomes 0xF600 after the
            // subtraction, giving D800|0x3D = D83D and DC00|0x200 = DE00.
            cp -= 0x10000;
            units.push_back((unsigned short)(0xD800 | (cp >> 10)));
            units.push_back((unsigned short)(0xDC00 | (cp & 0x3FF)));
        } else {
            units.push_back((unsigned short)cp);
        }
    }
    // The buffer is allocated with new[] and NUL-terminated. The reported size excludes the
    // terminator, and the caller frees it with delete[].
    unsigned short* out = new unsigned short[units.size() + 1];
    std::copy(units.begin(), units.end(), out);
    out[units.size()] = 0;
    if (rUtf16Size) *rUtf16Size = (int)units.size();
    return out;
}

int cc_wcslen(const unsigned short* str) {
    int n = 0;
    if (str)
        while (str[n]) ++n;
    return n;
}

char* cc_utf16_to_utf8(const unsigned short* str, long len, long* items_read, long* items_written) {
    if (items_read) *items_read = 0;
    if (items_written) *items_written = 0;
    if (!str) return nullptr;
    const long n = len < 0 ? cc_wcslen(str) : len;
    std::string text;
    for (long i = 0; i < n; ++i) {
        unsigned int u = str[i];
        // A high surrogate is joined with the next unit only when that unit is a low surrogate
        // inside the length. A lone surrogate passes to cc_utf8_append, which writes it as the
        // replacement character.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && str[i + 1] >= 0xDC00 && str[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (str[i + 1] - 0xDC00u);
            ++i;
        }
        cc_utf8_append(text, u);
    }
    char* out = new char[text.size() + 1];
    memcpy(out, text.c_str(), text.size() + 1);
    // items_read counts UTF-16 units, and items_written counts UTF-8 bytes without the terminator.
    if (items_read) *items_read = n;
    if (items_written) *items_written = (long)text.size();
    return out;
}

long cc_utf8_strlen(const char* p, int max) {
    if (!p) return 0;
    const size_t n = max < 0 ? strlen(p) : (size_t)max;
    long count = 0;
    // Each decode step counts as one character, so each run of bad bytes the decoder rejects also
    // counts as one.
    for (size_t i = 0; i < n; ++count) {
        unsigned int cp;
        i += cc_utf8_decode(p + i, n - i, &cp);
    }
    return count;
}

size_t cc_utf8_valid_prefix(const char* s, size_t length) {
    static const char kReplacement[] = "\xEF\xBF\xBD";
    size_t end = 0;
    while (end < length) {
        unsigned int cp;
        size_t step = cc_utf8_decode(s + end, length - end, &cp);
        // Stops at the first sequence the decoder rejects. A literal replacement character already
        // in the text also decodes to the replacement code point, so the three-byte match lets it
        // pass as valid.
        if (cp == kCCUnicodeReplacement && (step != 3 || memcmp(s + end, kReplacement, 3) != 0)) break;
        end += step;
    }
    return end;
}

size_t cc_utf8_cut_bytes(const char* s, size_t length, size_t maxBytes) {
    size_t end = 0;
    while (end < length) {
        unsigned int cp;
        size_t step = cc_utf8_decode(s + end, length - end, &cp);
        // The cut keeps only whole sequences: for "aé" (61 C3 A9) and maxBytes 2 it returns 1, not
        // 2.
        if (end + step > maxBytes) break;
        end += step;
    }
    return end;
}

size_t cc_utf8_cut_chars(const char* s, size_t length, size_t maxChars) {
    size_t end = 0;
    // Returns the byte offset after maxChars decode steps, or the full length if the text is
    // shorter. maxChars 0 gives 0.
    for (size_t chars = 0; end < length && chars < maxChars; ++chars) {
        unsigned int cp;
        end += cc_utf8_decode(s + end, length - end, &cp);
    }
    return end;
}

bool cc_unicode_is_cjk(unsigned int c) {
    // The ranges cover Hangul, the CJK radical, kana and ideograph blocks, compatibility and
    // fullwidth forms, and planes 2 and 3: U+4E00 is true and U+0041 is false.
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

size_t cc_utf8_last_char_offset(const char* s, size_t length) {
    // Returns the byte offset where the last decoded sequence starts: "aé" gives 1, and empty text
    // gives 0.
    size_t last = 0;
    for (size_t i = 0; i < length;) {
        unsigned int cp;
        last = i;
        i += cc_utf8_decode(s + i, length - i, &cp);
    }
    return last;
}

NS_CC_END
