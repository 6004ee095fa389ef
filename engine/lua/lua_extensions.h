// The program's module preloads for the scripts: "cjson" is lua-cjson's
// safe variant, whose encode and decode answer nil and a message instead of
// raising an error.
#pragma once

struct lua_State;

void luaopen_lua_extensions(lua_State* L);
