/*
 * Checks the Lua modules that CoreLua::injectLuaCore installs in the engine's shared Lua state:
 * placeholder functions in mdata, the BattleDataMap metatable, and mcore.readDataChunk, which
 * reads files through the file utilities' search paths; it also checks MsgPrinter's log output.
 * The fixture adds a temporary directory to the search paths and restores the saved paths
 * afterwards, so files written with dir.write can be found by relative name. eval runs a chunk and
 * turns its results into one string for comparison.
 */
#include <gtest/gtest.h>

#include "CCFileUtils.h"
#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "core/script/CoreLua.h"
#include "core/script/MsgPrinter.h"
#include "core/script/ScriptEngine.h"
#include "lua.hpp"
#include "script_stubs.h"
#include "test_support.h"

USING_NS_CC;

namespace {

class CoreLuaTest : public ::testing::Test {
protected:
    // The paths are saved before the temporary directory is added, so TearDown can put back
    // exactly what was there; dir is a member, so it already exists when SetUp runs.
    void SetUp() override {
        m_savedPaths = CCFileUtils::sharedFileUtils()->getSearchPaths();
        CCFileUtils::sharedFileUtils()->addSearchPath(dir.path().c_str());
        CoreLua::injectLuaCore();
    }
    void TearDown() override { CCFileUtils::sharedFileUtils()->setSearchPaths(m_savedPaths); }

    // Every test uses the same engine-wide state, which is why the modules are injected again in
    // each SetUp.
    lua_State* state() { return GetLuaEngine()->getLuaStack()->getLuaState(); }
    // The results of a chunk, each through tostring, joined by "|";
    // "error: <message>" when it fails.
    std::string eval(const std::string& chunk) {
        lua_State* L = state();
        // The stack height is recorded so that only the chunk's own results are read, and settop
        // restores it on both paths, which also pops an error message.
        const int top = lua_gettop(L);
        std::string out;
        if (luaL_dostring(L, chunk.c_str()) != 0) {
            out = std::string("error: ") + lua_tostring(L, -1);
        } else {
            for (int i = top + 1; i <= lua_gettop(L); ++i) {
                // Global tostring gives Lua's own formatting; for example, the results nil and 4
                // become "nil|4".
                lua_getglobal(L, "tostring");
                lua_pushvalue(L, i);
                lua_call(L, 1, 1);
                size_t len = 0;
                const char* s = lua_tolstring(L, -1, &len);
                if (i > top + 1) out += "|";
                out.append(s, len);
                lua_pop(L, 1);
            }
        }
        lua_settop(L, top);
        return out;
    }

    testsupport::TempDir dir;
    testsupport::LogCapture log;
    testsupport::ScriptStubScope scripts;

private:
    std::vector<std::string> m_savedPaths;
};

TEST_F(CoreLuaTest, MdataPlaceholdersAnswerTheirLastArgument) {
    // Each placeholder must return its last argument, and exactly one value even when called
    // without arguments, in which case that value is nil.
    for (const char* fn : {"GetHeroMapConfig", "GetEliteHeroMapConfig", "GetEliteSoldierMapConfig", "GetBattleMapIds",
                           "GetBattleMapSub"}) {
        const std::string call = std::string("local m = require('mdata') return m.") + fn;
        EXPECT_EQ(eval(call + "()"), "nil") << fn;
        EXPECT_EQ(eval(std::string("return select('#', mdata.") + fn + "())"), "1") << fn;
        EXPECT_EQ(eval(call + "(1, 2, 'last')"), "last") << fn;
        EXPECT_EQ(eval(call + "(4)"), "4") << fn;
    }
    // mdata is reachable as a global as well as through require.
    EXPECT_EQ(eval("return type(mdata), package.loaded.mdata == mdata"), "table|true");
}

TEST_F(CoreLuaTest, BattleDataMapMetatableHasAQuietCollector) {
    EXPECT_EQ(eval("local mt = debug.getregistry()['Wrapper.BattleDataMap'] return type(mt), type(mt.__gc)"),
              "table|function");
    // Calling the collector on a plain table must return no values and raise no error.
    EXPECT_EQ(eval("local mt = debug.getregistry()['Wrapper.BattleDataMap'] return select('#', mt.__gc({}))"), "0");
}

TEST_F(CoreLuaTest, ReadDataChunkReadsWholeFilesThroughTheSearchPaths) {
    // The content is 19 bytes with an embedded NUL: 8 for "id\tname\n", 6 for "1\thero", 1 for the
    // NUL and 4 for "tail", so only a read of the whole file gives 19 and "tail".
    dir.write("data/role.dat", std::string("id\tname\n1\thero\0tail", 19));
    dir.write("123", "numbered");
    EXPECT_EQ(eval("local s = require('mcore').readDataChunk('data/role.dat', 'rb') return #s, s:sub(-4)"), "19|tail");
    // A numeric path is accepted and resolved as the file named "123".
    EXPECT_EQ(eval("return mcore.readDataChunk(123, 'r')"), "numbered");

    // A missing file gives an empty string, while a non-string mode or a nil path raise Lua
    // errors.
    EXPECT_EQ(eval("return mcore.readDataChunk('data/missing.dat', 'rb') == ''"), "true");
    EXPECT_EQ(eval("return mcore.readDataChunk('data/role.dat', {})").rfind("error: ", 0), 0u);
    EXPECT_EQ(eval("return mcore.readDataChunk(nil, 'rb')").rfind("error: ", 0), 0u);
}

TEST_F(CoreLuaTest, ReadDataChunkNeverWritesTheFile) {
    const std::string path = dir.write("data/keep.dat", "precious");
    // Mode 'w' is passed, yet the call only reads, and the file keeps its content.
    EXPECT_EQ(eval("return mcore.readDataChunk('data/keep.dat', 'w')"), "precious");
    EXPECT_EQ(testsupport::readFile(path), "precious");
}

TEST(MsgPrinter, LogsTheTextWithTheLuaPrefix) {
    testsupport::LogCapture log;
    // The text is logged as it is, with "%d" left in place, and a null text logs just the prefix.
    MsgPrinter::show("hello %d");
    MsgPrinter::show(nullptr);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("[Lua] hello %d"), std::string::npos);
    EXPECT_NE(log.lines()[1].find("[Lua] "), std::string::npos);
}

}  // namespace
