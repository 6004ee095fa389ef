// The page view row by row (the table above UIPageView.cpp): fingers
// through the UI layer, update(dt) stepped by hand, the press time on the
// injected clock, the page event heard through a script handler or a
// listener.
#include <cmath>
#include <memory>

#include "widget_test_support.h"
#include "widgets/UIPageView.h"

using namespace guitest;

namespace {

// Exactly representable in binary, so twenty frames sum to 0.3125 s with no drift, and twelve and
// thirteen frames fall either side of the 0.2 s turn checked below.
const float kFrame = 1.f / 64.f;
// At rest page i sits at W * i relative to the view, so expected positions below are multiples or
// fractions of it.
const float W = 300.f;   // the page width

// The view hands the page widget over as a CCObject, which is cast back to read its name, so each
// log line shows which page was reached, e.g. "listener p1".
class PageListener : public CCObject {
public:
    explicit PageListener(Log* log) : m_log(log) {}
    void onPage(CCObject* page) { m_log->push_back(std::string("listener ") + static_cast<UIWidget*>(page)->getName()); }

private:
    Log* m_log;
};

class PageViewTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        // The script handler registry is built after the layer, so tests can register handlers on
        // views they build later.
        lua.reset(new LuaHandlers());
    }
    void TearDown() override {
        // The layer is torn down before the registry is dropped, so handler ids still held by
        // views are released while the registry that counts them is alive.
        LayerTest::TearDown();
        lua.reset();
    }
    // A 300 x 200 view at (100, 100) of `count` pages named p0, p1, ...
    UIPageView* makeView(int count, bool loop = true) {
        view = UIPageView::create();
        view->setName("pages");
        view->setSize(CCSize(W, 200));
        view->setPosition(CCPoint(100, 100));
        view->setTouchEnable(true);
        view->setIsCanLoop(loop);
        for (int i = 0; i < count; ++i) {
            // createPage gives a panel already sized to the view, 300 x 200, and addPage places
            // page i at x = W * i, as the first test checks.
            UIPanel* page = view->createPage();
            page->setName(("p" + std::to_string(i)).c_str());
            view->addPage(page);
        }
        layer->addWidget(view);
        return view;
    }
    // Reads the page list rather than the child list, so the index follows page order even after
    // insertions.
    UIWidget* page(int i) { return static_cast<UIWidget*>(view->getPages()->objectAtIndex(i)); }
    float px(int i) { return page(i)->getPosition().x; }
    // The clock and layer move first, then the view advances its turn by the same dt, keeping
    // press times and turn progress in step.
    void frame(float dt = kFrame) {
        wait(dt);
        view->update(dt);
    }
    // Long enough for any turn to end.
    void settle() {
        // Twenty frames are 0.3125 s, longer than the 0.2 s every turn takes.
        for (int i = 0; i < 20; ++i) frame();
    }
    void goTo(int index) {
        // Settling afterwards means the next row starts from rest with the target page at x = 0.
        view->scrollToPage(index);
        settle();
    }
    // Press, `held` seconds, one move by (dx, dy), release there.
    void swipe(float fromX, float dx, float dy, float held) {
        // The held time passes between the press and the single move, and the release follows at
        // once at the moved point, so the swipe lasts about `held` seconds and covers (dx, dy).
        down({{0, fromX, 200}});
        wait(held);
        moveTo({{0, fromX + dx, 200 + dy}});
        up({{0, fromX + dx, 200 + dy}});
    }

    UIPageView* view = nullptr;
    std::unique_ptr<LuaHandlers> lua;
};

}  // namespace

TEST_F(PageViewTest, ConstructionValuesAndPagesAtRest) {
    makeView(3);
    EXPECT_EQ(WIDGET_PAGEVIEW, view->getWidgetName());
    EXPECT_TRUE(view->isCanLoop());
    EXPECT_EQ(0, view->getLockMaxPage());
    EXPECT_TRUE(view->isClippingEnable());
    EXPECT_TRUE(view->getUpdateEnable());
    // Touch directions are plain integers in this order, as getTouchMoveDirection returns them.
    EXPECT_EQ(0, PAGEVIEW_TOUCHLEFT);
    EXPECT_EQ(1, PAGEVIEW_TOUCHRIGHT);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(W * i, px(i));
        EXPECT_EQ(CCSize(W, 200), page(i)->getContentSize());
    }
}

