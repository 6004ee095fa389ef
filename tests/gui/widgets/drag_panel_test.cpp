// The drag panel row by row (the table above UIDragPanel.cpp): a 200 x 100
// window at (100, 100) onto one plain content child, dragged through the
// UI layer (the inner panel takes the touch and reports it), update(dt)
// stepped by hand.
#include <cmath>

#include "widget_test_support.h"
#include "widgets/UIDragPanel.h"

using namespace guitest;

namespace {

const float kFrame = 1.f / 64.f;

class DragPanelTest : public LayerTest {
protected:
    UIDragPanel* makePanel(const CCSize& content, const CCPoint& innerAt) {
        panel = UIDragPanel::create();
        panel->setName("panel");
        panel->setSize(CCSize(200, 100));
        panel->setPosition(CCPoint(100, 100));
        panel->addChild(box("content", 0, 0, content.width, content.height, false));
        panel->getInnerPanel()->setPosition(innerAt);
        layer->addWidget(panel);
        return panel;
    }
    CCPoint inner() { return panel->getInnerPanel()->getPosition(); }
    void frame(float dt = kFrame) {
        wait(dt);
        panel->update(dt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    UIDragPanel* panel = nullptr;
};

}  // namespace

TEST_F(DragPanelTest, ScriptValues) {
    EXPECT_EQ(2, DRAGPANEL_MOVE_TYPE_BOUNCE);
    EXPECT_EQ(2, DRAGPANEL_BERTH_DIR_LFETTOP);
    EXPECT_EQ(8, DRAGPANEL_BERTH_DIR_BOTTOM);
    EXPECT_EQ(2, DRAGPANEL_BOUNCE_DIR_LEFTTOP);
    EXPECT_EQ(7, DRAGPANEL_BOUNCE_DIR_RIGHT);
}

TEST_F(DragPanelTest, WithoutBounceTheContentStopsAtTheEdgesAndNamesTheBerth) {
    makePanel(CCSize(300, 200), CCPoint(-50, -50));
    down({{0, 150, 150}});
    const struct {
        float x, y;   // the finger
        CCPoint inner;
        DRAGPANEL_BERTH_DIR berth;
    } rows[] = {
        {154, 150, CCPoint(-50, -50), DRAGPANEL_BERTH_DIR_NONE},      // within 5 points: nothing yet
        {180, 150, CCPoint(-20, -50), DRAGPANEL_BERTH_DIR_NONE},
        {230, 150, CCPoint(0, -50), DRAGPANEL_BERTH_DIR_LEFT},        // stops on the left edge
        {250, 150, CCPoint(0, -50), DRAGPANEL_BERTH_DIR_LEFT},
        {100, 150, CCPoint(-100, -50), DRAGPANEL_BERTH_DIR_RIGHT},    // the other way, to the right edge
        {100, 90, CCPoint(-100, -100), DRAGPANEL_BERTH_DIR_RIGHTTOP}, // and down to a corner
    };
    for (const auto& row : rows) {
        moveTo({{0, row.x, row.y}});
        EXPECT_EQ(row.inner, inner()) << row.x << "," << row.y;
        EXPECT_EQ(row.berth, panel->getBerthDirection()) << row.x << "," << row.y;
    }
    EXPECT_TRUE(panel->isBerth());
    up({{0, 100, 90}});
}

TEST_F(DragPanelTest, ContentNarrowerThanTheWindowStaysPutAlongThatAxis) {
    makePanel(CCSize(300, 60), CCPoint(-50, 20));   // wider, but not as tall
    down({{0, 150, 150}});
    const struct {
        float x, y;
        CCPoint inner;
    } rows[] = {
        {170, 170, CCPoint(-30, 20)},
        {170, 120, CCPoint(-30, 20)},
        {300, 110, CCPoint(0, 20)},
    };
    for (const auto& row : rows) {
        moveTo({{0, row.x, row.y}});
        EXPECT_EQ(row.inner, inner()) << row.x << "," << row.y;
    }
    up({{0, 300, 110}});
}

TEST_F(DragPanelTest, ASixtyPointDragReleasedAfterAQuarterSecondGlidesFourPointsInHalfASecond) {
    makePanel(CCSize(600, 200), CCPoint(-200, -50));
    down({{0, 150, 150}});
    frames(16);   // 0.25 s
    moveTo({{0, 210, 150}});
    up({{0, 210, 150}});
    EXPECT_EQ(CCPoint(-140, -50), inner());
    EXPECT_EQ(DRAGPANEL_MOVE_TYPE_AUTOMOVE, panel->getMoveType());
    frame();     // the glide's first step counts no time
    frames(16);  // half the time: t^(1/2) of the way
    EXPECT_NEAR(-140.f + 4.f * std::sqrt(0.5f), inner().x, 1e-3);
    frames(16);
    EXPECT_NEAR(-136.f, inner().x, 1e-4);
    EXPECT_FLOAT_EQ(-50.f, inner().y);
    EXPECT_EQ(DRAGPANEL_MOVE_TYPE_NONE, panel->getMoveType());
    EXPECT_EQ(DRAGPANEL_BERTH_DIR_NONE, panel->getBerthDirection());
}

TEST_F(DragPanelTest, WithBounceAnEdgePulledInsideComesBackWhenTheFingerLeaves) {
    makePanel(CCSize(300, 200), CCPoint(-50, -50));
    panel->setBounceEnable(true);
    down({{0, 150, 150}});
    moveTo({{0, 250, 150}});   // the left edge 50 points inside; the finger still on the window
    EXPECT_EQ(CCPoint(50, -50), inner());
    EXPECT_EQ(DRAGPANEL_MOVE_TYPE_NONE, panel->getMoveType());
    moveTo({{0, 320, 150}});   // the finger leaves: a bounce
    EXPECT_EQ(DRAGPANEL_MOVE_TYPE_BOUNCE, panel->getMoveType());
    EXPECT_EQ(DRAGPANEL_BOUNCE_DIR_LEFT, panel->getBounceDirection());
    moveTo({{0, 330, 150}});   // the rest of the touch is ignored
    EXPECT_EQ(CCPoint(120, -50), inner());
    up({{0, 330, 150}});
    frames(33);
    EXPECT_EQ(CCPoint(0, -50), inner());
    EXPECT_EQ(DRAGPANEL_MOVE_TYPE_NONE, panel->getMoveType());
}

TEST_F(DragPanelTest, AGlideThatUncoversAnEdgeTurnsIntoABounce) {
    makePanel(CCSize(300, 200), CCPoint(-10, -50));
    panel->setBounceEnable(true);
    down({{0, 150, 150}});
    frame();
    moveTo({{0, 159, 150}});   // 9 points in 1/64 s: a glide of 9.6 points
    up({{0, 159, 150}});
    EXPECT_EQ(CCPoint(-1, -50), inner());
    EXPECT_EQ(DRAGPANEL_MOVE_TYPE_AUTOMOVE, panel->getMoveType());
    frames(2);   // the left edge comes inside on the glide's second step
    EXPECT_EQ(DRAGPANEL_MOVE_TYPE_BOUNCE, panel->getMoveType());
    EXPECT_EQ(DRAGPANEL_BOUNCE_DIR_LEFT, panel->getBounceDirection());
    frames(40);
    EXPECT_FLOAT_EQ(0.f, inner().x);
    EXPECT_EQ(DRAGPANEL_MOVE_TYPE_NONE, panel->getMoveType());
}

TEST_F(DragPanelTest, APressStopsAGlideButNotABounceAndASmallContentDoesNotDrag) {
    makePanel(CCSize(600, 200), CCPoint(-200, -50));
    down({{0, 150, 150}});
    frames(4);
    moveTo({{0, 210, 150}});
    up({{0, 210, 150}});
    frames(5);
    down({{0, 150, 150}});
    const CCPoint stopped = inner();
    frames(10);
    EXPECT_EQ(stopped, inner()) << "the glide stopped where it was";
    up({{0, 150, 150}});

    // A bounce runs on under a new press, which cannot drag.
    makePanel(CCSize(300, 200), CCPoint(-50, -50));
    panel->setBounceEnable(true);
    down({{0, 150, 150}});
    moveTo({{0, 250, 150}});
    moveTo({{0, 320, 150}});
    up({{0, 320, 150}});
    frames(8);
    const CCPoint bouncing = inner();
    down({{0, 200, 150}});
    moveTo({{0, 150, 150}});
    EXPECT_EQ(DRAGPANEL_MOVE_TYPE_BOUNCE, panel->getMoveType());
    EXPECT_EQ(bouncing, inner()) << "not dragged";
    up({{0, 150, 150}});
    frames(40);
    EXPECT_EQ(CCPoint(0, -50), inner());

    // Content smaller than the window both ways never moves.
    makePanel(CCSize(50, 50), CCPoint(10, 10));
    down({{0, 130, 130}});
    moveTo({{0, 170, 140}});
    up({{0, 170, 140}});
    frames(40);
    EXPECT_EQ(CCPoint(10, 10), inner());
}

TEST_F(DragPanelTest, NoNaNFromZeroTimesDurationsOrRates) {
    makePanel(CCSize(600, 200), CCPoint(-200, -50));
    panel->setAutoMoveDuration(0.f);
    panel->setAutoMoveEaseRate(0.f);
    // Released in the frame of the press: no time, no glide.
    down({{0, 150, 150}});
    moveTo({{0, 170, 150}});
    up({{0, 170, 150}});
    EXPECT_EQ(DRAGPANEL_MOVE_TYPE_NONE, panel->getMoveType());
    EXPECT_EQ(CCPoint(-180, -50), inner());
    // A glide of no duration ends on its second step, linearly at once.
    down({{0, 150, 150}});
    frames(4);
    moveTo({{0, 165, 150}});
    up({{0, 165, 150}});
    frames(2);
    EXPECT_EQ(DRAGPANEL_MOVE_TYPE_NONE, panel->getMoveType());
    EXPECT_TRUE(std::isfinite(inner().x));
    EXPECT_FLOAT_EQ(-165.f + 15.f / (0.0625f * 60.f), inner().x);
}

TEST_F(DragPanelTest, TheInnerPanelFitsItsChildrenWhoKeepTheirPlaces) {
    panel = UIDragPanel::create();
    panel->setSize(CCSize(200, 100));
    layer->addWidget(panel);
    UIWidget* a = box("a", -20, 30, 50, 50);
    panel->addChild(a);
    EXPECT_EQ(panel->getInnerPanel(), a->getWidgetParent());
    EXPECT_EQ(CCSize(50, 50), panel->getInnerPanel()->getContentSize());
    EXPECT_EQ(CCPoint(-20, 30), inner());
    EXPECT_EQ(CCPoint(0, 0), a->getPosition());
    // Positions of later children are in the inner panel's space.
    UIWidget* b = box("b", 100, -10, 40, 40);
    panel->addChild(b);
    EXPECT_EQ(CCSize(140, 60), panel->getInnerPanel()->getContentSize());
    EXPECT_EQ(CCPoint(-20, 20), inner());
    EXPECT_EQ(CCRect(-20, 30, 50, 50), a->getRect());
    EXPECT_EQ(CCRect(80, 20, 40, 40), b->getRect());
    panel->removeChild(a, true);
    EXPECT_EQ(CCSize(40, 40), panel->getInnerPanel()->getContentSize());
    EXPECT_EQ(CCRect(80, 20, 40, 40), b->getRect());
    panel->removeAllChildrenAndCleanUp(true);
    EXPECT_EQ(0u, panel->getInnerPanel()->getChildren()->count());
    EXPECT_EQ(1u, panel->getChildren()->count()) << "the inner panel stays";
}
