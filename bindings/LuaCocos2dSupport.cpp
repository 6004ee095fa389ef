/*
 * Carries out the two helpers the generated binding unit calls and the install pair. Install hands
 * the Lua stack a registrar that runs tolua_Cocos2d_open on each new state, and uninstall clears
 * it.
 */
#include "LuaCocos2dSupport.h"

#include "CCLuaStack.h"
#include "LuaCocos2d.h"

void bindings_push_tracked(lua_State* L, cocos2d::CCObject* object, void* typed, const char* type) {
    if (!object || !typed) {
        lua_pushnil(L);
        return;
    }
    toluafix_pushusertype_ccobject(L, static_cast<int>(object->m_uID), &object->m_nLuaID, typed, type);
}

// The metatable, or nil for an unknown type name, is popped either way, so an unregistered type is
// skipped and the stack is left as it was found.
void bindings_set_collector(lua_State* L, const char* type, lua_CFunction collector) {
    luaL_getmetatable(L, type);
    if (lua_istable(L, -1)) {
        lua_pushstring(L, ".collector");
        lua_pushcfunction(L, collector);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

void InstallScriptBindings() {
    cocos2d::CCLuaStack::setBindingsRegistrar([](lua_State* L) { tolua_Cocos2d_open(L); });
}

void UninstallScriptBindings() { cocos2d::CCLuaStack::setBindingsRegistrar(nullptr); }
