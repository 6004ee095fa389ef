// Where a wrapped line may end between two neighbouring elements of a
// block. Latin words stay whole: a line may end after a blank or after a
// dash inside a word ("well-" / "known"), never between two letters, and
// blanks never start a wrapped line (they hang at the end of the one
// before). Ideographic text (CJK, kana, Hangul) may end a line between any
// two characters, except before closing punctuation and after opening
// punctuation. Pictures and other inline objects may end a line on either
// side. The two halves of a surrogate pair are never parted.
//
// Characters are UTF-16 units; anything that is not a character (a
// picture, a node graph) is given as kRNoText.
#pragma once

#include "ccMacros.h"

NS_CC_EXT_BEGIN

const int kRNoText = -1;

// A blank: it hangs past the line's end rather than start the next line.
bool rIsBlank(int code);
// May a wrapped line end between `before` and `after`? `prior` is the
// character before `before` (kRNoText at the start of a block): a dash
// that opens a word ("-5", "-x") holds on to it.
bool rCanBreakBetween(int prior, int before, int after);
// May a word too long for its line be cut between them? (Not inside a
// surrogate pair.)
bool rCanCutBetween(int before, int after);

NS_CC_EXT_END
