// The widget library as the scripts drive it: handlers registered from Lua
// firing on touches put down through the touch dispatcher and on a stepped
// clock, handler ids released when replaced, widgets that die under a
// script's value, the creation reference a script never hands to a tree,
// new_local objects, the edit box's additions, and the scroll and page
// handlers over a layout built by createWidgetByName.
#include <vector>

#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCEditBox.h"
#include "CCScale9Sprite.h"
#include "DeviceClock.h"
#include "binding_fixture.h"
#include "script_stubs.h"
#include "tolua_fix.h"
#include "touch_fingers.h"
#include "widgets/UILayer.h"
#include "widgets/UIScrollView.h"

namespace bindtest {
namespace {

using namespace cocos2d;
using namespace cocos2d::extension;

// The UI layer that addToLayer adds widgets to. SetUp creates and retains it before any script
// runs, and TearDown releases and clears it, so addToLayer only works between the two.
UILayer* g_layer = nullptr;

// addToLayer(widget): the widget joins the test's UI layer.
int addToLayer(lua_State* L) {
    // A non-widget argument makes luaL_error raise a Lua error, so the widget is never added and
    // the script's pcall sees the message.
    tolua_Error err;
    if (!tolua_isusertype(L, 1, "UIWidget", 0, &err)) return luaL_error(L, "addToLayer takes a UIWidget");
    g_layer->addWidget(static_cast<UIWidget*>(tolua_tousertype(L, 1, nullptr)));
    return 0;
}

// liveHandlers(): how many handler ids the engine keeps alive.
int liveHandlers(lua_State* L) {
    // The tests never read this count on its own: they subtract a base taken earlier in the same
    // test, so ids held before the test don't matter.
    lua_pushinteger(L, testsupport::liveScriptHandlers(L));
    return 1;
}

// One check of a table: what names the check in a failure, chunk is the Lua run, and expected is
// the chunk's results joined by "|" (an empty string when the chunk returns nothing).
struct Row {
    const char* what;
    const char* chunk;
    const char* expected;
};

// The tests get the Lua state from the first base, and touch and clock helpers such as tap, down,
// up, wait and tick from the bases.
class WidgetBindingTest : public BindingTest, public testsupport::Fingers {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        // Sets the device clock before the director and layer are made, and before the first tick.
        DeviceClock::set(100.0, 1700000000.0);
        // Called only so the shared director exists before the layer is built; the result is not
        // used.
        CCDirector::sharedDirector();
        g_layer = UILayer::create();
        // create gives an autoreleased layer, and endFrame drains the pool, so without this retain
        // the layer would go at the first endFrame. The release in TearDown balances it.
        g_layer->retain();
        // Enters the layer as if it were on screen; TearDown's onExit undoes this before the
        // release.
        g_layer->onEnter();
        tick(0.f);   // a new timer's first tick only starts it
        // These globals let scripts call back into the fixture: addToLayer uses g_layer, and
        // liveHandlers reports the engine's count of handler ids.
        lua_register(state(), "addToLayer", addToLayer);
        lua_register(state(), "liveHandlers", liveHandlers);
        // rec(name): a handler that logs "name" and its arguments; calls() joins the log.
        ASSERT_EQ(lua("calls_ = {} "
                      "function rec(name) return function(...) local s = name "
                      "for _, v in ipairs({...}) do s = s .. ' ' .. tostring(v) end "
                      "calls_[#calls_ + 1] = s end end "
                      "function calls() local s = table.concat(calls_, ',') calls_ = {} return s end "
                      "function box(name, x, y) local w = UIPanel:create() w:setName(name) "
                      "w:setSize(CCSize(100, 100)) w:setPosition(CCPoint(x, y)) w:setTouchEnable(true) "
                      "return w end"),
                  "");
    }
    // The order matters. Lua values are collected while the layer still lives, the layer leaves
    // and is released, and then the pool drains, all before the base fixture ends the Lua state.
    void TearDown() override {
        // The scroll view flag is static, so it is reset here so that one test's setting doesn't
        // reach the next.
        UIScrollView::setScrollViewEnabled(true);
        // Collecting twice lets values with finalisers go: the first pass runs the finalisers, and
        // the second frees what they let go.
        ASSERT_EQ(lua("collectgarbage() collectgarbage()"), "");
        g_layer->onExit();
        g_layer->release();
        g_layer = nullptr;
        // Drains whatever the test autoreleased, now that the layer is gone, so nothing outlives
        // the Lua state.
        endFrame();
        releaseFingers();
        BindingTest::TearDown();
    }
    // What the main loop does after a frame: the autorelease pool drains.
    static void endFrame() { CCPoolManager::sharedPoolManager()->pop(); }

