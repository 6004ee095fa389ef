#pragma once
// The battle field's squares as the units see them: nine slots a side, the
// point each stands at, the point in front of it (one square width toward
// the middle, where an attacker stands to strike) and the order slots draw
// in. A value: the battle panel reads it from its grid widget once the
// layout is placed; tests and tools build it from points. No threads of its
// own.

#include "CCGeometry.h"

namespace cocos2d {
namespace extension {
class UIWidget;
}
}  // namespace cocos2d

class FieldGrid {
public:
    static const int kSlots = 9;

    // The squares "squares_<left|right>_<slot>_ico" of the grid widget,
    // offset by the grid's own position; a null grid has no square.
    static FieldGrid fromWidget(cocos2d::extension::UIWidget* grid);
    // One square: its field point and its width.
    void setSquare(bool left, int slot, const cocos2d::CCPoint& point, float width);
    // The field point of a slot; front moves it one square width toward
    // the middle. The zero point outside 0..8 and for a missing square.
    cocos2d::CCPoint point(int slot, bool left, bool front = false) const;

private:
    struct Square {
        cocos2d::CCPoint point;
        float width = 0.f;
        bool present = false;
    };
    Square m_squares[2][kSlots];
};

// Grid slots 0 to 8.
inline bool IsHitToPosAvailable(int slot) { return slot >= 0 && slot < FieldGrid::kSlots; }

// The draw order of a grid slot: 100 + (slot mod 3) - 3 x (slot div 3), so
// front rows and lower squares draw over the ones behind and above.
int BattleSlotZOrder(int slot);
