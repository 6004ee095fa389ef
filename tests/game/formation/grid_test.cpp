// The formation grid: its geometry table, and placing, swapping, replacing,
// the room limit and the leave movement driven by synthetic touches on the
// opened formation screen (level 5: three seats).
#include "formation_fixture.h"

using namespace formationtest;

namespace {

// Tests the formation grid: nine slot positions in a 960 by 640 design frame centred in the
// window, their draw order, the nearest-slot search with its 158-point reach, and the shift back
// into design coordinates. The fixture tests then drive fingers on the opened formation screen at
// level 5, where the level table gives three seats. They place cards from the list, swap or return
// placed units, refuse a fourth unit with a toast unless it replaces an occupant, and check that a
// leave movement turns touches off until it ends, is finished by a second leave or by closing, and
// follows a second finger or a taken preset slot.
CCPoint frameOffset() {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    // Centres the design frame in the window: on a 1136 by 640 window the offset is ((1136 - 960)
    // * 0.5, 0) = (88, 0).
    return CCPoint((win.width - 960) * 0.5f, (win.height - 640) * 0.5f);
}

TEST(FormationGeometry, SlotTableNearestSlotAndDrawOrder) {
    // Design-frame position and draw order of each slot; within a column, a lower row has a higher
    // z, so it draws over the rows above it.
    const struct {
        float x, y;
        int z;
    } table[9] = {{686.4f, 418.08f, 65}, {675.34f, 292.96f, 75}, {651.64f, 155.6f, 85},
                  {544.2f, 418.08f, 64}, {517.34f, 292.96f, 74}, {493.64f, 155.6f, 83},
                  {402.f, 418.08f, 63},  {359.34f, 292.96f, 73}, {335.64f, 155.6f, 83}};
    const CCPoint offset = frameOffset();
    for (int slot = 0; slot < 9; ++slot) {
        const CCPoint p = calcLegionPosByIndex(slot);
        EXPECT_NEAR(table[slot].x + offset.x, p.x, 0.01f) << slot;
        EXPECT_NEAR(table[slot].y + offset.y, p.y, 0.01f) << slot;
        EXPECT_EQ(table[slot].z, calcZOrderByIndex(slot)) << slot;
        // Each slot's own position must find that slot again.
        EXPECT_EQ(slot, calcNearestPosIndex(p)) << slot;
        // shiftLegionPosition removes the window offset, giving back the design-frame numbers of
        // the table.
        EXPECT_NEAR(table[slot].x, shiftLegionPosition(p).x, 0.01f) << slot;
        EXPECT_NEAR(table[slot].y, shiftLegionPosition(p).y, 0.01f) << slot;
    }
    // Indexes outside 0 to 8 give the origin and a z of -1.
    for (int outside : {-1, 9}) {
        EXPECT_TRUE(calcLegionPosByIndex(outside).equals(CCPoint(0, 0)));
        EXPECT_EQ(-1, calcZOrderByIndex(outside));
    }
    // Exactly 158 points right of slot 0 still finds it; a little more finds none.
    EXPECT_EQ(0, calcNearestPosIndex(calcLegionPosByIndex(0) + CCPoint(158, 0)));
    EXPECT_EQ(-1, calcNearestPosIndex(calcLegionPosByIndex(0) + CCPoint(158.5f, 0)));
    // A point far outside the frame finds no slot.
    EXPECT_EQ(-1, calcNearestPosIndex(CCPoint(-500, -500)));
}

TEST(FormationGeometry, OrderNames) {
    // Order names exist for 1 to 9 only; 0 and 10 give an empty string.
    EXPECT_EQ("", CChooseRolePanel::getOrderName(0));
    EXPECT_EQ("", CChooseRolePanel::getOrderName(10));
    EXPECT_EQ(getLocalStringValue("E_STR_NINE"), CChooseRolePanel::getOrderName(9));
}

class FormationGrid : public FormationTest {};

TEST_F(FormationGrid, PlaceSwapAndDropOnItsOwnSquare) {
    heroes({{1, 100}, {2, 200}, {3, 300}}, {1, 0, 0, 0, 0, 0, 0, 0, 0});
    CEmbattlePanelBG* panel = open();
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ((std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0}), slots());
    // A hero placed from the stored team is not shown in the list.
    EXPECT_FALSE(panel->isInList(card(1)));
    EXPECT_TRUE(panel->isInList(card(2)));

    // A card dragged out of the list onto square 4.
    dragCard(card(2), calcLegionPosByIndex(4));
    EXPECT_EQ((std::vector<int>{1, 0, 0, 0, 2, 0, 0, 0, 0}), slots());
    EXPECT_FALSE(panel->isInList(card(2)));
    // The card's shadow is shown while its unit stands on the field.
    EXPECT_TRUE(card(2)->getShadow()->isVisible());
    EXPECT_TRUE(unitOf(2)->isVisible());
    EXPECT_TRUE(unitOf(2)->getPosition().equals(calcLegionPosByIndex(4)));