    // The rows run in order in one Lua state, so a row sees the globals that earlier rows set.
    // EXPECT lets every row run even after one fails, and the failure message names the row.
    void expectRows(const std::vector<Row>& rows) {
        for (const Row& row : rows) EXPECT_EQ(lua(row.chunk), row.expected) << row.what;
    }
};

TEST_F(WidgetBindingTest, EachHandlerPairFiresInTheLibrarysEventOrder) {
    ASSERT_EQ(lua("w = box('w', 100, 100) addToLayer(w) "
                  "w:registerScriptTapHandler(rec('tap')) "
                  "w:registerScriptLongPressHandler(rec('long')) "
                  "w:registerScriptLongPressEndHandler(rec('long-end')) "
                  "w:registerScriptCancelHandler(rec('script-cancel')) "
                  "w:registerPushDownHandler(rec('push')) "
                  "w:registerMovHandler(rec('move')) "
                  "w:registerCancelHandler(rec('cancel')) "
                  "w:registerWidgetDestroyHandler(rec('destroy')) "
                  "w:registerUpdateHandler(rec('update'))"),
              "");
    // A plain tap gives only push and tap: no move, long press or cancel.
    tap(150, 150);
    EXPECT_EQ(lua("return calls()"), "push,tap");
    down({{0, 150, 150}});
    // The finger ends outside the box, so the release cancels instead of tapping.
    moveTo({{0, 300, 300}});
    up({{0, 300, 300}});
    // The script cancel handler holds the cancel listener: the fallback stays quiet.
    EXPECT_EQ(lua("return calls()"), "push,move,script-cancel");
    down({{0, 150, 150}});
    // Holding for 0.3 s turns the touch into a long press: long fires, and on release long-end and
    // the script cancel fire, with no tap.
    wait(0.3f);
    up({{0, 150, 150}});
    EXPECT_EQ(lua("return calls()"), "push,long,long-end,script-cancel");
    // Updates run while enabled on a widget of a layer; a UILabel's never.
    ASSERT_EQ(lua("w:setUpdateEnable(true) l = UILabel:create() l:registerUpdateHandler(rec('label')) "
                  "l:setUpdateEnable(true) w:addChild(l)"),
              "");
    // The layer's update step (the scheduler does not run it by itself).
    g_layer->update(0.1f);
    // Two steps give two update calls from w. The label's handler is never called, although the
    // label is enabled and is w's child.
    g_layer->update(0.1f);
    EXPECT_EQ(lua("return calls()"), "update,update");
    // The destroy handler fires during the removal itself, so the same chunk already sees it in
    // the log.
    EXPECT_EQ(lua("w:removeFromParentAndCleanup(true) return calls()"), "destroy");
}

TEST_F(WidgetBindingTest, RegisteringReplacesAndReleasesTheHeldId) {
    ASSERT_EQ(lua("w = box('w', 100, 100) addToLayer(w) base = liveHandlers()"), "");
    // Each row counts ids against base. The tap handler keeps 1 id however often it is registered.
    // Adding the push handler makes 2, even with the same function twice. Unregistering it brings
    // the count back to 1, and unregistering a move handler that was never set leaves 1.
    expectRows({
        {"two registrations keep one id", "w:registerScriptTapHandler(rec('first')) "
                                          "w:registerScriptTapHandler(rec('second')) return liveHandlers() - base",
         "1"},
        {"the same function twice still keeps one", "local f = rec('f') w:registerPushDownHandler(f) "
                                                    "w:registerPushDownHandler(f) return liveHandlers() - base",
         "2"},
        {"unregistering releases", "w:unregisterPushDownHandler() return liveHandlers() - base", "1"},
        {"unregistering what was never registered", "w:unregisterMovHandler() return liveHandlers() - base", "1"},
        {"nil is refused and the held handler stays", "return pcall(w.registerScriptTapHandler, w, nil)",
         "false|error in function 'registerScriptTapHandler'.\n     argument #2 is 'nil'; 'value' expected.\n"},
    });
    // The refused nil left the tap handler in place, so the second one registered answers.
    tap(150, 150);
    EXPECT_EQ(lua("return calls()"), "second");
    // Destruction releases every id the widget holds, the scroll and page ones too.
    ASSERT_EQ(lua("s = UIScrollView:create() s:registerScrollStopEvent(rec('x')) s:registerScrollToTopEvent(rec('y')) "
                  "p = UIPageView:create() p:addScroll2PageEventScript(rec('z')) w:addChild(s) w:addChild(p)"),
              "");
    // 4 is the tap id, plus the two scroll ids, plus the page id. The push id was already
    // released.
    EXPECT_EQ(lua("return liveHandlers() - base"), "4");
    // The script's creation reference keeps the widget to the end of the frame.
    ASSERT_EQ(lua("w:removeFromParentAndCleanup(true)"), "");
    // The chunk that removed w still held w's creation reference. Draining the pool ends w and its
    // children, and that releases all four ids.
    endFrame();
    EXPECT_EQ(lua("return liveHandlers() - base"), "0");
}

TEST_F(WidgetBindingTest, AWidgetThatDiedUnderAScriptValueRaisesTheSelfError) {
    ASSERT_EQ(lua("w = box('w', 0, 0) w:addChild(box('c', 0, 0)) addToLayer(w) node = w:getValidNode()"), "");
    // w is in the layer's tree, so draining the pool does not end it.
    endFrame();
    // Asking twice for the same child gives the same Lua value, and a name no child has gives nil.
    EXPECT_EQ(lua("return w:getChildByName('c') == w:getChildByName('c'), w:getChildByName('none')"), "true|nil");
    ASSERT_EQ(lua("w:removeFromParentAndCleanup(true)"), "");
    // After removal with clean-up, the drain ends w. The script's w and node now both raise the
    // self error instead of reaching freed memory.
    endFrame();
    expectRows({
        {"removed with clean-up", "return pcall(w.isVisible, w)", "false|invalid 'self' in function 'isVisible'"},
        {"its node kept past it", "return pcall(node.getPosition, node)",
         "false|invalid 'self' in function 'getPosition'"},
    });
}

TEST_F(WidgetBindingTest, ACreatedWidgetNoTreeTookGoesWithTheFrame) {
    ASSERT_EQ(lua("kept = box('kept', 0, 0) added = box('added', 0, 0) addToLayer(added) "
                  "clone = added:clone() node = kept:getValidNode()"),
              "");
    // kept and clone were only created and never added to a tree, so this drain ends them. added
    // survives because the layer holds it.
    endFrame();
    expectRows({
        {"never added", "return pcall(kept.isVisible, kept)", "false|invalid 'self' in function 'isVisible'"},
        {"its node", "return pcall(node.getPosition, node)", "false|invalid 'self' in function 'getPosition'"},
        {"a clone never added", "return pcall(clone.isVisible, clone)", "false|invalid 'self' in function 'isVisible'"},
        {"the tree's", "return added:isVisible(), added:getName()", "true|added"},
        // A script that retains a widget keeps it past the frame, and releases it itself.
        {"retained", "held = UIButton:create() held:retain()", ""},
    });
    endFrame();
    // The count is read before the script's own release. 1 shows that the pool's reference has
    // gone and only the retain remains.
    EXPECT_EQ(lua("local n = held:retainCount() held:release() return n"), "1");
}

// The objects of new and new_local are bare (not initialised: no render
// node), so the script only holds, drops or deletes them here; an array
// holding each shows what the collector and delete leave.
TEST_F(WidgetBindingTest, NewLocalObjectsAreCollectedAndDeleteEndsThemAtOnce) {
    // arr is retained so that it outlives the frames. before is read while both the Lua value and
    // the array hold c, which gives 2.
    ASSERT_EQ(lua("arr = CCArray:create() arr:retain() "
                  "local c = UIContainerWidget:new_local() arr:addObject(c) "
                  "local d = UIImageView() arr:addObject(d) "
                  "before = c:retainCount() c = nil d = nil collectgarbage() collectgarbage()"),
              "");
    // After the values go and are collected, each object keeps 1, the array's reference. For b,
    // delete drops the script's reference at once, and the array's 1 is left.
    expectRows({
        {"collected: only the array holds them", "return before, arr:objectAtIndex(0):retainCount(), "
                                                 "arr:objectAtIndex(1):retainCount()",
         "2|1|1"},
        {"delete at once", "local b = UILoadingBar:new() arr:addObject(b) b:delete() "
                           "return arr:objectAtIndex(2):retainCount()",
         "1"},
        {"the array lets go", "arr:removeAllObjects() arr:release()", ""},
        {"new, init, delete", "local t = UITextButton:new() local ok = t:init() "
                                             "tn = t:getValidNode() t:delete() return ok",
         "true"},
        {"the call form is named new in its errors", "return pcall(UIScrollView, 5)",
         "false|error in function 'new'.\n     argument #2 is 'number'; '[no object]' expected.\n"},
    });
    // The drain ends the UITextButton's node, which was kept in tn, so using tn afterwards raises
    // the self error.
    endFrame();
    EXPECT_EQ(lua("return pcall(tn.getPosition, tn)"), "false|invalid 'self' in function 'getPosition'");
}

TEST_F(WidgetBindingTest, ALuaOwnedWidgetATreeTookStaysTheTrees) {
    // The Lua value of t is dropped and collected after p took t. The tree still counts 1 child,
    // and the node still answers.
    ASSERT_EQ(lua("p = box('p', 0, 0) addToLayer(p) local t = UITextField:new_local() t:init() p:addChild(t) "
                  "node = t:getValidNode() t = nil collectgarbage() collectgarbage()"),
              "");
    EXPECT_EQ(lua("return p:getChildren():count(), node:isVisible()"), "1|true");
    // Deleted by its tree first: the collector of its value does not run on it.
    EXPECT_EQ(lua("local t = UITextField:new_local() t:init() p:addChild(t) p:removeAllChildrenAndCleanUp(true) "
                  "t = nil collectgarbage() collectgarbage() return p:getChildren():count()"),
              "0");
}

// Each row checks how a result reaches Lua. Its type name is known, but a lookup such as setName
// or addWidget gives nil, so it has no methods. The widget type is not equal to the number 0.
TEST_F(WidgetBindingTest, ResultsOfNamesWithoutAClassTableHaveNoMethods) {
    ASSERT_EQ(lua("w = box('w', 0, 0) addToLayer(w)"), "");
    expectRows({
        {"the layout unit part", "local u = w.__UILayoutUnit__ return tolua.type(u), u.setName", "UILayoutUnit|nil"},
        {"widget type is boxed", "local t = w:getWidgetType() return tolua.type(t), t == 0", "WidgetType|false"},
        {"the layer only goes back in", "local l = w:getUILayer() w:updateChildrenUILayer(l) "
                                        "return tolua.type(l), l.addWidget",
         "UILayer|nil"},
        {"contentSize follows, position is a copy",
         "local s, p = w:getContentSize(), w:getPosition() w:setSize(CCSize(40, 30)) w:setPosition(CCPoint(7, 8)) "
         "return s.width, p.x",
         "40|0"},
        {"addChild of UIWidget answers nothing, of a container a boolean",
         "local a = UIWidget:create() local r1 = {a:addChild(UIWidget:create())} return #r1, w:addChild(a)",
         "0|true"},
        {"gradient form falls back to the single colour", "w:setBackGroundColor(ccc3(1, 2, 3)) "
                                                           "w:setBackGroundColor(ccc3(1, 2, 3), ccc3(4, 5, 6)) "
                                                           "return pcall(w.setBackGroundColor, w, ccc3(1, 2, 3), 5)",
         "false|error in function 'setBackGroundColor'.\n     argument #3 is 'number'; '[no object]' expected.\n"},
        {"page view's touch flag takes one argument", "return pcall(UIPageView.setTouchEnable, UIPageView:create(), true, true)",
         "false|error in function 'setTouchEnable'.\n     argument #3 is 'boolean'; '[no object]' expected.\n"},
    });
}

TEST_F(WidgetBindingTest, LeafWidgetsFromLua) {
    ASSERT_EQ(lua("p = box('p', 0, 0) addToLayer(p)"), "");
    // Each leaf is added to p before use. The loading bar row shows 150 clamped to 100.
    expectRows({
        {"label text with an ignored number", "local l = UILabel:create() p:addChild(l) l:setText('abc', 5) "
                                              "return l:getStringValue()",
         "abc"},
        {"label from an int", "local l = UILabel:create() p:addChild(l) l:setTextFromInt(-7) return l:getStringValue()",
         "-7"},
        {"button sound id only stored", "local b = UIButton:create() p:addChild(b) b:setSoundId(12) return b:getSoundId()",
         "12"},
        {"loading bar clamps", "local b = UILoadingBar:create() p:addChild(b) b:setPercent(150) return b:getPercent()",
         "100"},
        {"text field flags", "local t = UITextField:create() p:addChild(t) t:setMaxLengthEnable(true) "
                             "t:setMaxLength(4) return t:isMaxLengthEnable(), t:getMaxLength()",
         "true|4"},
        {"check box state", "local c = UICheckBox:create() p:addChild(c) c:setSelectedState(true) "
                            "return c:getSelectedState()",
         "true"},
    });
}

TEST_F(WidgetBindingTest, CheckBoxAndSliderHandlers) {
    // The content size of the node gives the hit area, 40 by 40 at 200,200, which the taps then
    // hit. base is taken after the tap handler, so it counts only the select handlers.
    ASSERT_EQ(lua("c = UICheckBox:create() c:setName('c') c:setTouchEnable(true) addToLayer(c) "
                  "c:getValidNode():setContentSize(CCSize(40, 40)) c:setPosition(CCPoint(200, 200)) "
                  "c:registerScriptTapHandler(rec('tap')) base = liveHandlers() "
                  "c:addSelectEventHandler(rec('select')) c:addSelectEventHandler(rec('select2')) "
                  "c:addUnSelectEventHandler(rec('unselect'))"),
              "");
    // 2 because the second select handler replaces the first, and the unselect handler adds one.
    EXPECT_EQ(lua("return liveHandlers() - base"), "2");
    tap(200, 200);
    tap(200, 200);
    // The first tap selects and the second unselects. Each time the tap handler fires first, and
    // only select2 answers.
    EXPECT_EQ(lua("return calls()"), "tap,select2,tap,unselect");
}

TEST_F(WidgetBindingTest, EditBoxAdditions) {
    CCEditBox* box = CCEditBox::create(CCSize(200, 40), CCScale9Sprite::create());
    ASSERT_NE(nullptr, box);
    // The box is made in C++ and pushed with its own id fields, so the script's value is tied to
    // this object.
    toluafix_pushusertype_ccobject(state(), box->m_uID, &box->m_nLuaID, box, "CCEditBox");
    lua_setglobal(state(), "box");
    // getTextFromInt reads only the leading digits: '12ab' gives 12, and 'a12', with no leading
    // digit, gives 0.
    expectRows({
        {"from an int", "box:setTextFromInt(-7) return box:getText()", "-7"},
        {"leading digits", "box:setText('12ab') return box:getTextFromInt()", "12"},
        {"no leading digit", "box:setText('a12') return box:getTextFromInt()", "0"},
        {"alignments", "box:setHAlignment(kCCTextAlignmentRight) box:setVAlignment(kCCVerticalTextAlignmentBottom)",
         ""},
        {"nil self", "return pcall(CCEditBox.getTextFromInt, nil)",
         "false|invalid 'self' in function 'getTextFromInt'"},
    });
}

class LayoutBindingTest : public WidgetBindingTest {
protected:
    void SetUp() override {
        WidgetBindingTest::SetUp();
        auto* files = CCFileUtils::sharedFileUtils();
        // The layout fixtures are searched before the client resources. The purge makes the file
        // utilities drop what they cached under earlier paths.
        files->setSearchPaths({testsupport::fixture("layouts") + "/", CLIENT_SOURCE_DIR "/resources/"});
        files->purgeCachedEntries();
        // tolua.cast is needed because createWidgetByName and getChildByName hand back plain
        // UIWidget values, as the type check below shows for root.
        ASSERT_EQ(lua("root, path = createWidgetByName('panel/every_kind.json') addToLayer(root) "
                      "scroll = tolua.cast(root:getChildByName('scroll_cards'), 'UIScrollView') "
                      "pages = tolua.cast(root:getChildByName('pages'), 'UIPageView') "
                      "scroll:registerScrollToLeftEvent(rec('left')) scroll:registerScrollToRightEvent(rec('right')) "
                      "scroll:registerScrollToTopEvent(rec('top')) scroll:registerScrollToBottomEvent(rec('bottom')) "
                      "scroll:registerScrollStopEvent(rec('stop')) pages:addScroll2PageEventScript(rec('page'))"),
                  "");
        ASSERT_EQ(lua("return path, tolua.type(root), tolua.type(scroll), tolua.type(pages)"),
                  "panel/every_kind.json|UIWidget|UIScrollView|UIPageView");
    }
    // It runs round(seconds × 60) frames: 1 s gives 60 and 0.3 s gives 18. Each frame advances the
    // clock by 1/60 s and then calls the view's update with the same step, so the two stay in
    // step.
    void frames(float seconds, const char* view) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) {
            wait(1.f / 60.f);
            lua(std::string(view) + ":update(1 / 60)");
        }
    }
};

