// The list view's recycling: five fake children showing a data list of
// twenty, filled by a listener that names each child after its data index.
#include <set>

#include "widget_test_support.h"
#include "widgets/UIListView.h"

using namespace guitest;

namespace {

// Names the child "item <index>" and answers success, except for the
// indices it is told to refuse.
class Filler : public CCObject {
public:
    void onInit(CCObject* sender) { fill(static_cast<UIListView*>(sender)); }
    void onUpdate(CCObject* sender) {
        UIListView* list = static_cast<UIListView*>(sender);
        EXPECT_FALSE(list->getUpdateSuccess()) << "cleared before each call";
        calls.push_back(list->getUpdateDataIndex());
        if (refuse.count(list->getUpdateDataIndex())) return;
        fill(list);
        list->setUpdateSuccess(true);
    }
    std::set<int> refuse;
    std::vector<int> calls;

private:
    static void fill(UIListView* list) {
        list->getUpdateChild()->setName(("item " + std::to_string(list->getUpdateDataIndex())).c_str());
    }
};

class ListViewTest : public LayerTest {
protected:
    // Five 100-point children in a 300-point view at (100, 100), the first
    // one's top on the top boundary (vertical) or its left on the left
    // boundary (horizontal); `length` data items.
    UIListView* makeList(SCROLLVIEW_DIR dir, int length = 20) {
        list = UIListView::create();
        list->setDirection(dir);
        const bool vertical = dir == SCROLLVIEW_DIR_VERTICAL;
        list->setSize(vertical ? CCSize(200, 300) : CCSize(300, 100));
        list->setPosition(CCPoint(100, 100));
        for (int i = 0; i < 5; ++i) {
            list->addChild(vertical ? box("child", 0, 200 - 100 * i, 200, 100) : box("child", 100 * i, 0, 100, 100));
        }
        layer->addWidget(list);
        list->addInitChildEvent(&filler, coco_listviewselector(Filler::onInit));
        list->addUpdateChildEvent(&filler, coco_listviewselector(Filler::onUpdate));
        list->initChildWithDataLength(length);
        return list;
    }
    bool scroll(float offset) {
        const bool vertical = list->getDirection() == SCROLLVIEW_DIR_VERTICAL;
        list->setMoveDirection(vertical ? (offset > 0 ? SCROLLVIEW_MOVE_DIR_UP : SCROLLVIEW_MOVE_DIR_DOWN)
                                        : (offset > 0 ? SCROLLVIEW_MOVE_DIR_RIGHT : SCROLLVIEW_MOVE_DIR_LEFT));
        return list->scrollChildren(offset);
    }
    UIWidget* active(unsigned int i) {
        return static_cast<UIWidget*>(list->getActiveChildren()->objectAtIndex(i));
    }
    // The active children's names, in data order.
    Log names() {
        Log out;
        for (unsigned int i = 0; i < list->getActiveChildren()->count(); ++i) out.push_back(active(i)->getName());
        return out;
    }
    static Log items(int from) {
        Log out;
        for (int i = from; i < from + 5; ++i) out.push_back("item " + std::to_string(i));
        return out;
    }
    // Neighbours in data order stand one spacing apart, down or right.
    void expectEvenlySpaced() {
        const bool vertical = list->getDirection() == SCROLLVIEW_DIR_VERTICAL;
        for (unsigned int i = 1; i < list->getActiveChildren()->count(); ++i) {
            const CCPoint a = active(i - 1)->getPosition(), b = active(i)->getPosition();
            EXPECT_FLOAT_EQ(100.f, vertical ? a.y - b.y : b.x - a.x) << i;
        }
    }

    Filler filler;
    UIListView* list = nullptr;
};

}  // namespace

