#pragma once
// The flying number of a hit: a damage, heal or critical number drawn from
// a digit atlas, and/or a picture naming the kind of hit, popping up and
// rising away.
//
// | kind | picture                | number atlas (glyphs)                     |
// |------|------------------------|-------------------------------------------|
// | 2    | "number/shanbi.png"    | damage or heal (36 x 48)                  |
// | 3    | "number/baoji.png"     | "number/critNum.png" (49 x 65) on         |
// |      |                        | "number/crit_BG.png"                      |
// | 4    | "number/gedang.png"    | damage or heal                            |
// | 5    | "number/fanshang.png"  | damage or heal                            |
// | 6    | "number/immune.png"    | damage or heal                            |
// | else | none                   | "number/damageNum.png" below 0, else      |
// |      |                        | "number/healNum.png" (36 x 48)            |
//
// A value of 0 shows no number. The text is ":<|value|>"; every atlas
// draws ":" with the glyph after "9". After the delay the group pops to
// 1.2 and settles at 1.0 in 0.1 s, waits 0.3 s, rises to (pos x - 20,
// pos y + 70) in 0.5 s while fading out, then the node empties itself and
// leaves its parent.
//
// Autoreleased; the parent it is added to holds it. Main thread only.

#include "CCNode.h"

class CDamgeFlyUtil : public cocos2d::CCNode {
public:
    // The number node placed at pos, or null when there is nothing to show
    // (value 0 of a kind without a picture).
    static CDamgeFlyUtil* GenerateAction(int kind, int value, cocos2d::CCPoint pos, float delay);
    // Removes every child with cleanup, then the node itself.
    void OnCompleted();

private:
    CDamgeFlyUtil() = default;
};

// The text of a flying number, ":" and the magnitude ("250" for -250).
void FormatFlyingNumber(char* out, size_t size, int value);
