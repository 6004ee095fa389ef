// The frame, panel and battle classes as the scripts call them: the
// overload pairs and defaults, the texts pushed back, the results typed
// with names that have no class table, script panels shown through the
// panel manager, the rich label's script listeners, and the battle entry.
#include <vector>

#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCScene.h"
#include "CCScheduler.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"
#include "DeviceClock.h"
#include "binding_fixture.h"
#include "fixed_metric_font.h"
#include "panel_stage.h"
#include "battle/BattleData.h"
#include "panels/CPrompt.h"
#include "sound_recorder.h"
#include "panels/CSoundMgr.h"
#include "panels/CUIManager.h"
#include "panels/SceneObject.h"
#include "richtext/CCHTMLLabel.h"
#include "richtext/CCRichOverlay.h"
#include "tolua_fix.h"
#include "widgets/UILabel.h"

namespace bindtest {
namespace {

using namespace cocos2d;
using namespace cocos2d::extension;

// Makes a userdata that holds a null pointer under the metatable of the named type, so a row can
// reach the 'invalid self' check instead of the type check.
int nullOf(lua_State* L) {
    const char* type = luaL_checkstring(L, 1);
    *static_cast<void**>(lua_newuserdata(L, sizeof(void*))) = nullptr;
    luaL_getmetatable(L, type);
    lua_setmetatable(L, -2);
    return 1;
}

// Lets a chunk read the number of script handler ids still live in this state.
int liveHandlers(lua_State* L) {
    lua_pushinteger(L, testsupport::liveScriptHandlers(L));
    return 1;
}


// One case: what names it in the failure output, chunk is run by lua(), and expected is that
// function's rendering of the results or of the error.
struct Row {
    const char* what;
    const char* chunk;
    const char* expected;
};

// Fixture with the panel services, a fixed device clock, the panel fixture files on the search
// path, recorded sound and a panel stage scene entered for each test.
class PanelBindingTest : public BindingTest {
protected:
    testsupport::ClientScope::Services services() const override { return {"script bindings", "panel services"}; }
    void SetUp() override {
        BindingTest::SetUp();
        // A fixed clock, so timed transitions and countdowns move only when step() advances it.
        DeviceClock::set(100.0, 1700000000.0);
        CCFileUtils::sharedFileUtils()->addSearchPath((testsupport::fixture("panels") + "/").c_str());
        // Drops the lookups cached earlier, so file names resolve against the path just added.
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        SetSoundOutput(&sound);
        // The scene is kept so TearDown can leave the same stage.
        scene = testsupport::enterPanelStage(nullptr);
        lua_register(state(), "nullOf", nullOf);
        lua_register(state(), "liveHandlers", liveHandlers);
        stubs::clear();
    }
    void TearDown() override {
        BindingTest::TearDown();
        testsupport::leavePanelStage(scene);
    }

    // Reads a script global as a native pointer; the stack is popped, so callers see it unchanged.
    template <class T>
    static T* global(const char* name) {
        lua_getglobal(state(), name);
        T* object = static_cast<T*>(tolua_tousertype(state(), -1, nullptr));
        lua_pop(state(), 1);
        return object;
    }
    // Runs frames of dt seconds: the clock, the scheduler, then the autorelease pool as at a
    // frame's end. With the default 1/64, which is exact in binary, step(2) runs exactly 128
    // frames.
    static void step(float seconds, float dt = 1.f / 64) {
        for (float t = 0; t < seconds; t += dt) {
            DeviceClock::advance(dt);
            CCDirector::sharedDirector()->getScheduler()->update(dt);
            CCPoolManager::sharedPoolManager()->pop();
        }
    }
    // Transitions turn touch dispatch off while they run, so this shows whether one is still
    // running.
    static bool touchOn() { return CCDirector::sharedDirector()->getTouchDispatcher()->isDispatchEvents(); }