TEST_F(PageViewTest, LoopingThreePagesDraggingRightOnPageZeroShowsPageTwo) {
    makeView(3);
    // A 40-point drag right from page 0 moves page 0 to 40 and, since the view loops, places the
    // last page one width to its left at 40 - 300 = -260.
    down({{0, 120, 200}});
    moveTo({{0, 160, 200}});
    EXPECT_EQ(PAGEVIEW_TOUCHRIGHT, view->getTouchMoveDirection());
    // Page 2 comes in from the left, one page width before page 0.
    EXPECT_FLOAT_EQ(40.f, px(0));
    EXPECT_FLOAT_EQ(40.f - W, px(2));
    EXPECT_TRUE(page(2)->isVisible());
    // Page 0 is now at 180, beyond half the 300-point width, so a slow release settles on the page
    // entering from the left.
    moveTo({{0, 300, 200}});   // page 0 past half the width
    wait(0.6f);                // no quick swipe
    up({{0, 300, 200}});
    EXPECT_EQ(2, view->getCurrentPage()) << "the current page changes when the turn starts";
    settle();
    // After the turn page 2 is at 0, page 0 is one width right, and page 1 has wrapped round to
    // one width left.
    EXPECT_FLOAT_EQ(0.f, px(2));
    EXPECT_FLOAT_EQ(W, px(0));
    EXPECT_FLOAT_EQ(-W, px(1));
}

TEST_F(PageViewTest, ALockedViewStopsAtItsLockedPageForDragsAndButtons) {
    // Five pages without looping and the lock at page 3, so page 4 is never reached and nothing
    // wraps in at page 0.
    makeView(5, false);
    view->setLockMaxPage(3);
    const struct {
        int from;
        const char* act;
        int to;
        bool pagesMove;
    } rows[] = {
        {2, "right button", 3, true},   // the locked page is reachable
        {3, "right button", 3, false},
        {3, "drag left", 3, false},
        {2, "drag left", 2, true},
        {0, "drag right", 0, false},
        {0, "left button", 0, false},
        {3, "left button", 2, true},
    };
    // Each row starts from rest on its own page and clears the log, so one row's cancel cannot be
    // read by the next.
    for (const auto& row : rows) {
        goTo(row.from);
        log.clear();
        recorder->listen(view);
        const float before = px(row.from);
        const std::string act = row.act;
        if (act == "right button") view->scrollToRight();
        if (act == "left button") view->scrollToLeft();
        if (act == "drag left" || act == "drag right") {
            // Dragging left pulls in the next page, which the lock blocks at page 3; dragging
            // right from page 0 is blocked because nothing loops in.
            const float dx = act == "drag left" ? -40.f : 40.f;
            down({{0, 250, 200}});
            moveTo({{0, 250 + dx, 200}});
            EXPECT_EQ(row.pagesMove, px(row.from) != before) << row.from << " " << act;
            // A blocked drag ends the touch at once: it settles where it was.
            EXPECT_EQ(!row.pagesMove, !log.empty() && log.back() == "pages cancel") << row.from << " " << act;
            EXPECT_EQ(row.pagesMove, view->isFocus());
            up({{0, 250 + dx, 200}});
        } else {
            // A button starts a turn only when a page lies that way within the lock.
            EXPECT_EQ(row.pagesMove, view->isTurning()) << row.from << " " << act;
        }
        settle();
        EXPECT_EQ(row.to, view->getCurrentPage()) << row.from << " " << act;
        // Whether or not the pages moved, the page landed on sits at x = 0 after settling.
        EXPECT_FLOAT_EQ(0.f, px(row.to));
    }
}

TEST_F(PageViewTest, ALockBeyondTheLastPageIsTheLastPage) {
    makeView(3, false);
    // The lock exceeds the three pages, so page 2 is the last reachable one.
    view->setLockMaxPage(9);
    goTo(2);
    down({{0, 250, 200}});
    moveTo({{0, 210, 200}});
    EXPECT_FLOAT_EQ(0.f, px(2)) << "no page 3 to drag in, and page 0 does not come round";
    up({{0, 210, 200}});
    settle();
    view->scrollToRight();
    EXPECT_FALSE(view->isTurning());
    EXPECT_EQ(2, view->getCurrentPage());
}

