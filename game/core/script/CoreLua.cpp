#include "core/script/CoreLua.h"

#include <memory>

#include "CCFileUtils.h"
#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "core/script/ScriptEngine.h"
#include "lua.hpp"

USING_NS_CC;

namespace {

// Placeholder map queries: no data behind them yet, so each hands back its
// last argument and scripts get a defined value.
int echoLastArgument(lua_State* L) {
    if (lua_gettop(L) == 0) lua_pushnil(L);
    else lua_pushvalue(L, -1);
    return 1;
}

int doNothing(lua_State*) { return 0; }

const luaL_Reg mdataExportsLib[] = {
    {"GetHeroMapConfig", echoLastArgument},
    {"GetEliteHeroMapConfig", echoLastArgument},
    {"GetEliteSoldierMapConfig", echoLastArgument},
    {"GetBattleMapIds", echoLastArgument},
    {"GetBattleMapSub", echoLastArgument},
    {nullptr, nullptr},
};

// Pushes the bytes of the file, "" when it cannot be read. The file is
// always opened for reading: a script's mode such as "w" must not truncate
// it.
void pushFileChunk(lua_State* L, const char* name) {
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(CCFileUtils::sharedFileUtils()->getFileData(name, "rb", &size));
    if (data) lua_pushlstring(L, reinterpret_cast<const char*>(data.get()), size);
    else lua_pushliteral(L, "");
}

int readDataChunk(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);  // the mode: required, but reading is all it may do
    pushFileChunk(L, name);
    return 1;
}

const luaL_Reg mcoreLib[] = {
    {"readDataChunk", readDataChunk},
    {nullptr, nullptr},
};

}  // namespace

void CoreLua::injectLuaCore() {
    CCLuaEngine* engine = LuaEngineFor("module install");
    if (!engine) return;
    lua_State* L = engine->getLuaStack()->getLuaState();
    installBattleExports(L);
    installMDataExports(L);
}

void installBattleExports(lua_State* L) {
    const int top = lua_gettop(L);
    luaL_newmetatable(L, "Wrapper.BattleDataMap");
    lua_pushcfunction(L, doNothing);
    lua_setfield(L, -2, "__gc");
    lua_settop(L, top);
    luaL_register(L, "mdata", mdataExportsLib);
    lua_settop(L, top);
}

void installMDataExports(lua_State* L) {
    const int top = lua_gettop(L);
    luaL_register(L, "mcore", mcoreLib);
    lua_settop(L, top);
}