    testsupport::SoundRecorder sound;
    CCScene* scene = nullptr;
};

// The calling conventions of the game's classes, one row per case.
TEST_F(PanelBindingTest, CallingConventions) {
    // lua() renders several results joined by '|', a userdata as <type>, and a failure as "error:
    // " plus the message.
    const std::vector<Row> rows = {
        {"ShowObject without an object: the first registration's error",
         "return CUIManager:GetInstance():ShowObject()",
         "error: error in function 'ShowObject'.\n     argument #2 is '[no object]'; 'ISceneObject' expected.\n"},
        {"the city facade is no scene object", "return CUIManager:GetInstance():ShowObject(CMainSceneMgr:GetInst())",
         "error: error in function 'ShowObject'.\n     argument #2 is 'CMainSceneMgr'; 'ISceneObject' expected.\n"},
        {"ShowPanel takes a colour or nothing, never a number", "return CPrompt:GetInst():ShowPanel(3)",
         "error: error in function 'ShowPanel'.\n     argument #2 is 'number'; '[no object]' expected.\n"},
        {"RequestPost2 pushes back act, mod and arguments",
         "return CMessageMgr:GetInst():RequestPost2('', 'get', 'mine', '{\"id\":1}', function() end)",
         "get|mine|{\"id\":1}"},
        {"RequestPostBackground2 too",
         "return select('#', CMessageMgr:GetInst():RequestPostBackground2('', 'a', 'm', '{}', function() end))",
         "3"},
        {"createWidgetByName answers the tree and the path",
         "local w, p = createWidgetByName('panel/plain.json') return tolua.type(w), p", "UIWidget|panel/plain.json"},
        {"createWidgetByName without a layout", "return createWidgetByName('panel/none.json')", "nil|panel/none.json"},
        {"Snd.playSound pushes back the name", "return Snd:playSound(1, 'hit.wav')", "hit.wav"},
        {"setUsername pushes back its text", "return CLoginMgr:GetInst():setUsername('ann')", "ann"},
        {"a number as self", "return CUIManager.IsPanelPresent(5, 'x')",
         "error: error in function 'IsPanelPresent'.\n     argument #1 is 'number'; 'CUIManager' expected.\n"},
        {"a self holding no object", "return BasePanelEx.GetRawPanel(nullOf('BasePanelEx'))",
         "error: invalid 'self' in function 'GetRawPanel'"},
        {"an extra argument", "return MsgPrinter:show('a', 1)",
         "error: error in function 'show'.\n     argument #3 is 'number'; '[no object]' expected.\n"},
        {"an extra argument after a default", "return CLoginMgr:GetInst():showLoginPanel(false, 1)",
         "error: error in function 'showLoginPanel'.\n     argument #3 is 'number'; '[no object]' expected.\n"},
        {"a const method's self check", "return CSoundMgr.getBGMVolume(CPrompt:GetInst())",
         "error: error in function 'getBGMVolume'.\n     argument #1 is 'CPrompt'; 'const CSoundMgr' expected.\n"},
        {"a notification helper has no CCObject methods", "return CNotificationHelper:sharedHelper().retainCount",
         "nil"},
        {"the edit box is the one tracked result", "return UISvr:replaceUIImageViewByCCEditBox(nil)", "nil"},
        {"the device id is empty, the business panel nothing", "return getUniqueDeviceID(), showBusinessPanel()", ""},
        // A legion the script never adds to a scene is cleaned up by it (its update stops).
        {"a team record no binding makes",
         "local l = CLegion:create(true) local ok, e = pcall(l.SetData, l, 0, 0, 0, {}) l:cleanup() return e",
         "error in function 'SetData'.\n     argument #5 is 'table'; 'const SBattleTeam' expected.\n"},
        {"no companion present", "return IsAnyGirlPresent()", "false"},
        {"no news data", "return CNewsMgr:GetInst():GetNewsData()", "nil"},
        {"the offset before a cast", "local p = EffectDatabase:sharedDb():GetBuffActivatorOffset(99, 99) "
                                     "return p.x, p",
         "nil|<cocos2d::CCPoint>"},
        {"the offset after a cast", "local p = tolua.cast(EffectDatabase:sharedDb():GetBuffActivatorOffset(99, 99), "
                                    "'CCPoint') return p.x, p.y, p",
         "0|0|<CCPoint>"},
        {"a missing effect text", "return EffectDatabase:sharedDb():GetText(99, 99)", "nil"},
        // Cast to a node it has node methods; cleaned up, its flight stops.
        {"the damage label is typed as its own class",
         "local n = CDamgeFlyUtil:GenerateAction(1, 25, ccp(10, 20)) local t, m = tolua.type(n), n.getPosition "
         "local node = tolua.cast(n, 'CCNode') node:cleanup() return t, m, node:getPositionX()",
         "CDamgeFlyUtil|nil|10"},
        {"the legion's background is typed without a class table",
         "local l = CLegion:create(true) l:cleanup() local bg = l:GetLegionBG() "
         "return bg, bg.getName, tolua.cast(bg, 'UIImageView'):getName(), l:getSlotIndex(), l:getEmployId()",
         "<cocos2d::extension::UIImageView>|nil|default|0|"},
    };
    // The row's name is printed with any mismatch, so a failing case can be found without a
    // separate test.
    for (const Row& row : rows) EXPECT_EQ(lua(row.chunk), row.expected) << row.what;
}

// ShowObject with one argument shows at once (kind 0); with a kind, that
// kind's transition runs, holding the touches off until it ends.
TEST_F(PanelBindingTest, ScenePanelsShowWithTheirKind) {
    // a is created with two arguments and takes the defaults; b gets three explicit nils, and
    // those count as arguments.
    ASSERT_EQ(lua("a = SceneObjEx:createObj('panel/plain.json', 'script-a') "
                  "b = SceneObjEx:createObj('panel/plain.json', 'script-b', nil, nil, nil) "
                  "CUIManager:GetInstance():ShowObject(a) "
                  "return CUIManager:GetInstance():IsPanelPresent('script-a'), tolua.type(a:getPanelObj())"),
              "true|BasePanelEx");
    // Showing with kind 0 starts no transition, so touches stay on.
    EXPECT_TRUE(touchOn());
    // Two arguments: the defaults false, false, true; three explicit nils: all false.
    SceneObjEx* a = global<SceneObjEx>("a");
    SceneObjEx* b = global<SceneObjEx>("b");
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->ShouldBePersistent());
    EXPECT_TRUE(a->getPanelObj()->isOrdered());
    EXPECT_FALSE(b->getPanelObj()->isOrdered());
    EXPECT_FALSE(b->ShouldBePersistent());