TEST_F(PageViewTest, QuickSwipesTurnOnePageAndOtherReleasesSettleByPosition) {
    makeView(3);
    const struct {
        float fromX, dx, dy, held;
        int to;
        const char* why;
    } rows[] = {
        {300, -120, 0, 0.3f, 1, "quick swipe left: next"},
        {300, -120, 0, 0.6f, 0, "too slow, not past half"},
        {380, -250, 0, 0.3f, 1, "too long for a swipe; past half"},
        {150, 120, 0, 0.3f, 2, "quick swipe right: previous, looping"},
        {300, -40, 0, 0.3f, 0, "too short"},
        {300, -120, 50, 0.3f, 0, "too steep"},
        {300, -120, 0, 0.5f, 1, "500 ms still counts"},
    };
    // Held times of 0.3 and 0.5 s count as quick while 0.6 s does not; without a quick swipe the
    // position decides. In the 380, -250 row page 0 ends at -250, so page 1 shows 250 of its 300
    // points and is turned to.
    for (const auto& row : rows) {
        goTo(0);
        swipe(row.fromX, row.dx, row.dy, row.held);
        settle();
        EXPECT_EQ(row.to, view->getCurrentPage()) << row.why;
    }
}

TEST_F(PageViewTest, TheSwipeTimeIsMonotonicAndSixtyFourBit) {
    makeView(3);
    const struct {
        double monotonic;
        double wallJump;
        const char* why;
    } rows[] = {
        {100.0, 3600.0, "the wall clock jumps an hour during the swipe"},
        {1.7e9, 0.0, "milliseconds past 32 bits"},
        {4294967.1, 0.0, "the 32-bit millisecond count wraps during the swipe"},
    };
    // Each row presses at a monotonic time t and releases at t + 0.3 s, inside the quick swipe
    // limit, so page 1 is expected every time. In the third row 4294967.1 s is 4294967100 ms, 196
    // ms below 2^32, so a 32-bit millisecond count would wrap between press and release.
    for (const auto& row : rows) {
        goTo(0);
        // The first value is the monotonic time, the second the wall time; only the wall time
        // jumps, and only in the first row.
        DeviceClock::set(row.monotonic, 1700000000.0);
        down({{0, 300, 200}});
        DeviceClock::set(row.monotonic + 0.3, 1700000000.0 + row.wallJump);
        moveTo({{0, 180, 200}});
        up({{0, 180, 200}});
        settle();
        EXPECT_EQ(1, view->getCurrentPage()) << row.why;
    }
}

TEST_F(PageViewTest, EveryTurnLastsTwoTenthsOfASecond) {
    const struct {
        float shift;   // pages moved before the turn
        int to;
        float distance;
    } rows[] = {{-150.f, 2, -1.5f * W}, {-75.f, 0, 0.25f * W}};
    // With four pages, a shift of -150 leaves page 2 at 600 - 150 = 450, 1.5 widths away, and a
    // shift of -75 leaves page 0 at -75, a quarter width; both turns end between frames 12 and 13,
    // so the duration does not grow with distance.
    for (const auto& row : rows) {
        makeView(4);
        view->movePages(row.shift);
        const float from = px(row.to);
        view->scrollToPage(row.to);
        EXPECT_FLOAT_EQ(-row.distance, from);
        for (int i = 0; i < 12; ++i) frame();   // 0.1875 s
        EXPECT_TRUE(view->isTurning()) << row.distance;
        frame();                                  // 0.203 s
        EXPECT_FALSE(view->isTurning()) << row.distance;
        EXPECT_FLOAT_EQ(0.f, px(row.to));
        // Removed so the next row's makeView starts from a fresh view.
        layer->removeWidgetAndCleanUp(view, true);
    }
}

