// The registered surface against the manifest (manifest.lua), checked in a
// bare Lua state right after tolua_Cocos2d_open: names, Lua bases,
// collectors, function kinds and parameter lists, constants' values, type
// names without a class table, and nothing else. No bound native function
// runs (manifest_check.lua says how).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LuaCocos2d.h"
#include "lua.hpp"
#include "tolua_fix.h"

namespace {

const std::string kHere = std::string(CLIENT_SOURCE_DIR) + "/tests/bindings/";

// Storage a fake value points at: conversions copy from it, nothing else
// reads it.
alignas(16) unsigned char g_zeroes[256] = {};

int userdataOf(lua_State* L, void* pointer) {
    const char* type = luaL_checkstring(L, 1);
    *static_cast<void**>(lua_newuserdata(L, sizeof(void*))) = pointer;
    luaL_getmetatable(L, type);
    if (lua_isnil(L, -1)) return luaL_error(L, "no type named '%s'", type);
    lua_setmetatable(L, -2);
    return 1;
}
int nullSelf(lua_State* L) { return userdataOf(L, nullptr); }
int fakeValue(lua_State* L) { return userdataOf(L, g_zeroes); }

TEST(BindingManifest, TheRegisteredSurfaceIsTheManifestAndNothingElse) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    ASSERT_EQ(luaL_dostring(L, "local names = {} for k in pairs(_G) do names[k] = true end return names"), 0);
    const int baseline = lua_gettop(L);

    // As the engine makes a state: the surface, then the handler-id tables.
    EXPECT_EQ(tolua_Cocos2d_open(L), 1);
    toluafix_open(L);

    ASSERT_EQ(luaL_dofile(L, (kHere + "manifest_check.lua").c_str()), 0) << lua_tostring(L, -1);
    ASSERT_EQ(luaL_dofile(L, (kHere + "manifest.lua").c_str()), 0) << lua_tostring(L, -1);
    lua_pushvalue(L, baseline);
    lua_pushcfunction(L, nullSelf);
    lua_pushcfunction(L, fakeValue);
    ASSERT_EQ(lua_pcall(L, 4, 2, 0), 0) << lua_tostring(L, -1);

    EXPECT_GT(lua_tointeger(L, -1), 60) << "classes checked";
    std::vector<std::string> problems;
    const int n = static_cast<int>(lua_objlen(L, -2));
    for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, -2, i);
        problems.push_back(lua_tostring(L, -1));
        lua_pop(L, 1);
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first ones:\n"
                                  << [&] {
                                         std::string s;
                                         for (size_t i = 0; i < problems.size() && i < 40; ++i)
                                             s += problems[i] + "\n";
                                         return s;
                                     }();
    lua_close(L);
}

}  // namespace
