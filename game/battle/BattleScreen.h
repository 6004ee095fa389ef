#pragma once
// The arithmetic of the battle screen, apart from its widgets: what a team
// bar shows, where the unit tip stands, the stars and round count of the
// round label, and which picture the right-hand head uses. Main thread only
// (the picture lookup reads the file system's search paths).

#include <string>

#include "CCGeometry.h"

// The rounds a battle lasts at most; the round label counts to it once the
// star limits have passed.
const int kBattleRoundLimit = 15;

// The whole percentage a team bar shows (total over full, 0 to 100); 0 for
// a side without full health.
int teamBarPercent(float total, float full);

// Where the unit tip stands beside a pressed square (its position, width
// and anchor x): to the square's left, moved right in steps of 10 (five at
// most) while it would start left of x = 5, else at the square's edge.
cocos2d::CCPoint battleTipPosition(const cocos2d::CCPoint& square, float squareWidth, float anchorX,
                                   const cocos2d::CCSize& tip);

// The stars left and the round count shown after a 0-based round index,
// with the two star round limits of a stage.
void battleStarsAndTotal(int round, int limit1, int limit2, int& stars, int& total);

// The picture of a head made for the right side ("<name>_r.png" beside
// "<name>.png"), or "" when the content has none.
std::string rightFacingPicture(const std::string& picture);