    // A placed unit dropped on another one's square: the two swap.
    dragUnit(unitOf(2), calcLegionPosByIndex(0));
    EXPECT_EQ((std::vector<int>{2, 0, 0, 0, 1, 0, 0, 0, 0}), slots());
    EXPECT_TRUE(unitOf(1)->getPosition().equals(calcLegionPosByIndex(4)));
    EXPECT_TRUE(unitOf(2)->getPosition().equals(calcLegionPosByIndex(0)));
    // The moved unit takes the draw order of its new slot.
    EXPECT_EQ(calcZOrderByIndex(0), unitOf(2)->getZOrder());

    // Dropped a little off its own square: nothing changes, it goes back.
    dragUnit(unitOf(1), calcLegionPosByIndex(4) + CCPoint(20, 10));
    EXPECT_EQ((std::vector<int>{2, 0, 0, 0, 1, 0, 0, 0, 0}), slots());
    EXPECT_TRUE(unitOf(1)->getPosition().equals(calcLegionPosByIndex(4)));
    // Going back to its own square is not a leave, so touches stay on.
    EXPECT_TRUE(touchesOn());
    // Attack order follows the slots.
    EXPECT_EQ(getLocalStringValue("E_STR_ONE"), std::string(card(2)->getOrderLabel()->getStringValue()));
    EXPECT_EQ(getLocalStringValue("E_STR_TWO"), std::string(card(1)->getOrderLabel()->getStringValue()));
}

TEST_F(FormationGrid, FullGridReplacesOnAnOccupiedSquareAndRefusesElsewhere) {
    heroes({{1, 100}, {2, 200}, {3, 300}, {4, 400}}, {1, 2, 3, 0, 0, 0, 0, 0, 0});
    CEmbattlePanelBG* panel = open();
    // Three units fill the three seats of level 5.
    ASSERT_EQ(3, grid()->getCurrentActiveCount());

    // Room reached: an empty square refuses the list's unit.
    dragCard(card(4), calcLegionPosByIndex(7));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 0, 0, 0, 0, 0, 0}), slots());
    // A refused drop shows one toast and leaves the card in the list with its unit hidden.
    EXPECT_EQ(Log{getLocalStringValue("E_STR_EMBATTLE_FULL")}, toast.log);
    EXPECT_TRUE(panel->isInList(card(4)));
    EXPECT_FALSE(unitOf(4)->isVisible());

    // Away from every square, too.
    toast.log.clear();
    // A point away from every square is refused the same way while the grid is full.
    dragCard(card(4), CCPoint(1100, 620));
    EXPECT_EQ(Log{getLocalStringValue("E_STR_EMBATTLE_FULL")}, toast.log);
    EXPECT_EQ(3, grid()->getCurrentActiveCount());

    // On an occupied square it replaces the occupant, whose card goes back.
    dragCard(card(4), calcLegionPosByIndex(1));
    EXPECT_EQ((std::vector<int>{1, 4, 3, 0, 0, 0, 0, 0, 0}), slots());
    EXPECT_TRUE(panel->isInList(card(2)));
    EXPECT_FALSE(panel->isInList(card(4)));
    // The replaced occupant is hidden and its card loses its shadow.
    EXPECT_FALSE(unitOf(2)->isVisible());
    EXPECT_FALSE(card(2)->getShadow()->isVisible());
    EXPECT_TRUE(touchesOn());
}

TEST_F(FormationGrid, LeaveMovementHoldsTouchesUntilItEnds) {
    heroes({{1, 100}, {2, 200}}, {1, 2, 0, 0, 0, 0, 0, 0, 0});
    CEmbattlePanelBG* panel = open();
    const CCPoint from = bodyOf(unitOf(2));
    fingers.down({{0, from.x, from.y}});
    // The point (1100, 620) is away from every square, so the drop starts a leave movement instead
    // of a move.
    fingers.moveTo({{0, 1100, 620}});
    fingers.up({{0, 1100, 620}});
    // Dropped away from the grid: the unit leaves with touches off.
    EXPECT_EQ(unitOf(2), grid()->getLeavingUnit());
    // Touches stay off until the movement runs out; the card is not back in the list yet.
    EXPECT_FALSE(touchesOn());
    EXPECT_FALSE(panel->isInList(card(2)));
    step(0.2f);
    EXPECT_EQ(nullptr, grid()->getLeavingUnit());
    EXPECT_TRUE(touchesOn());
    EXPECT_TRUE(panel->isInList(card(2)));
    EXPECT_FALSE(unitOf(2)->isVisible());
    // A unit that has left is parked at the origin.
    EXPECT_TRUE(unitOf(2)->getPosition().equals(CCPoint(0, 0)));
    EXPECT_EQ((std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0}), slots());
}

