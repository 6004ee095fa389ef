#pragma once
// The formation grid's geometry: nine slots laid out in a 960 x 640 design
// frame and moved to the real window by half the difference in each
// direction. Slots 0-2 are the right-hand column from top to bottom, 3-5 the
// middle one and 6-8 the left-hand one; the slot index is also the hero's
// place in the saved team. Main thread only (reads the director's window
// size).

#include "CCGeometry.h"

// A point farther than this from every slot is on no slot.
const float kLegionSlotReach = 158.f;

// The screen position of a slot; (0, 0) outside 0 to 8.
cocos2d::CCPoint calcLegionPosByIndex(int slot);
// A screen point moved into the design frame.
cocos2d::CCPoint shiftLegionPosition(const cocos2d::CCPoint& p);
// The nearest slot to a screen point (the first of equally near ones); -1
// when it is farther than kLegionSlotReach.
int calcNearestPosIndex(cocos2d::CCPoint p);
// The drawing order of a unit on the slot (lower rows over upper ones);
// -1 outside 0 to 8.
int calcZOrderByIndex(int slot);
