/*
 * Checks the helpers that call global Lua functions by name, with a string of letters giving each
 * argument's type. The recording stub "probe" shows which arguments reach the script and how each
 * is converted, and the tests cover how each kind of result comes back. They also check that
 * missing, failing or wrongly typed functions answer empty and log one line. SetUp defines probe,
 * boom and answer, then clears the recorded calls, so each test reads back only its own calls.
 * Several tests also check that the Lua stack ends at its starting height, including when a bound
 * C function calls the helpers.
 */
#include <gtest/gtest.h>

#include <climits>

#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "CCNode.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "lua.hpp"
#include "script_stubs.h"
#include "test_support.h"

USING_NS_CC;
using testsupport::ScriptCall;
namespace stubs = testsupport::scriptstubs;

namespace {

class ScriptCallTest : public ::testing::Test {
protected:
    // Defines the globals the tests call: the recorder module creates probe, boom always raises
    // "exploded", and answer returns its argument. clear() then drops any calls recorded so far.
    void SetUp() override {
        run("local stub = require('ceremony/stubs/recorder')\n"
            "stub.define('probe')\n"
            "function boom() error('exploded') end\n"
            "function answer(v) return v end");
        stubs::clear();
    }
    void run(const char* chunk) { executeScriptChunk(chunk); }
    lua_State* state() { return GetLuaEngine()->getLuaStack()->getLuaState(); }

    // Both members are constructed before SetUp runs, so the engine that run() and the helpers use
    // already exists when the definitions are executed.
    testsupport::LogCapture log;
    testsupport::ScriptStubScope scripts;
};

// Expects exactly one recorded call to probe and returns its arguments. With no call it returns
// the marker "<no call>", so the caller's comparison fails with a readable value instead of
// indexing an empty vector.
std::vector<std::string> argsOfOnlyProbe() {
    std::vector<ScriptCall> calls = stubs::callsTo("probe");
    EXPECT_EQ(calls.size(), 1u);
    return calls.empty() ? std::vector<std::string>{"<no call>"} : calls[0].args;
}

TEST_F(ScriptCallTest, SignatureLettersPickAndConvertTheArguments) {
    using Args = std::vector<std::string>;
    // "d" passes 7 as a number, and "s" with a null pointer arrives as nil, recorded as "nil".
    executeVoidFunc("probe", "ds", 7, static_cast<const char*>(nullptr));
    EXPECT_EQ(argsOfOnlyProbe(), (Args{"7", "nil"}));
    stubs::clear();

    executeVoidFunc("probe", "dqs", 3, "text");  // "q" takes nothing
    EXPECT_EQ(argsOfOnlyProbe(), (Args{"3", "text"}));
    stubs::clear();

    // Each "b" turns an int into a boolean: 0 gives false, and any non-zero value (here 1 and 5)
    // gives true.
    executeVoidFunc("probe", "sbbbb", "_mainCityPlugin1", 0, 1, 0, 5);
    EXPECT_EQ(argsOfOnlyProbe(), (Args{"_mainCityPlugin1", "false", "true", "false", "true"}));
    stubs::clear();

    // An empty signature pushes nothing, so the extra 99 is never read and probe receives no
    // arguments.
    executeVoidFunc("probe", "", 99);
    EXPECT_EQ(argsOfOnlyProbe(), Args{});
    stubs::clear();

    // "i" and "d" both carry ints through unchanged, including a negative and the largest 32-bit
    // int.
    executeVoidFunc("probe", "id", -4, 2147483647);
    EXPECT_EQ(argsOfOnlyProbe(), (Args{"-4", "2147483647"}));
}

TEST_F(ScriptCallTest, EngineObjectsArePushedTypedAndTracked) {
    CCNode* node = new CCNode();
    CCObject* widget = new CCObject();
    // "c" pushes the node and "x" pushes the object typed as UIWidget; both arrive as userdata
    // whose recorded pointers are the ones passed in.
    executeVoidFunc("probe", "cx", node, widget);
    std::vector<ScriptCall> calls = stubs::callsTo("probe");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"userdata:CCNode", "userdata:UIWidget"}));
    EXPECT_EQ(calls[0].objects[0], static_cast<const void*>(node));
    EXPECT_EQ(calls[0].objects[1], static_cast<const void*>(widget));
    // Pushing the node gives it a non-zero m_nLuaID.
    EXPECT_NE(node->m_nLuaID, 0);
    // The test created both objects with new, so it releases them itself after clearing the
    // recorded calls.
    stubs::clear();
    node->release();
    widget->release();
}

