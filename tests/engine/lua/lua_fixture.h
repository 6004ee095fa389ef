// A fresh Lua engine per test, installed as the script engine, with the
// file search paths restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCFileUtils.h"
#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "lua.hpp"
#include "test_support.h"
#include "tolua_fix.h"

class LuaEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedPaths = cocos2d::CCFileUtils::sharedFileUtils()->getSearchPaths();
        engine = cocos2d::CCLuaEngine::defaultEngine();
        cocos2d::CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
        stack = engine->getLuaStack();
        L = stack->getLuaState();
    }
    void TearDown() override {
        cocos2d::CCScriptEngineManager::sharedManager()->removeScriptEngine();
        cocos2d::CCFileUtils::sharedFileUtils()->setSearchPaths(m_savedPaths);
    }

    // Runs a chunk that must succeed; leaves the stack as it was.
    void run(const std::string& chunk) {
        const int top = lua_gettop(L);
        ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
        lua_settop(L, top);
    }
    // The handler id of a function expression.
    int handlerOf(const std::string& functionExpression) {
        const int top = lua_gettop(L);
        EXPECT_EQ(luaL_dostring(L, ("return " + functionExpression).c_str()), 0);
        const int id = toluafix_ref_function(L, -1, 0);
        lua_settop(L, top);
        return id;
    }
    // A global as text (via tostring), "nil" when unset.
    std::string global(const char* name) {
        const int top = lua_gettop(L);
        lua_getglobal(L, "tostring");
        lua_getglobal(L, name);
        lua_call(L, 1, 1);
        size_t len = 0;
        const char* s = lua_tolstring(L, -1, &len);
        std::string out(s, len);
        lua_settop(L, top);
        return out;
    }

    cocos2d::CCLuaEngine* engine = nullptr;
    cocos2d::CCLuaStack* stack = nullptr;
    lua_State* L = nullptr;
    testsupport::LogCapture log;

private:
    std::vector<std::string> m_savedPaths;
};