TEST_F(LayoutBindingTest, ALayoutThatCannotBeBuiltGivesNilAndTheName) {
    EXPECT_EQ(lua("return createWidgetByName('panel/missing.json')"), "nil|panel/missing.json");
    EXPECT_EQ(lua("return pcall(createWidgetByName)"),
              "false|error in function 'createWidgetByName'.\n     argument #1 is '[no object]'; 'string' expected.\n");
}

// The layout factory sets its scroll and page views up as panels: the
// script gives the strip its direction and the view its pages.
TEST_F(LayoutBindingTest, ScrollHandlersFireAtTheEndsAndOnStop) {
    // Within 60 frames only the right-end handler fires.
    ASSERT_EQ(lua("scroll:setDirection(SCROLLVIEW_DIR_HORIZONTAL) scroll:scrollToRight()"), "");
    frames(1.f, "scroll");
    EXPECT_EQ(lua("return calls()"), "right");
    // The second registration replaces the first left-end handler, so only left2 fires.
    ASSERT_EQ(lua("scroll:registerScrollToLeftEvent(rec('left2')) scroll:scrollToLeft()"), "");
    frames(1.f, "scroll");
    EXPECT_EQ(lua("return calls()"), "left2");
    // The auto-scroll reaches the right end and then stops, in that order.
    ASSERT_EQ(lua("scroll:setMoveDirection(SCROLLVIEW_MOVE_DIR_LEFT) scroll:startAutoScrollChildren(600)"), "");
    frames(1.f, "scroll");
    EXPECT_EQ(lua("return calls()"), "right,stop");
}