TEST_F(PageViewTest, ScrollToPageModesPickAmongTheDirectMoveAndOneLapEitherWay) {
    const struct {
        int pages, target, mode;
        bool rightward;
    } rows[] = {
        {3, 2, 0, true},    // +300 beats -600
        {3, 2, 1, false},   // not positive: -600
        {3, 2, 2, true},
        {2, 1, 0, true},    // -300 and +300 tie: the later candidate
    };
    // For three pages aiming at page 2 the direct move is -600, while lapping brings page 2 round
    // from the left for +300; mode 0 took the shorter, mode 1 the negative, mode 2 the rightward
    // one.
    for (const auto& row : rows) {
        makeView(row.pages);
        view->scrollToPage(row.target, row.mode);
        // One frame shows the direction: page 0 lies right of 0 only on a rightward turn.
        frame();
        EXPECT_EQ(row.rightward, px(0) > 0.f) << row.pages << " pages, mode " << row.mode;
        settle();
        EXPECT_FLOAT_EQ(0.f, px(row.target));
        layer->removeWidgetAndCleanUp(view, true);
    }
    makeView(3);
    // Both indexes fall outside 0..2; neither starts a turn nor changes the current page.
    view->scrollToPage(3);   // the page count: outside the pages
    view->scrollToPage(-1);
    EXPECT_FALSE(view->isTurning());
    EXPECT_EQ(0, view->getCurrentPage());
}

TEST_F(PageViewTest, TheScriptHandlerGetsTheIndexAndSilencesTheListener) {
    makeView(3);
    // The listener writes to the fixture's log and the script handler to lua's call list, so the
    // two stay apart.
    PageListener listener(&log);
    view->addScroll2PageEvent(&listener, coco_scrolltopageselector(PageListener::onPage));
    goTo(1);
    EXPECT_EQ((Log{"listener p1"}), log);
    const int before = lua->liveHandlers();
    view->addScroll2PageEventScript(lua->handler("first"));
    view->addScroll2PageEventScript(lua->handler("page"));
    EXPECT_EQ(before + 1, lua->liveHandlers()) << "the first id is released";
    goTo(2);
    // The script handler gets the index rather than the page name, and once it is set the listener
    // is no longer called.
    EXPECT_EQ((Log{"page 2"}), lua->calls());
    EXPECT_EQ((Log{"listener p1"}), log);
    layer->removeWidgetAndCleanUp(view, true);
    // Removing the view with clean-up releases the remaining script id, bringing the count back to
    // where it started.
    EXPECT_EQ(before, lua->liveHandlers());
}

TEST_F(PageViewTest, OnePageAnswersEveryReleaseWithATurnToItself) {
    makeView(1);
    view->addScroll2PageEventScript(lua->handler("page"));
    // A quick left swipe and a slow drag right each end with a turn to the only page, each firing
    // the page event once.
    swipe(300, -120, 0, 0.3f);
    settle();
    swipe(150, 200, 0, 1.f);
    settle();
    EXPECT_EQ(0, view->getCurrentPage());
    EXPECT_FLOAT_EQ(0.f, px(0));
    EXPECT_EQ((Log{"page 0", "page 0"}), lua->calls());
}

TEST_F(PageViewTest, AChildsMoveWithinFivePointsLeavesThePagesStill) {
    makeView(3);
    // A press at (200, 200) lands on this button inside page 0.
    UIWidget* button = box("button", 50, 50, 100, 100);
    page(0)->addChild(button);
    recorder->listen(button);
    const struct {
        float dx;
        bool pagesMove;
        const char* buttonGets;
    } rows[] = {{5.f, false, "button release"}, {-6.f, true, "button cancel"}};
    // A move of exactly 5 points leaves the pages still and the button keeps its release; 6 points
    // moves the pages and cancels the button's touch.
    for (const auto& row : rows) {
        goTo(0);
        log.clear();
        down({{0, 200, 200}});
        moveTo({{0, 200 + row.dx, 200}});
        EXPECT_EQ(row.pagesMove, px(0) != 0.f) << row.dx;
        up({{0, 200 + row.dx, 200}});
        EXPECT_EQ(row.buttonGets, log.back()) << row.dx;
    }
}

