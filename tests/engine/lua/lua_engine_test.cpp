/*
 * Tests the Lua engine's handler ids and call paths. Functions are referenced to ids and called
 * through the executeHandler, NetworkCallback, Schedule, String and GlobalFunction entry points,
 * and their return value is converted to an int. Errors are either logged or passed to a
 * script-defined __G__TRACKBACK__, and the stack stays balanced even when calls come from inside a
 * bound C function. It also checks that a pushed CCObject is one userdata whose pointer is cleared
 * when the object is destroyed, even after the engine's state is replaced.
 */
#include "lua_fixture.h"

#include "CCObject.h"

USING_NS_CC;

namespace {

TEST_F(LuaEngineTest, HandlerIdsCallTheirFunctionAndAnswerItsResult) {
    const int twice = handlerOf("function(v) seen = v; return v * 2 end");
    ASSERT_GT(twice, 0);
    EXPECT_EQ(engine->executeHandlerInt(twice, 21), 42);
    EXPECT_EQ(global("seen"), "21");

    // The table covers how a Lua return value is converted: true gives 1 and false gives 0.
    // Numbers are truncated toward zero, so 7.9 gives 7 and -7.9 gives -7. A string or no value
    // gives 0, and 1e300 is clamped to 2147483647.
    struct Case {
        const char* function;
        int expected;
    } cases[] = {
        {"function() return true end", 1},  {"function() return false end", 0},
        {"function() return 7.9 end", 7},   {"function() return -7.9 end", -7},
        {"function() return 'x' end", 0},   {"function() end", 0},
        {"function() return 1e300 end", 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine->executeHandlerDirectly(handlerOf(c.function)), c.expected) << c.function;
    }
    // None of these conversions writes a log line.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(LuaEngineTest, HandlerZeroIsNoCallAndAnUnknownIdIsLoggedOnce) {
    const int top = lua_gettop(L);
    // Id 0 stands for no handler on every entry point: the answer is 0 and nothing is logged.
    EXPECT_EQ(engine->executeHandlerInt(0, 5), 0);
    EXPECT_EQ(engine->executeHandlerDirectly(0), 0);
    EXPECT_EQ(engine->executeNetworkCallback(0, "text"), 0);
    EXPECT_TRUE(log.lines().empty());

    // An id that was never issued is logged once and answers 0. The unchanged top shows that the
    // failed lookup leaves nothing on the stack.
    EXPECT_EQ(engine->executeHandlerInt(987654, 5), 0);
    EXPECT_EQ(log.count("does not reference a Lua function"), 1u);
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(LuaEngineTest, ReleasingAHandlerFreesItsFunction) {
    // The weak-keyed table loses its entry once the function is collected, which shows whether any
    // handler id still holds it.
    run("probe = setmetatable({}, { __mode = 'k' })");
    const int id = handlerOf("(function() local f = function() return 3 end; probe[f] = true; return f end)()");
    run("collectgarbage('collect'); alive = next(probe) ~= nil");
    EXPECT_EQ(global("alive"), "true");

    // The new id refers to the same function, and both ids work.
    const int copy = engine->reallocateScriptHandler(id);
    EXPECT_NE(copy, id);
    EXPECT_EQ(engine->executeHandlerDirectly(copy), 3);

    // The function is collected only after both ids are removed; a removed id then answers 0 like
    // an unknown one.
    engine->removeScriptHandler(id);
    engine->removeScriptHandler(copy);
    run("collectgarbage('collect'); alive = next(probe) ~= nil");
    EXPECT_EQ(global("alive"), "false");
    EXPECT_EQ(engine->executeHandlerDirectly(id), 0);
}

TEST_F(LuaEngineTest, TheSameFunctionGetsANewIdEachTime) {
    run("function shared() return 1 end");
    // Each reference gets a fresh id even for the same function. toluafix_same_function compares
    // the referenced functions, not the ids.
    const int a = handlerOf("shared");
    const int b = handlerOf("shared");
    EXPECT_NE(a, b);
    EXPECT_TRUE(toluafix_same_function(L, a, b));
    EXPECT_FALSE(toluafix_same_function(L, a, handlerOf("function() end")));
    engine->removeScriptHandler(a);
    // Once a is removed the comparison fails, but b still calls the function.
    EXPECT_FALSE(toluafix_same_function(L, a, b));
    EXPECT_EQ(engine->executeHandlerDirectly(b), 1);
}

TEST_F(LuaEngineTest, NetworkCallbackTextArrivesWholeWithZeroBytes) {
    const int id = handlerOf("function(s) got = s; return #s end");
    // The string is built with an explicit length of 15, so both zero bytes are kept. The handler
    // returns #s, so 15 shows that the whole text reached Lua.
    const std::string text("{\"a\":\0\"b\"}\0tail", 15);
    EXPECT_EQ(engine->executeNetworkCallback(id, text), 15);
    lua_getglobal(L, "got");
    size_t len = 0;
    const char* got = lua_tolstring(L, -1, &len);
    EXPECT_EQ(std::string(got, len), text);
    lua_pop(L, 1);
    // The id stays registered after the call.
    EXPECT_EQ(engine->executeNetworkCallback(id, "abc"), 3);
}

// With no __G__TRACKBACK__ defined, an error is logged once with the "[LUA ERROR]" prefix and the
// call answers 0.
TEST_F(LuaEngineTest, ErrorsGoToTheScriptsTracebackHandlerWhenDefined) {
    const int failing = handlerOf("function() error('boom') end");
    EXPECT_EQ(engine->executeHandlerDirectly(failing), 0);
    EXPECT_EQ(log.count("[LUA ERROR]"), 1u);
    EXPECT_EQ(log.count("boom"), 1u);

    log.clear();
    // Once the script defines __G__TRACKBACK__, it receives the message and the engine logs
    // nothing.
    run("function __G__TRACKBACK__(msg) traced = msg; return msg end");
    EXPECT_EQ(engine->executeHandlerInt(failing, 1), 0);
    EXPECT_NE(global("traced").find("boom"), std::string::npos);
    EXPECT_EQ(log.count("[LUA ERROR]"), 0u);

    run("traced = nil");
    // Errors raised by executeString go through the same traceback handler.
    EXPECT_EQ(engine->executeString("error('from chunk')"), 0);
    EXPECT_NE(global("traced").find("from chunk"), std::string::npos);
}

TEST_F(LuaEngineTest, ChunksAndGlobalFunctions) {
    EXPECT_EQ(engine->executeString("return 5"), 5);
    // An incomplete chunk fails to compile, answers 0, and is logged once.
    EXPECT_EQ(engine->executeString("x = "), 0);
    EXPECT_EQ(log.count("[LUA ERROR]"), 1u);

    run("function answer() return 41 + 1 end");
    EXPECT_EQ(engine->executeGlobalFunction("answer"), 42);
    // A name that is not a global function answers 0 and is logged with the name in quotes.
    EXPECT_EQ(engine->executeGlobalFunction("missing"), 0);
    EXPECT_EQ(log.count("'missing' does not represent a Lua function"), 1u);
}

TEST_F(LuaEngineTest, ScriptFilesRunPlainThroughSearchPathsWithoutTheTracebackHandler) {
    testsupport::TempDir dir;
    // Each run increments the counter, so 2 shows the file was read and executed on both calls.
    dir.write("ceremony/launchers/run.lua", "ran = (ran or 0) + 1");
    dir.write("ceremony/launchers/bad.lua", "error('file failed')");
    CCFileUtils::sharedFileUtils()->addSearchPath(dir.path().c_str());
    run("function __G__TRACKBACK__(msg) traced = msg end");

    EXPECT_EQ(engine->executeScriptFile("ceremony/launchers/run.lua"), 0);
    EXPECT_EQ(engine->executeScriptFile("ceremony/launchers/run.lua"), 0);
    EXPECT_EQ(global("ran"), "2");

    // A failing file answers nonzero and logs its message. "traced" stays nil, so the file ran
    // without the traceback handler.
    EXPECT_NE(engine->executeScriptFile("ceremony/launchers/bad.lua"), 0);
    EXPECT_EQ(log.count("file failed"), 1u);
    EXPECT_EQ(global("traced"), "nil");

    // A missing file also answers nonzero, and the stack is left empty.
    EXPECT_NE(engine->executeScriptFile("ceremony/launchers/none.lua"), 0);
    EXPECT_EQ(lua_gettop(L), 0);
}

// A bound C function that calls back into the scripts while its own
// arguments are on the stack.
CCLuaEngine* g_engine = nullptr;
// These are globals because reentrantProbe is registered as a plain C function with no upvalues.
int g_handler = 0;

// Calls every engine entry point while its own arguments sit on the stack. g_handler raises an
// error and "missingToo" is undefined, so the failure paths must balance the stack too.
int reentrantProbe(lua_State* L) {
    const int top = lua_gettop(L);
    g_engine->executeHandlerInt(g_handler, 1);
    g_engine->executeNetworkCallback(g_handler, "x");
    g_engine->executeHandlerDirectly(g_handler);
    g_engine->executeString("inner = (inner or 0) + 1");
    g_engine->executeGlobalFunction("missingToo");
    EXPECT_EQ(lua_gettop(L), top);
    // Returning top hands the three arguments back as results, which is why a, b and c read 1,
    // "two" and true.
    return top;  // the arguments, untouched
}

TEST_F(LuaEngineTest, CallsFromInsideABoundFunctionKeepItsArguments) {
    g_engine = engine;
    g_handler = handlerOf("function() error('inside') end");
    lua_register(L, "probe", reentrantProbe);
    run("a, b, c = probe(1, 'two', true)");
    EXPECT_EQ(global("a"), "1");
    EXPECT_EQ(global("b"), "two");
    EXPECT_EQ(global("c"), "true");
    // The nested executeString ran exactly once.
    EXPECT_EQ(global("inner"), "1");
}

TEST_F(LuaEngineTest, ScheduledFunctionsGetTheFrameTime) {
    const int id = handlerOf("function(dt) tick = dt end");
    engine->executeSchedule(id, 0.25f);
    EXPECT_EQ(global("tick"), "0.25");
}

TEST_F(LuaEngineTest, PushedObjectsAreOneUserdataUntilTheObjectDies) {
    CCObject* object = new CCObject();
    const int top = lua_gettop(L);
    // Pushing the same object twice yields raw-equal values, so the engine reuses a single
    // userdata per object.
    stack->pushCCObject(object, "CCObject");
    stack->pushCCObject(object, "CCObject");
    ASSERT_EQ(lua_gettop(L), top + 2);
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    // The push records the object's id as its Lua id.
    EXPECT_EQ(object->m_nLuaID, int(object->m_uID));
    void* userdata = lua_touserdata(L, -1);
    ASSERT_NE(userdata, nullptr);
    // The userdata block begins with the object pointer.
    EXPECT_EQ(*static_cast<void**>(userdata), object);
    lua_setglobal(L, "held");
    lua_pop(L, 1);

    // After the object is destroyed, the userdata still held in a global reads a null pointer.
    object->release();  // the destructor tells the engine
    lua_getglobal(L, "held");
    EXPECT_EQ(*static_cast<void**>(lua_touserdata(L, -1)), nullptr);
    lua_pop(L, 1);

    // A type name nothing registered yet still pushes exactly one value.
    CCObject* widget = new CCObject();
    // An unregistered type name still pushes userdata, while a null object pushes nil; each push
    // adds exactly one value.
    stack->pushCCObject(widget, "UIWidget");
    stack->pushCCObject(nullptr, "CCNode");
    EXPECT_EQ(lua_gettop(L), top + 2);
    EXPECT_TRUE(lua_isuserdata(L, -2));
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_settop(L, top);
    widget->release();
}

TEST_F(LuaEngineTest, AnObjectPushedIntoAnEarlierStateIsStillClearedInANewOne) {
    CCObject* object = new CCObject();
    stack->pushCCObject(object, "CCObject");
    // Replacing the engine gives a fresh state. The object, first pushed into the old state, is
    // pushed again into the new one, and releasing it clears the new state's userdata.
    CCScriptEngineManager::sharedManager()->removeScriptEngine();

    engine = CCLuaEngine::defaultEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    stack = engine->getLuaStack();
    L = stack->getLuaState();
    stack->pushCCObject(object, "CCObject");
    lua_setglobal(L, "held");
    object->release();
    lua_getglobal(L, "held");
    EXPECT_EQ(*static_cast<void**>(lua_touserdata(L, -1)), nullptr);
    lua_pop(L, 1);
}

}  // namespace
