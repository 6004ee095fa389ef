/*
 * Reads and stores the nine squares on each side of the field and works out the draw order of a
 * slot.
 */
#include "battle/FieldGrid.h"

#include <algorithm>
#include <cstdio>

#include "widgets/UIWidget.h"

using namespace cocos2d;
using namespace cocos2d::extension;

FieldGrid FieldGrid::fromWidget(UIWidget* grid) {
    FieldGrid field;
    if (!grid) return field;
    // Each square's point is the grid's position plus the square's own position, so points are in
    // the grid's parent space. A square missing from the layout stays absent.
    for (bool left : {true, false}) {
        for (int slot = 0; slot < kSlots; ++slot) {
            char name[32];
            snprintf(name, sizeof name, "squares_%s_%d_ico", left ? "left" : "right", slot);
            if (UIWidget* square = grid->getChildByName(name))
                field.setSquare(left, slot, grid->getPosition() + square->getPosition(),
                                square->getContentSize().width);
        }
    }
    return field;
}

void FieldGrid::setSquare(bool left, int slot, const CCPoint& point, float width) {
    // A slot outside 0..8 is ignored.
    if (slot < 0 || slot >= kSlots) return;
    Square& square = m_squares[left ? 0 : 1][slot];
    square.point = point;
    square.width = width;
    square.present = true;
}

CCPoint FieldGrid::point(int slot, bool left, bool front) const {
    if (slot < 0 || slot >= kSlots) return CCPoint();
    const Square& square = m_squares[left ? 0 : 1][slot];
    if (!square.present) return CCPoint();
    CCPoint at = square.point;
    // Front moves toward the middle: on the left side x grows and on the right side it shrinks. A
    // left square at x 100 that is 80 wide gives 180.
    if (front) at.x += left ? square.width : -square.width;
    return at;
}

int BattleSlotZOrder(int slot) {
    // Slots far off the grid (a bad report) are ordered as the edge of a
    // wide band, so the orders callers add to stay in the int range.
    const int kBand = 1 << 20;
    slot = std::max(-kBand, std::min(kBand, slot));
    // Slot 0 gives 100, slot 4 gives 100 + 1 - 3 = 98, and slot 8 gives 96. Slot -1 gives 99,
    // because C++ division rounds toward zero.
    return 100 + slot % 3 - 3 * (slot / 3);
}