TEST_F(PageViewTest, PagesAreAddedInsertedAndRemovedInPlace) {
    makeView(2);
    const unsigned int children = view->getChildren()->count();
    // An existing page and a null page are both ignored: neither the page count nor the child
    // count changes.
    view->addPage(static_cast<UIContainerWidget*>(page(0)));   // already a page
    view->addPage(nullptr);
    EXPECT_EQ(2, view->getPageCount());
    EXPECT_EQ(children, view->getChildren()->count());

    UIPanel* inserted = UIPanel::create();
    inserted->setName("inserted");
    // Inserting at 1 sizes the panel to the view and pushes the old page 1 one width right, to 2W.
    view->insertPage(inserted, 1);
    EXPECT_EQ(3, view->getPageCount());
    EXPECT_EQ(inserted, page(1));
    EXPECT_EQ(CCSize(W, 200), inserted->getContentSize());
    EXPECT_FLOAT_EQ(W, px(1));
    EXPECT_FLOAT_EQ(2 * W, px(2));

    // Relative to the anchor page's current place; always false.
    view->movePages(-100);
    UIPanel* real = UIPanel::create();
    int used = -7;
    // The index -1 comes back through `used` as 3, the end of the list, and the new page lands
    // three widths from page 0's shifted place.
    EXPECT_FALSE(view->insertPageRealPos(real, -1, 0, used));
    EXPECT_EQ(3, used);
    EXPECT_EQ(real, page(3));
    EXPECT_FLOAT_EQ(-100.f + 3 * W, px(3));
    EXPECT_FLOAT_EQ(-100.f + W, px(1));

    // With false and an existing index the widget joins page 1; with true and index 9, past the
    // four pages, a page is added to hold it, giving five.
    view->addWidgetToPage(box("in page", 0, 0, 10, 10), 1, false);
    EXPECT_EQ(1u, page(1)->getChildren()->count());
    view->addWidgetToPage(box("new page", 0, 0, 10, 10), 9, true);
    EXPECT_EQ(5, view->getPageCount());

    UIWidget* notAPage = box("not a page", 0, 0, 10, 10);
    view->addChild(notAPage);
    // removeChild answers false for a plain child that is not a page and true for a page, taking
    // the count from five to four.
    EXPECT_FALSE(view->removeChild(notAPage, true));
    EXPECT_TRUE(view->removeChild(page(4), true));
    // Index 7 is past the four pages and removes nothing; removing index 3 then leaves three.
    view->removePageAtIndex(7, true);   // out of range
    view->removePageAtIndex(3, true);
    EXPECT_EQ(3, view->getPageCount());
    // Clearing removes the pages and every other child, including the non-page added above.
    view->removeAllChildrenAndCleanUp(true);
    EXPECT_EQ(0, view->getPageCount());
    EXPECT_EQ(0u, view->getChildren()->count());
}

TEST_F(PageViewTest, RemovingPagesShowsTheNewCurrentPageAgain) {
    makeView(4, false);
    goTo(2);
    // Page 0 is two widths left of the view, so it is hidden while page 2 is current.
    EXPECT_FALSE(page(0)->isVisible()) << "two pages off to the left";
    view->removePageAtIndex(3, true);
    view->removePageAtIndex(2, true);
    view->removePageAtIndex(1, true);
    // Removing every page right of page 0 makes page 0 current and lays it back at x = 0, visible
    // again.
    EXPECT_EQ(0, view->getCurrentPage());
    EXPECT_FLOAT_EQ(0.f, px(0));
    EXPECT_TRUE(page(0)->isVisible());
}

TEST_F(PageViewTest, AViewOfNoWidthNeitherSpinsNorTurnsOnARelease) {
    makeView(3);
    // With a width of zero, the huge shift below must still leave finite positions, and a slow
    // release must not pick another page.
    view->setSize(CCSize(0, 200));
    view->movePages(1e9f);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(px(i)));
    // Press and release go straight to the view's logic handlers, one second apart, with no move
    // in between.
    view->handlePressLogic(CCPoint(100, 150));
    wait(1.f);
    view->handleReleaseLogic(CCPoint(100, 150));
    settle();
    EXPECT_EQ(0, view->getCurrentPage());
}

TEST_F(PageViewTest, TouchesAreIgnoredWhileNotTouchEnabled) {
    makeView(3);
    // Touch is off for the view while a touchable panel fills page 0, so the drag below lands on
    // page content but must not turn the pages.
    view->setTouchEnable(false);
    UIPanel* content = container<UIPanel>("content", 0, 0, W, 200);
    content->setTouchEnable(true);
    page(0)->addChild(content);
    down({{0, 300, 200}});
    moveTo({{0, 180, 200}});
    up({{0, 180, 200}});
    settle();
    EXPECT_FLOAT_EQ(0.f, px(0));
    EXPECT_EQ(0, view->getCurrentPage());
}
