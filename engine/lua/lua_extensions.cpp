/*
 * Makes require "cjson" load the safe cjson opener through package.preload, then restores the
 * stack height.
 */
#include "lua_extensions.h"

#include "lua.hpp"

extern "C" int luaopen_cjson_safe(lua_State* L);

void luaopen_lua_extensions(lua_State* L) {
    const int top = lua_gettop(L);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, luaopen_cjson_safe);
    lua_setfield(L, -2, "cjson");
    lua_settop(L, top);
}
