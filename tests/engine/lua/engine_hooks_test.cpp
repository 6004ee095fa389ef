// The engine's script hooks reaching Lua handlers: scheduler entries, node
// events, layer keypad and accelerometer handlers, notifications.
#include "lua_fixture.h"

#include "CCAccelerometer.h"
#include "CCLayer.h"
#include "CCNode.h"
#include "CCNotificationCenter.h"
#include "CCScheduler.h"

USING_NS_CC;

namespace {

// An interval of 0 means the entry fires on every update. The handler records each dt it gets, so
// "0.25,0.5" shows that the 0.1 frame was not delivered.
TEST_F(LuaEngineTest, SchedulerScriptEntriesCallTheirHandlerWithTheElapsedTime) {
    run("ticks = {}");
    const int everyFrame = handlerOf("function(dt) ticks[#ticks + 1] = dt end");
    CCScheduler* scheduler = new CCScheduler();
    const unsigned int entry = scheduler->scheduleScriptFunc(everyFrame, 0, false);
    scheduler->update(0.1f);  // a timer's first frame only starts its clock
    scheduler->update(0.25f);
    scheduler->update(0.5f);
    run("got = table.concat(ticks, ',')");
    EXPECT_EQ(global("got"), "0.25,0.5");

    // After unscheduling, a further update adds nothing to the recorded list.
    scheduler->unscheduleScriptEntry(entry);
    scheduler->update(0.25f);
    run("got = table.concat(ticks, ',')");
    EXPECT_EQ(global("got"), "0.25,0.5");
    scheduler->release();
    // The entry gave its handler back when it went.
    EXPECT_EQ(engine->executeHandlerDirectly(everyFrame), 0);
}

TEST_F(LuaEngineTest, NodeEventsReachTheNodesHandlerByName) {
    run("events = {}");
    CCNode* node = new CCNode();
    node->registerScriptHandler(handlerOf("function(name) events[#events + 1] = name end"));
    node->onEnter();
    node->onEnterTransitionDidFinish();
    node->onExitTransitionDidStart();
    node->onExit();
    node->cleanup();
    // 99 matches no node event, so the engine answers 0 and no name is appended.
    EXPECT_EQ(engine->executeNodeEvent(node, 99), 0);  // not an event
    run("got = table.concat(events, ',')");
    // Each lifecycle call maps to one event name, and the names arrive in call order.
    EXPECT_EQ(global("got"), "enter,enterTransitionFinish,exitTransitionStart,exit,cleanup");
    node->release();

    // A node with no registered handler answers 0. The empty log shows that neither this call nor
    // the unknown event 99 logged anything.
    CCNode* silent = new CCNode();
    EXPECT_EQ(engine->executeNodeEvent(silent, kCCNodeOnEnter), 0);
    silent->release();
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(LuaEngineTest, LayerKeypadAndAccelerometerHandlers) {
    run("seen = {}");
    CCLayer* layer = new CCLayer();
    // The keypad handler receives the key as a name string, "backClicked" or "menuClicked".
    layer->registerScriptKeypadHandler(handlerOf("function(key) seen[#seen + 1] = key end"));
    layer->registerScriptAccelerateHandler(
        handlerOf("function(x, y, z, t) seen[#seen + 1] = x .. '/' .. y .. '/' .. z .. '/' .. t end"));
    layer->keyBackClicked();
    layer->keyMenuClicked();
    CCAcceleration acceleration;
    acceleration.x = 0.5;
    acceleration.y = -1;
    acceleration.z = 2;
    acceleration.timestamp = 123.25;
    // The four fields arrive as separate numbers; Lua's concatenation prints the integral values
    // without a fraction, hence "0.5/-1/2/123.25".
    layer->didAccelerate(&acceleration);
    run("got = table.concat(seen, ',')");
    EXPECT_EQ(global("got"), "backClicked,menuClicked,0.5/-1/2/123.25");
    layer->release();
}

TEST_F(LuaEngineTest, ScriptObserversHearTheNotificationName) {
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    CCObject* target = new CCObject();
    // The observer is keyed by target and notification name, and posting passes the name to the
    // handler.
    center->registerScriptObserver(target, handlerOf("function(name) heard = name end"), "gravitysensor");
    center->postNotification("gravitysensor");
    EXPECT_EQ(global("heard"), "gravitysensor");
    // The observer is unregistered before its target is released.
    center->unregisterScriptObserver(target, "gravitysensor");
    target->release();
}

TEST_F(LuaEngineTest, ObjectEventsGiveTheNameAndTheTypedSource) {
    CCNode* source = new CCNode();
    const int handler = handlerOf("function(name, box) heard = name .. ' ' .. tolua.type(box) end");
    // The source is pushed as userdata typed with the given name, so tolua.type reports
    // "CCEditBox" even though the object is a CCNode.
    engine->executeEvent(handler, "changed", source, "CCEditBox");
    EXPECT_EQ(global("heard"), "changed CCEditBox");
    // Handler 0 means no call, and the answer is 0.
    EXPECT_EQ(engine->executeEvent(0, "began", source, "CCEditBox"), 0);
    source->release();
}

}  // namespace