TEST_F(FormationGrid, ASecondLeaveFinishesTheFirstAtOnce) {
    heroes({{1, 100}, {2, 200}}, {1, 2, 0, 0, 0, 0, 0, 0, 0});
    CEmbattlePanelBG* panel = open();
    grid()->checkLegionOut(unitOf(1));
    // Only one unit leaves at a time: the second leave finishes the first at once, so card 1 is
    // back in the list before any step.
    grid()->checkLegionOut(unitOf(2));
    EXPECT_TRUE(panel->isInList(card(1)));   // its legionOffShow came at once
    EXPECT_EQ(unitOf(2), grid()->getLeavingUnit());
    step(0.2f);
    EXPECT_TRUE(panel->isInList(card(2)));
    EXPECT_TRUE(touchesOn());
}

TEST_F(FormationGrid, ClosingDuringALeaveMovementGivesTouchesBack) {
    heroes({{1, 100}, {2, 200}}, {1, 2, 0, 0, 0, 0, 0, 0, 0});
    open();
    grid()->checkLegionOut(unitOf(2));
    ASSERT_FALSE(touchesOn());
    // Closing ends the movement and gives touches back; the later step must not turn them off
    // again.
    CEmbattleMgr::GetInst()->HidePanel();
    EXPECT_EQ(nullptr, CEmbattleMgr::GetInst()->getPanel());
    EXPECT_TRUE(touchesOn());
    step(0.5f);
    EXPECT_TRUE(touchesOn());
}

TEST_F(FormationGrid, ASecondFingerTakesTheDraggedUnitOff) {
    heroes({{1, 100}, {2, 200}}, {1, 2, 0, 0, 0, 0, 0, 0, 0});
    CEmbattlePanelBG* panel = open();
    const CCPoint from = bodyOf(unitOf(1));
    fingers.down({{0, from.x, from.y}});
    EXPECT_TRUE(grid()->isDragging());
    // A second finger ends the drag, and the dragged unit leaves the grid with its card back in
    // the list.
    fingers.down({{1, 900, 100}});
    EXPECT_FALSE(grid()->isDragging());
    step(0.2f);
    EXPECT_EQ((std::vector<int>{0, 2, 0, 0, 0, 0, 0, 0, 0}), slots());
    EXPECT_TRUE(panel->isInList(card(1)));
    fingers.up({{0, from.x, from.y}, {1, 900, 100}});
    // Lifting both fingers after the cancelled drag leaves touches on.
    EXPECT_TRUE(touchesOn());
}

TEST_F(FormationGrid, ACardDraggedWithinTheListNeverShowsItsUnit) {
    heroes({{1, 100}, {2, 200}, {3, 300}}, {1, 0, 0, 0, 0, 0, 0, 0, 0});
    CEmbattlePanelBG* panel = open();
    UIWidget* image = card(3)->getTouchImage();
    const CCPoint p = image->getContainerNode()->convertToWorldSpace(CCPoint(0, 0)) + CCPoint(30, 20);
    // This drag moves mostly downward, unlike dragCard's 300-point sideways move, and the card
    // stays in the list with no unit shown.
    fingers.down({{0, p.x, p.y}});
    fingers.moveTo({{0, p.x + 5, p.y - 80}});
    fingers.moveTo({{0, p.x + 5, p.y - 160}});
    fingers.up({{0, p.x + 5, p.y - 160}});
    step(0.5f);
    EXPECT_FALSE(unitOf(3)->isVisible());
    EXPECT_FALSE(card(3)->isDraggedOut());
    EXPECT_TRUE(panel->isInList(card(3)));
    EXPECT_EQ((std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0}), slots());
}

TEST_F(FormationGrid, APresetOnATakenSlotGoesBackToTheList) {
    // A preset onto a slot another unit holds sends the unit back to the list.
    heroes({{1, 100}, {2, 200}}, {2, 0, 0, 0, 0, 0, 0, 0, 0});
    CEmbattlePanelBG* panel = open();
    // Slot 0 is taken by hero 2, so the preset is refused and hero 1 goes back to the list.
    EXPECT_FALSE(grid()->checkLegionInPreset(unitOf(1), 0));
    step(0.2f);
    EXPECT_TRUE(panel->isInList(card(1)));
    EXPECT_EQ((std::vector<int>{2, 0, 0, 0, 0, 0, 0, 0, 0}), slots());
    EXPECT_TRUE(touchesOn());
}

}  // namespace
