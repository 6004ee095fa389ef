// Shared by the widget tests: a UI layer on a fresh director with a frozen
// device clock, fingers put down, moved and lifted through the engine's
// touch dispatcher (touch_fingers.h), the layer's 0.01 s input step run by
// stepping the scheduler, a recorder that logs widget events in order, and script
// handlers on a real Lua engine that log their calls.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "CCScheduler.h"
#include "CCScriptSupport.h"
#include "CCSet.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"
#include "DeviceClock.h"
#include "lua.hpp"
#include "tolua_fix.h"
#include "script_stubs.h"
#include "touch_fingers.h"
#include "widgets/UILayer.h"

namespace guitest {

using Log = std::vector<std::string>;
using namespace cocos2d;
using namespace cocos2d::extension;

// Writes "<widget name> <event>" for each event of the widgets it listens to.
class Recorder : public CCObject {
public:
    explicit Recorder(Log* log) : m_log(log) {}
    // All eight listeners of the widget.
    void listen(UIWidget* w) {
        w->addPushDownEvent(this, coco_pushselector(Recorder::onPush));
        w->addMoveEvent(this, coco_moveselector(Recorder::onMove));
        w->addReleaseEvent(this, coco_releaseselector(Recorder::onRelease));
        w->addCancelEvent(this, coco_cancelselector(Recorder::onCancel));
        w->addDestroyEvent(this, coco_pushselector(Recorder::onDestroy));
        w->addDoubleClickEvent(this, coco_pushselector(Recorder::onDoubleClick));
        w->addLongPressedEvent(this, coco_pushselector(Recorder::onLongPress));
        w->addLongPressEndEvent(this, coco_pushselector(Recorder::onLongPressEnd));
    }
    void onPush(CCObject* s) { add(s, "push-down"); }
    void onMove(CCObject* s) { add(s, "move"); }
    void onRelease(CCObject* s) { add(s, "release"); }
    void onCancel(CCObject* s) { add(s, "cancel"); }
    void onDestroy(CCObject* s) { add(s, "destroy"); }
    void onDoubleClick(CCObject* s) { add(s, "double-click"); }
    void onLongPress(CCObject* s) { add(s, "long-press"); }
    void onLongPressEnd(CCObject* s) { add(s, "long-press-end"); }

private:
    void add(CCObject* sender, const char* what) {
        m_log->push_back(std::string(static_cast<UIWidget*>(sender)->getName()) + " " + what);
    }
    Log* m_log;
};

// A plain widget of a given size whose position is its lower-left corner.
inline UIWidget* box(const char* name, float x, float y, float w, float h, bool touchable = true) {
    UIWidget* widget = UIWidget::create();
    widget->setName(name);
    widget->setAnchorPoint(CCPoint(0.f, 0.f));
    widget->getContainerNode()->setContentSize(CCSize(w, h));
    widget->setPosition(CCPoint(x, y));
    widget->setTouchEnable(touchable);
    return widget;
}

// A container of a given size at (x, y).
template <class T = UIContainerWidget>
T* container(const char* name, float x, float y, float w, float h, bool clipping = false) {
    T* widget = T::create();
    widget->setName(name);
    widget->setSize(CCSize(w, h));
    widget->setPosition(CCPoint(x, y));
    widget->setClippingEnable(clipping);
    return widget;
}

// While alive, the default Lua engine is the script engine. handler(name)
// makes a handler id for a function that appends "name" and its arguments
// ("name 2") to the list that calls() reads back.
class LuaHandlers {
public:
    LuaHandlers() {
        CCLuaEngine* engine = CCLuaEngine::defaultEngine();
        CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
        L = engine->getLuaStack()->getLuaState();
        EXPECT_EQ(0, luaL_dostring(L, "calls = {}"));
    }
    ~LuaHandlers() { CCScriptEngineManager::sharedManager()->removeScriptEngine(); }
    LuaHandlers(const LuaHandlers&) = delete;
    LuaHandlers& operator=(const LuaHandlers&) = delete;

    int handler(const std::string& name) {
        const int top = lua_gettop(L);
        const std::string chunk = "return function(...) local s = '" + name +
                                  "' for _, v in ipairs({...}) do s = s .. ' ' .. tostring(v) end "
                                  "calls[#calls + 1] = s end";
        EXPECT_EQ(0, luaL_dostring(L, chunk.c_str()));
        const int id = toluafix_ref_function(L, -1, 0);
        lua_settop(L, top);
        return id;
    }
    // The handler ids alive in the script engine.
    int liveHandlers() { return testsupport::liveScriptHandlers(L); }
    Log calls() {
        Log out;
        lua_getglobal(L, "calls");
        for (int i = 1; i <= (int)lua_objlen(L, -1); ++i) {
            lua_rawgeti(L, -1, i);
            out.push_back(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        return out;
    }
    void clearCalls() { EXPECT_EQ(0, luaL_dostring(L, "calls = {}")); }

    lua_State* L = nullptr;
};

// Fingers (touch_fingers.h) drive the layer through the touch dispatcher.
class LayerTest : public ::testing::Test, public testsupport::Fingers {
protected:
    void SetUp() override {
        DeviceClock::set(100.0, 1700000000.0);
        CCDirector::sharedDirector();
        layer = UILayer::create();
        layer->retain();
        layer->onEnter();
        // A new timer's first tick only starts it.
        tick(0.f);
        recorder = new Recorder(&log);
    }
    void TearDown() override {
        layer->onExit();
        layer->release();
        // The layer goes now, while the recorder still hears its destroy events.
        CCPoolManager::sharedPoolManager()->pop();
        releaseFingers();
        recorder->release();
        CCDirector::purgeSharedDirector();
        CCPoolManager::sharedPoolManager()->pop();
        DeviceClock::useSystemClock();
    }

public:
    CCTouchDispatcher* dispatcher() { return CCDirector::sharedDirector()->getTouchDispatcher(); }
    UIInputManager* input() { return layer->getInputManager(); }

    UILayer* layer = nullptr;
    Recorder* recorder = nullptr;
    Log log;
};

}  // namespace guitest