TEST_F(LayoutBindingTest, ThePageHandlerGetsTheCurrentPage) {
    ASSERT_EQ(lua("for i = 1, 3 do pages:addPage(UIPanel:create()) end"), "");
    // Asking for page 3 of 3 leaves the current page at 0, because pages count from 0.
    EXPECT_EQ(lua("pages:scrollToPage(pages:getPageCount()) return pages:getPageCount(), pages:getCurrentPage()"),
              "3|0");
    ASSERT_EQ(lua("pages:scrollToPage(2)"), "");
    frames(0.3f, "pages");
    // The page handler gets the new current page, 2, as its one argument.
    EXPECT_EQ(lua("return calls(), pages:getCurrentPage()"), "page 2|2");
    EXPECT_EQ(lua("return pages:insertPageRealPos(UIPanel:create(), -1, 0, 9)"), "false|3");
}

// Scripts that build, drive and drop many widgets leave nothing behind: no
// handler id, no widget (LeakSanitizer checks the rest at exit).
TEST_F(WidgetBindingTest, AThousandWidgetsBuiltDrivenAndDropped) {
    ASSERT_EQ(lua("base = liveHandlers() root = box('root', 0, 0) root:setSize(CCSize(1000, 1000)) addToLayer(root)"),
              "");
    // There are 18 kinds. Every i makes one widget with three handlers. Two of every three (667)
    // join root, every fifth is cloned and dropped, and every seventh or eleventh also makes a
    // bare object or a new one that is deleted at once.
    ASSERT_EQ(lua("local kinds = {UIButton, UIImageView, UILabel, UICheckBox, UISlider, UILoadingBar, UITextArea, "
                  "UITextField, UIPanel, UIScrollView, UIListView, UIPageView, UIDragPanel, UINodeContainer, "
                  "UILabelAtlas, UILabelBMFont, UITextButton, UIContainerWidget} "
                  "for i = 1, 1000 do "
                  "  local k = kinds[(i - 1) % #kinds + 1] "
                  "  if k.new_local and i % 7 == 0 then local bare = k:new_local() bare:setName('bare') "
                  "  elseif k.new and i % 11 == 0 then k:new():delete() end "
                  "  local w = k:create() w:setName('w' .. i) w:setTouchEnable(true) "
                  "  w:registerScriptTapHandler(rec('tap')) w:registerPushDownHandler(rec('push')) "
                  "  w:registerWidgetDestroyHandler(function() end) "
                  "  if i % 3 ~= 0 then root:addChild(w) end "
                  "  if i % 5 == 0 then w:clone() end "
                  "end"),
              "");
    // Ten taps 50 apart along y = 10 land on root's 1000 by 1000 area and drive whichever widgets
    // lie there.
    for (int i = 0; i < 10; ++i) tap(10.f + i * 50.f, 10.f);
    // The drain ends the widgets that were never added and the clones. Removing and collecting
    // then ends the rest, and calls() empties the log.
    endFrame();
    ASSERT_EQ(lua("root:removeAllChildrenAndCleanUp(true) collectgarbage() collectgarbage() "
                  "calls() return root:getChildren():count()"),
              "0");
    EXPECT_EQ(lua("return liveHandlers() - base"), "0");
}

}  // namespace
}  // namespace bindtest