TEST_F(ListViewTest, InitialisingNumbersTheChildrenInOrder) {
    makeList(SCROLLVIEW_DIR_VERTICAL);
    EXPECT_EQ(WIDGET_LISTVIEW, list->getWidgetName());
    EXPECT_EQ(items(0), names());
    EXPECT_EQ(0, list->getFirstDataIndex());
    EXPECT_EQ(4, list->getLastDataIndex());
    EXPECT_EQ(20, list->getDataLength());
    // Again: the same five, not ten.
    list->initChildWithDataLength(8);
    EXPECT_EQ(5u, list->getActiveChildren()->count());
    EXPECT_EQ(8, list->getDataLength());
}

TEST_F(ListViewTest, ScrollingRecyclesChildrenAndKeepsTheIndicesContiguous) {
    makeList(SCROLLVIEW_DIR_VERTICAL);
    // Up 150: item 0 goes above the top and comes back below as item 5.
    EXPECT_TRUE(scroll(150));
    EXPECT_EQ(items(1), names());
    EXPECT_EQ((std::vector<int>{5}), filler.calls);
    expectEvenlySpaced();
    // Up 1000 in one step: every child went past, all are refilled and the
    // strip is laid out again from the bottom boundary.
    EXPECT_TRUE(scroll(1000));
    EXPECT_EQ(items(6), names());
    EXPECT_FLOAT_EQ(0.f, active(4)->getRelativeBottomPos());
    expectEvenlySpaced();
    // Down to the start: the first item's top stops on the top boundary.
    int steps = 0;
    while (scroll(-70) && ++steps < 100) {
    }
    EXPECT_EQ(items(0), names());
    EXPECT_FLOAT_EQ(300.f, active(0)->getRelativeTopPos());
    expectEvenlySpaced();
    // Up to the end: the last item's bottom stops on the bottom boundary.
    steps = 0;
    while (scroll(70) && ++steps < 100) {
    }
    EXPECT_EQ(items(15), names());
    EXPECT_EQ(19, list->getLastDataIndex());
    EXPECT_FLOAT_EQ(0.f, active(4)->getRelativeBottomPos());
    expectEvenlySpaced();
    EXPECT_EQ(5u, list->getChildren()->count()) << "a fixed set of children";
    EXPECT_EQ(0u, list->getPool()->count());
}

TEST_F(ListViewTest, ARefusedRefillLeavesTheIndicesAndTheChildWhereTheyWere) {
    makeList(SCROLLVIEW_DIR_VERTICAL);
    filler.refuse = {5};
    scroll(150);
    EXPECT_EQ((std::vector<int>{5}), filler.calls);
    EXPECT_EQ(items(0), names());
    EXPECT_EQ(0, list->getFirstDataIndex());
    EXPECT_EQ(4, list->getLastDataIndex());
    EXPECT_FLOAT_EQ(350.f, active(0)->getPosition().y) << "still above the view";
    EXPECT_FALSE(active(0)->isVisible());
}

TEST_F(ListViewTest, AHorizontalListRecyclesToTheRightAndStopsAtItsStart) {
    makeList(SCROLLVIEW_DIR_HORIZONTAL, 10);
    EXPECT_TRUE(scroll(-150));
    EXPECT_EQ(items(1), names());
    EXPECT_FLOAT_EQ(350.f, active(4)->getPosition().x);
    int steps = 0;
    while (scroll(40) && ++steps < 100) {
    }
    EXPECT_EQ(items(0), names());
    EXPECT_FLOAT_EQ(0.f, active(0)->getRelativeLeftPos());
    expectEvenlySpaced();
}

TEST_F(ListViewTest, RemovedChildrenLeaveTheActiveChildren) {
    makeList(SCROLLVIEW_DIR_VERTICAL);
    list->removeChild(active(4), true);
    EXPECT_EQ(4u, list->getActiveChildren()->count());
    list->removeAllChildrenAndCleanUp(true);
    EXPECT_EQ(0u, list->getActiveChildren()->count());
    EXPECT_FALSE(scroll(50));
}