TEST_F(ScriptCallTest, ResultsOfEachKind) {
    // setReturn's text is what probe returns: the number 12 reads back as the string "12", the
    // float 12 and the int 12.
    stubs::setReturn("probe", "12");
    EXPECT_EQ(executeStringFunc("probe", ""), "12");
    EXPECT_FLOAT_EQ(executeNumberFunc("probe", ""), 12.0f);
    EXPECT_EQ(executeIntegerFunc("probe", ""), 12);

    stubs::setReturn("probe", "'2.5'");  // a numeric string counts as a number
    EXPECT_EQ(executeStringFunc("probe", ""), "2.5");
    EXPECT_FLOAT_EQ(executeNumberFunc("probe", ""), 2.5f);
    // Integer results truncate toward zero: 2.5 gives 2, and -7.9 below gives -7.
    EXPECT_EQ(executeIntegerFunc("probe", ""), 2);

    stubs::setReturn("probe", "-7.9");
    EXPECT_EQ(executeIntegerFunc("probe", ""), -7);
    stubs::setReturn("probe", "1e300");
    // A number too large for an int clamps to INT_MAX instead of overflowing.
    EXPECT_EQ(executeIntegerFunc("probe", ""), INT_MAX);

    stubs::setReturn("probe", "'a\\0b'");
    // The embedded zero byte is kept, so the length comes from Lua and not from the first zero.
    EXPECT_EQ(executeStringFunc("probe", ""), std::string("a\0b", 3));
    std::string out = "old";
    // The out-parameter form returns true and overwrites "old" with the three-byte result.
    EXPECT_TRUE(executeStringFunc(out, "probe", ""));
    EXPECT_EQ(out, std::string("a\0b", 3));
    // None of these conversions counts as an error, so nothing is logged.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ScriptCallTest, AResultOfTheWrongKindGivesTheEmptyAnswerAndOneLine) {
    stubs::setReturn("probe", "{}");
    // A table cannot become a string, so the helper returns "" and logs one "Error executing
    // probe" line.
    EXPECT_EQ(executeStringFunc("probe", ""), "");
    EXPECT_EQ(log.count("Error executing probe"), 1u);

    stubs::setReturn("probe", "'not a number'");
    EXPECT_EQ(executeNumberFunc("probe", ""), 0.0f);
    EXPECT_EQ(executeIntegerFunc("probe", ""), 0);
    // Each of the two failed conversions adds one line, bringing the count to three.
    EXPECT_EQ(log.count("Error executing probe"), 3u);

    std::string out = "old";
    stubs::setReturn("probe", "nil");
    // A nil result makes the out-parameter form return false and still reset out to empty.
    EXPECT_FALSE(executeStringFunc(out, "probe", ""));
    EXPECT_EQ(out, "");
}

TEST_F(ScriptCallTest, AMissingFunctionGivesTheEmptyAnswerAndOneLine) {
    struct Case {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"void", [] { executeVoidFunc("nothingHere", "d", 1); }},
        {"string", [] { EXPECT_EQ(executeStringFunc("nothingHere", ""), ""); }},
        {"number", [] { EXPECT_EQ(executeNumberFunc("nothingHere", "s", "x"), 0.0f); }},
        {"integer", [] { EXPECT_EQ(executeIntegerFunc("nothingHere", "dd", 1, 2), 0); }},
    };
    // Each helper kind logs exactly one "is not a function" line for an undefined name, whatever
    // its signature and arguments. The log is cleared before each case so the lines don't
    // accumulate.
    for (const Case& c : cases) {
        log.clear();
        c.call();
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_NE(log.lines()[0].find("nothingHere is not a function. Error."), std::string::npos) << c.what;
    }
    // A global that exists but holds a number is handled the same as one that does not exist.
    run("notAFunction = 5");
    log.clear();
    EXPECT_EQ(executeIntegerFunc("notAFunction", ""), 0);
    EXPECT_EQ(log.count("notAFunction is not a function. Error."), 1u);
    // The value looked up for the failed call is popped, so the stack is empty again.
    EXPECT_EQ(lua_gettop(state()), 0);
}

TEST_F(ScriptCallTest, AFailingFunctionGoesThroughTheTracebackHandler) {
    // The error from boom is handed to the global __G__TRACKBACK__, which records it as a call
    // whose first argument holds the error text. The helper returns 0 and logs one line.
    EXPECT_EQ(executeIntegerFunc("boom", "d", 1), 0);
    std::vector<ScriptCall> traced = stubs::callsTo("__G__TRACKBACK__");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_NE(traced[0].args[0].find("exploded"), std::string::npos);
    EXPECT_EQ(log.count("Error executing boom"), 1u);

    // Without the handler the call still fails quietly for the caller.
    run("__G__TRACKBACK__ = nil");
    log.clear();
    EXPECT_EQ(executeStringFunc("boom", ""), "");
    EXPECT_EQ(log.count("Error executing boom"), 1u);
    // The stack returns to empty even with no handler installed.
    EXPECT_EQ(lua_gettop(state()), 0);
}

