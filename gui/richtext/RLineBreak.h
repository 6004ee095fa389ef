// Where a wrapped line may end between two neighbouring elements of a
// block. Latin words stay whole: a line may end after a blank or after a
// dash inside a word ("well-" / "known"), never between two letters, and
// blanks never start a wrapped line (they hang at the end of the one
// before). Ideographic text (CJK, kana, Hangul) may end a line between any
// two characters, except before closing punctuation and after opening
// punctuation. Pictures and other inline objects may end a line on either
// side. The two halves of a surrogate pair are never parted.
//
// Elements are classified once (rBreakClass of their UTF-16 unit, or of
// kRNoText for anything that is not a character) and the tests read the
// classes.
#pragma once

#include <array>
#include <initializer_list>

#include "ccMacros.h"

NS_CC_EXT_BEGIN

const int kRNoText = -1;

enum ERBreakClass : unsigned char {
    e_break_word,        // letters and everything not listed below
    e_break_digit,
    e_break_blank,
    e_break_dash,        // a line may end after it, inside a word
    e_break_ideograph,   // a line may end before and after it
    e_break_open,        // opening punctuation: never ends a line
    e_break_close,       // closing punctuation: never starts a line
    e_break_high_half,   // first half of a surrogate pair
    e_break_low_half,
    e_break_object,      // not a character
};

namespace rbreak {
// The classes of the ASCII characters, the common case, read inline.
constexpr std::array<ERBreakClass, 128> asciiClasses() {
    std::array<ERBreakClass, 128> of{};
    for (ERBreakClass& c : of) c = e_break_word;
    for (int c = '0'; c <= '9'; ++c) of[c] = e_break_digit;
    for (char c : {' ', '\t', '\n', '\r'}) of[(size_t)c] = e_break_blank;
    of['-'] = e_break_dash;
    for (char c : {'(', '[', '{'}) of[(size_t)c] = e_break_open;
    for (char c : {')', ']', '}', ',', '.', ';', ':', '!', '?', '%'}) of[(size_t)c] = e_break_close;
    return of;
}
inline constexpr std::array<ERBreakClass, 128> kAscii = asciiClasses();
ERBreakClass beyondAscii(int code);
}  // namespace rbreak

inline ERBreakClass rBreakClass(int code) {
    return code >= 0 && code < 128 ? rbreak::kAscii[(size_t)code] : rbreak::beyondAscii(code);
}
inline bool rIsBlank(ERBreakClass c) { return c == e_break_blank; }
// May a wrapped line end between `before` and `after`? `prior` comes
// before `before` (e_break_object at the start of a block): a dash that
// opens a word ("-5", "-x") holds on to what follows.
inline bool rCanBreakBetween(ERBreakClass prior, ERBreakClass before, ERBreakClass after) {
    const ERBreakClass a = before, b = after;
    if (a == e_break_high_half || a == e_break_open) return false;
    if (b == e_break_blank || b == e_break_close || b == e_break_low_half) return false;
    if (a == e_break_blank || a == e_break_object || b == e_break_object) return true;
    // Characters beyond the basic plane (CJK extensions, emoji) break like
    // ideographs, as a pair.
    if (a == e_break_ideograph || a == e_break_low_half || b == e_break_ideograph || b == e_break_high_half)
        return true;
    // "well-known" may end after the dash; "-5", "a -b" and "--" stay whole.
    if (a == e_break_dash) return b == e_break_word && (prior == e_break_word || prior == e_break_digit);
    return false;
}
// May a word too long for its line be cut between them? (Not inside a
// surrogate pair.)
inline bool rCanCutBetween(ERBreakClass before, ERBreakClass after) {
    return !(before == e_break_high_half && after == e_break_low_half);
}

NS_CC_EXT_END
