/*
 * Maps the nine formation slots to screen points and back. A slot's design point is its grid
 * factors times 158 and 136, plus (323, 142). The window's surplus over 960 x 640 is then split
 * evenly on both sides.
 */
#include "formation/LegionGeometry.h"

#include "CCDirector.h"
#include "CCPointExtension.h"

using namespace cocos2d;

namespace {

const float kDesignWidth = 960.f, kDesignHeight = 640.f;
const float kGridX[9] = {2.3f, 2.23f, 2.08f, 1.4f, 1.23f, 1.08f, 0.5f, 0.23f, 0.08f};
const float kGridY[9] = {2.03f, 1.11f, 0.1f, 2.03f, 1.11f, 0.1f, 2.03f, 1.11f, 0.1f};
// Slot 5 shares 83 with slot 8.
const int zOrder[9] = {65, 75, 85, 64, 74, 83, 63, 73, 83};

bool isSlot(int slot) { return slot >= 0 && slot <= 8; }

// Example: slot 0 is (2.3 × 158 + 323, 2.03 × 136 + 142) = (686.4, 418.08) in the design frame.
CCPoint designPos(int slot) { return CCPoint(kGridX[slot] * 158.f + 323.f, kGridY[slot] * 136.f + 142.f); }

CCPoint frameOffset() {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    return CCPoint((win.width - kDesignWidth) * 0.5f, (win.height - kDesignHeight) * 0.5f);
}

}  // namespace

CCPoint calcLegionPosByIndex(int slot) {
    if (!isSlot(slot)) return CCPoint(0, 0);
    return ccpAdd(designPos(slot), frameOffset());
}

CCPoint shiftLegionPosition(const CCPoint& p) { return ccpSub(p, frameOffset()); }

int calcNearestPosIndex(CCPoint p) {
    const CCPoint q = shiftLegionPosition(p);
    int best = -1;
    float bestDistance = 0.f;
    for (int slot = 0; slot < 9; ++slot) {
        const float d = ccpDistance(q, designPos(slot));
        if (best < 0 || d < bestDistance) best = slot, bestDistance = d;
    }
    // The strict < keeps the first of equally near slots. Distance is measured in the design
    // frame.
    return bestDistance > kLegionSlotReach ? -1 : best;
}

int calcZOrderByIndex(int slot) { return isSlot(slot) ? zOrder[slot] : -1; }