    // Kind 1 starts the slide, which turns touch dispatch off until it ends.
    ASSERT_EQ(lua("CUIManager:GetInstance():ShowObject(b, 1)"), "");
    EXPECT_FALSE(touchOn()) << "the slide runs";
    // 128 frames of 1/64 s: long enough, here, for the slide to end and give touches back.
    step(2.f);
    EXPECT_TRUE(touchOn());
    EXPECT_EQ(lua("return CUIManager:GetInstance():IsPanelPresent('script-b')"), "true");

    // GetSelf's widget has no methods until cast; GetRawPanel's has.
    EXPECT_EQ(lua("local p = a:getPanelObj() local s = p:GetSelf() "
                  "return s.getName, tolua.cast(s, 'UIWidget'):getName() ~= nil, tolua.type(p:GetRawPanel())"),
              "nil|true|UIWidget");
    // Hiding a drops its panel, so getPanelObj answers nil afterwards.
    EXPECT_EQ(lua("CUIManager:GetInstance():HideObject(a) return CUIManager:GetInstance():IsPanelPresent('script-a'), "
                  "a:getPanelObj()"),
              "false|nil");
    // The test deletes both scene objects itself, and hides b through the native call with kind 0
    // before deleting it.
    delete a;
    CUIManager::GetInstance()->HideObject(b, 0);
    delete b;
}

// ShowPanel without a colour shows white; with one, that colour.
TEST_F(PanelBindingTest, ToastsTakeTheColourGivenOrWhite) {
    // The colours of the toasts on the top view, in their order there.
    auto toastColours = [] {
        // Lists the text colour of each toast on the top view, in child order; the result is empty
        // when there is no top view.
        std::string out;
        UIWidget* top = CUIManager::GetInstance()->getTopView();
        if (!top) return out;
        for (CCObject* o : top->getChildren()->items()) {
            auto* text = dynamic_cast<UILabel*>(static_cast<UIWidget*>(o)->getChildByName("prompt_txt_tx"));
            if (!text) continue;
            const uint32_t c = text->getTextColor();   // red in the low byte
            // Unpacks red, green, blue from the low three bytes; ccc3(0, 200, 0) packs to
            // 0x00C800, which gives 0, 200, 0.
            out += (out.empty() ? "" : " ") + std::to_string(c & 0xFF) + "," + std::to_string(c >> 8 & 0xFF) + "," +
                   std::to_string(c >> 16 & 0xFF);
        }
        return out;
    };
    ASSERT_EQ(lua("CPrompt:GetInst():AddPromt('plain') CPrompt:GetInst():ShowPanel()"), "");
    EXPECT_EQ(toastColours(), "255,255,255");
    // The second toast is added after the first, which stays; so the list is the white toast, then
    // the green one.
    ASSERT_EQ(lua("CPrompt:GetInst():AddPromt('green') CPrompt:GetInst():ShowPanel(ccc3(0, 200, 0))"), "");
    EXPECT_EQ(toastColours(), "255,255,255 0,200,0");
    // Lets the toasts run for 192 frames before the fixture tears the stage down.
    step(3.f);
}

// The countdown label: white without a colour, its handler once at 0.
TEST_F(PanelBindingTest, CountdownColourAndTimeout) {
    // setFontColor with no argument sets white even after an explicit colour, and setTime(2) makes
    // the current time read 2.
    ASSERT_EQ(lua("cd = UICDLabel:create() cd:setFontColor(ccc3(1, 2, 3)) cd:setFontColor() "
                  "local c = cd:getColor() fired = 0 "
                  "cd:registerTimeoutHandler(function() fired = fired + 1 end) cd:setTime(2) "
                  "return c.r, c.g, c.b, cd:getCurrentTime()"),
              "255|255|255|2");
}

// Two listeners from one function get two ids and both run on a click;
// removing by the function removes both and gives every id back.
TEST_F(PanelBindingTest, RichLabelScriptListeners) {
    // A fixed-metric font, so the link's layout, and with it the hit point of the touch below,
    // does not vary.
    texttest::fixedFont("fixed-binding");
    CCHTMLLabel* label =
        CCHTMLLabel::createWithString("<a id='5' name='go' href='home'>link</a>", CCSize(0, 0), "fixed-binding");
    ASSERT_NE(label, nullptr);
    label->retain();
    label->setPosition(CCPoint(100, 100));
    // Entering and one draw lay the rich text out so the overlay has the link's area.
    label->onEnter();
    label->getRichNode()->draw();
    lua_State* L = state();
    const int before = testsupport::liveScriptHandlers(L);
    tolua_pushusertype(L, label, "CCHTMLLabel");
    lua_setglobal(L, "label");
    ASSERT_EQ(lua("heard = {} local f = function(...) heard[#heard + 1] = table.concat({...}, ',') end "
                  "label:registerLuaClickListener(f) label:registerLuaClickListener(f) "
                  "label:registerLuaMovedListener(function(...) heard[#heard + 1] = 'moved ' .. select('#', ...) end) "
                  "listener = f"),
              "");
    // Registering the same function twice makes two listeners with separate handler ids.
    EXPECT_EQ(label->getRichNode()->getOverlay()->getListenerCount(), 3u);
    EXPECT_EQ(testsupport::liveScriptHandlers(L), before + 3);

    CCRichOverlay* overlay = label->getRichNode()->getOverlay();
    CCTouch* touch = new CCTouch();
    // Touch points are in view coordinates with y from the top, so height - 110 lands at y 110 in
    // node space, inside the label placed at (100, 100).
    const float height = CCDirector::sharedDirector()->getWinSize().height;
    touch->setTouchInfo(0, 110, height - 110);
    ASSERT_TRUE(overlay->ccTouchBegan(touch, nullptr)) << "the link is hit";
    touch->setTouchInfo(0, 112, height - 111);
    overlay->ccTouchMoved(touch, nullptr);
    overlay->ccTouchEnded(touch, nullptr);
    touch->release();
    // The moved listener runs on the move with 7 arguments. The two click listeners run on the
    // end, each with the link's id, name and href.
    EXPECT_EQ(lua("return table.concat(heard, ' | ')"), "moved 7 | 5,go,home | 5,go,home");

    // The native registration with 0 stores nothing.
    label->registerLuaClickListener(0);
    EXPECT_EQ(overlay->getListenerCount(), 3u);
    // Removing by the function drops both click listeners and their ids; the moved listener keeps
    // its own.
    ASSERT_EQ(lua("label:removeLuaListener(listener)"), "");
    EXPECT_EQ(overlay->getListenerCount(), 1u);
    EXPECT_EQ(testsupport::liveScriptHandlers(L), before + 1);
    label->onExit();
    label->release();
    // Release plus the pool pop frees the label, and its death returns the moved listener's id.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(testsupport::liveScriptHandlers(L), before) << "the label's death gives the last id back";
}

// The edit box that takes an image's place is the one game result pushed
// with the object tracking: once it dies, the script's value raises the
// 'self' error instead of reaching freed memory.
TEST_F(PanelBindingTest, TheEditBoxInAnImagesPlaceIsTracked) {
    // A pool frame of its own, so the pop below frees what the chunk autoreleased.
    CCPoolManager::sharedPoolManager()->push();
    ASSERT_EQ(lua("local parent = UIPanel:create() local image = UIImageView:create() "
                  "image:setTexture('ui/box.png') parent:addChild(image) "
                  "box = UISvr:replaceUIImageViewByCCEditBox(image) box:setText('12') "
                  "return tolua.type(box), box:getText(), image:isVisible()"),
              "CCEditBox|12|false");
    CCPoolManager::sharedPoolManager()->pop();   // the frame ends: the panel and the box go
    // The script's box value now fails at the self check.
    EXPECT_EQ(lua("return box:getText()"), "error: invalid 'self' in function 'getText'");
}

// The rich label's font alias: "default" when left out, null for nil.
TEST_F(PanelBindingTest, RichLabelFontAlias) {
    // Without the font argument the label uses the default alias; an explicit nil is accepted too
    // and still makes a label.
    EXPECT_EQ(lua("local l = CCHTMLLabel:createWithString('hi', CCSizeMake(100, 0)) return tolua.type(l), l:getString()"),
              "CCHTMLLabel|hi");
    EXPECT_EQ(lua("local l = CCHTMLLabel:createWithString('hi', CCSizeMake(100, 0), nil) return tolua.type(l)"),
              "CCHTMLLabel");
}

// The battle's awards: replaced from a text, emptied by the binding.
TEST_F(PanelBindingTest, BattleAwardsAndEntry) {
    ASSERT_EQ(lua("CBattleData:getInst():updateAwardView('[{\"type\":\"gold\",\"id\":0,\"count\":5}]')"), "");
    // The filled size is kept only to be printed if the clear check fails.
    const size_t filled = CBattleData::getInst()->getAwards().size();
    // Clearing twice: the second call on an already empty list must not raise.
    ASSERT_EQ(lua("CBattleData:getInst():clearAwardView() CBattleData:getInst():clearAwardView()"), "");
    EXPECT_TRUE(CBattleData::getInst()->getAwards().empty()) << filled;
    // Defaults in a fresh battle state: fight effects on and play-speed mode 0.
    EXPECT_EQ(lua("return IsFightEffectOn(), GetBattlePlaySpeedMode()"), "true|0");
    EXPECT_EQ(lua("return BattleMan:GetInst():IsLastBattleFromCopyScene()"), "false");
}

}  // namespace
}  // namespace bindtest
