// The engine's one UTF-8 reader and writer: every label, text field and
// parser that turns bytes into characters goes through it, so they all
// answer alike for bad input.
//
// Bad bytes: a sequence that is not well-formed UTF-8 (a stray continuation
// byte, an overlong form, a surrogate, a value above U+10FFFF, or a
// sequence cut short) becomes one U+FFFD for its longest valid beginning
// (at least one byte), and reading goes on after it. Nothing is ever read
// past the given length.
//
// Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ccMacros.h"

NS_CC_BEGIN

const unsigned int kCCUnicodeReplacement = 0xFFFD;

// Decodes the character at the start of s (length > 0): its code point
// (U+FFFD for bad bytes) and the number of bytes it takes (at least 1).
size_t cc_utf8_decode(const char* s, size_t length, unsigned int* codepoint);

// The code points of a text.
std::vector<unsigned int> cc_utf8_to_codepoints(const char* s, size_t length);
std::vector<unsigned int> cc_utf8_to_codepoints(const std::string& s);

// Appends the UTF-8 form of a code point (U+FFFD for surrogates and values
// above U+10FFFF).
void cc_utf8_append(std::string& out, unsigned int codepoint);

// UTF-16 of the first `length` bytes (up to the terminating zero when
// length is negative): a new zero-terminated array the caller deletes
// with delete[], null for a null text. Characters above U+FFFF become a
// surrogate pair. *rUtf16Size, when given, gets the number of units
// without the terminator.
unsigned short* cc_utf8_to_utf16(const char* str, int length = -1, int* rUtf16Size = nullptr);

// UTF-8 of `len` UTF-16 units (up to the terminating zero when len is
// negative): a new zero-terminated array the caller deletes with delete[],
// null for a null text. A lone surrogate becomes U+FFFD. *items_read gets
// the units read, *items_written the bytes written (terminator excluded).
char* cc_utf16_to_utf8(const unsigned short* str, long len, long* items_read, long* items_written);

// Units before the terminating zero.
int cc_wcslen(const unsigned short* str);

// The byte length of the longest beginning of s that is well-formed UTF-8
// (length itself when all of s is). A U+FFFD written out in the text is
// well-formed; only bad sequences end the beginning.
size_t cc_utf8_valid_prefix(const char* s, size_t length);

// Characters in the first `max` bytes of p (up to the terminating zero
// when max is negative), each bad sequence counting as one.
long cc_utf8_strlen(const char* p, int max = -1);

// The byte length of the longest beginning of s that is at most maxBytes
// long and does not end inside a character.
size_t cc_utf8_cut_bytes(const char* s, size_t length, size_t maxBytes);

// The byte length of the first maxChars characters of s (all of s when it
// has fewer).
size_t cc_utf8_cut_chars(const char* s, size_t length, size_t maxChars);

// Characters of the CJK scripts (ideographs, kana, hangul, their
// punctuation and full-width forms), between which a line may break
// without a blank.
bool cc_unicode_is_cjk(unsigned int codepoint);

// Where the last character of s starts (0 for an empty text).
size_t cc_utf8_last_char_offset(const char* s, size_t length);

NS_CC_END