// A bound function that calls the helpers while its arguments are on the stack.
int helperProbe(lua_State* L) {
    // Records the height of the stack holding this function's arguments; every helper call below,
    // whether it succeeds, finds nothing or fails, must leave that height unchanged.
    const int top = lua_gettop(L);
    executeVoidFunc("probe", "s", "from inside");
    EXPECT_EQ(executeStringFunc("answer", "s", "text"), "text");
    EXPECT_EQ(executeIntegerFunc("answer", "d", 9), 9);
    EXPECT_EQ(executeNumberFunc("missingFunction", ""), 0.0f);
    executeVoidFunc("boom", "");
    EXPECT_EQ(lua_gettop(L), top);
    // Returns all its arguments as its results, so the script gets back 10, 'two' and false only
    // if the helpers left them in place.
    return top;
}

TEST_F(ScriptCallTest, HelpersCalledFromABoundFunctionKeepItsArguments) {
    // lua_register makes helperProbe a global that the chunk can call.
    lua_register(state(), "helperProbe", helperProbe);
    run("r1, r2, r3 = helperProbe(10, 'two', false)\n"
        "probe(r1, r2, r3)");
    std::vector<ScriptCall> calls = stubs::callsTo("probe");
    // The two calls are the inner probe made inside helperProbe and the outer probe that receives
    // helperProbe's results.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"from inside"});
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"10", "two", "false"}));
}

}  // namespace

namespace {

// Scripts may make reading an undefined global an error; the lookups of the
// function and of the message handler must not escape as unprotected errors.
TEST_F(ScriptCallTest, AStrictGlobalTableDoesNotBreakTheLookups) {
    // The handler is cleared with rawset before the metatable is set, because afterwards any read
    // of an undefined global raises an error.
    run("rawset(_G, '__G__TRACKBACK__', nil)\n"
        "setmetatable(_G, { __index = function(_, k) error('undefined global ' .. k, 2) end })");
    // A defined global is found normally, while missingUnderStrict hits the raising __index and is
    // still reported only as not a function.
    EXPECT_EQ(executeIntegerFunc("answer", "d", 3), 3);
    executeVoidFunc("missingUnderStrict", "");
    EXPECT_EQ(log.count("missingUnderStrict is not a function. Error."), 1u);
    // executeGlobalFunction on a missing name returns 0 instead of letting the strict __index
    // error escape.
    EXPECT_EQ(GetLuaEngine()->executeGlobalFunction("missingToo"), 0);
    EXPECT_EQ(executeScriptChunk("return 4"), 4);
    EXPECT_EQ(lua_gettop(state()), 0);
}

}  // namespace

namespace {

// The game reaches its scripts only through the engine registered with the
// script engine manager; with none, every call logs and answers empty.
TEST(ScriptEngineAccess, OnlyTheRegisteredEngineIsUsed) {
    testsupport::LogCapture log;
    // With the engine removed, both accessors return null, and each of the six calls below logs
    // one line and answers 0 or empty.
    CCScriptEngineManager::sharedManager()->removeScriptEngine();
    EXPECT_EQ(GetLuaEngine(), nullptr);
    EXPECT_EQ(GetLuaState(), nullptr);
    EXPECT_EQ(executeScriptChunk("return 4"), 0);
    EXPECT_EQ(callScriptHandler(7, "text"), 0);
    releaseScriptHandler(7);
    EXPECT_EQ(executeStringFunc("answer", "s", "x"), "");
    EXPECT_EQ(executeIntegerFunc("answer", "d", 3), 0);
    EXPECT_EQ(executeVoidFunc("answer", ""), 0);
    // Six calls give six lines; releaseScriptHandler logs too, although it returns nothing.
    EXPECT_EQ(log.count("no Lua engine is registered with the script engine manager"), 6u);

    testsupport::ScriptStubScope scripts;   // registers the engine, as the start-up does
    ASSERT_NE(GetLuaEngine(), nullptr);
    // The helpers use the engine the manager holds, and the state is the one on that engine's
    // stack.
    EXPECT_EQ(GetLuaEngine(), CCScriptEngineManager::sharedManager()->getScriptEngine());
    EXPECT_EQ(GetLuaState(), GetLuaEngine()->getLuaStack()->getLuaState());
    // The chunk defines answer and returns 4, which executeScriptChunk hands back.
    EXPECT_EQ(executeScriptChunk("function answer(v) return v end return 4"), 4);
    EXPECT_EQ(executeStringFunc("answer", "s", "x"), "x");
}

}  // namespace
