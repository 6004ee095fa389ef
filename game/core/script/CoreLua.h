// The program's own Lua modules.
//   "mdata": placeholders for battle map data (GetHeroMapConfig,
//            GetEliteHeroMapConfig, GetEliteSoldierMapConfig, GetBattleMapIds,
//            GetBattleMapSub); each answers its last argument, nil without.
//   "mcore": readDataChunk(name, mode), a whole file read through the
//            engine's search paths as one string ("" when unreadable).
// Main thread only.
#pragma once

struct lua_State;

class CoreLua {
public:
    // On the registered engine's Lua state (ScriptEngine.h): installBattleExports,
    // then installMDataExports; nothing without an engine.
    static void injectLuaCore();
};

// The metatable "Wrapper.BattleDataMap" (its "__gc" does nothing) and the
// module "mdata".
void installBattleExports(lua_State* L);
// The module "mcore".
void installMDataExports(lua_State* L);
