#include "tolua_fix.h"

#include <cstdlib>
#include <string>

#include "CCLog.h"

namespace {

const char* const kFunctionMap = "toluafix_refid_function_mapping";
const char* const kPtrMap = "toluafix_refid_ptr_mapping";
const char* const kTypeMap = "toluafix_refid_type_mapping";

// Process-wide so that an id from a closed state never names a function of
// a newer one.
int g_lastFunctionRef = 0;

void newRegistryTable(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    lua_newtable(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void pushRegistryTable(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

void ensureUserType(lua_State* L, const char* type) {
    luaL_getmetatable(L, type);
    bool known = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!known) tolua_usertype(L, type);
}

// Adds type to the set of type names under which refid was pushed.
void rememberType(lua_State* L, int refid, const char* type) {
    pushRegistryTable(L, kTypeMap);           // types
    lua_rawgeti(L, -1, refid);                // types set?
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_rawseti(L, -3, refid);            // types set
    }
    lua_pushstring(L, type);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

// Nulls and drops ubox[ptr] in the table at the top of the stack.
void clearFromUbox(lua_State* L, void* ptr) {
    if (!lua_istable(L, -1)) return;
    lua_pushlightuserdata(L, ptr);
    lua_rawget(L, -2);                        // ubox ud
    if (lua_isuserdata(L, -1) && !lua_islightuserdata(L, -1)) {
        *static_cast<void**>(lua_touserdata(L, -1)) = nullptr;
    }
    lua_pop(L, 1);
    lua_pushlightuserdata(L, ptr);
    lua_pushnil(L);
    lua_rawset(L, -3);
}

void clearFromTypeUbox(lua_State* L, void* ptr, const char* type) {
    luaL_getmetatable(L, type);               // mt
    if (lua_istable(L, -1)) {
        lua_pushstring(L, "tolua_ubox");
        lua_rawget(L, -2);                    // mt ubox
        clearFromUbox(L, ptr);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

// Key of the cast source in the cast result's peer table: a light userdata
// no script can spell, so the peer's fields stay the scripts' own.
const char kCastSourceKey = 0;

// tolua.cast(object, type), keeping object alive in the result's peer
// table when the result is another userdata. Upvalue 1: the runtime's cast.
int castKeepingSource(lua_State* L) {
    const int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    for (int i = 1; i <= n; ++i) lua_pushvalue(L, i);
    lua_call(L, n, 1);
    const int result = lua_gettop(L);
    if (n >= 1 && lua_type(L, 1) == LUA_TUSERDATA && lua_type(L, result) == LUA_TUSERDATA &&
        !lua_rawequal(L, 1, result)) {
        lua_getfenv(L, result);
        if (!lua_istable(L, -1) || lua_rawequal(L, -1, LUA_REGISTRYINDEX)) {  // the runtime's "no peer"
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushvalue(L, -1);
            lua_setfenv(L, result);
        }
        lua_pushlightuserdata(L, const_cast<char*>(&kCastSourceKey));
        lua_pushvalue(L, 1);
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
    return 1;
}

void wrapCast(lua_State* L) {
    lua_getglobal(L, "tolua");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "cast");
        if (lua_iscfunction(L, -1)) {
            lua_pushcclosure(L, castKeepingSource, 1);
            lua_setfield(L, -2, "cast");
        } else {
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
}

}  // namespace

void toluafix_open(lua_State* L) {
    newRegistryTable(L, kFunctionMap);
    newRegistryTable(L, kPtrMap);
    newRegistryTable(L, kTypeMap);
    wrapCast(L);
}

int toluafix_pushusertype_ccobject(lua_State* L, int uid, int* p_refid, void* ptr, const char* type) {
    if (!ptr || !p_refid || !type) {
        lua_pushnil(L);
        return -1;
    }
    ensureUserType(L, type);
    if (*p_refid == 0) *p_refid = uid;
    // Recorded on every push: the object may carry an id from an earlier
    // state that this one has never seen.
    pushRegistryTable(L, kPtrMap);
    lua_pushlightuserdata(L, ptr);
    lua_rawseti(L, -2, *p_refid);
    lua_pop(L, 1);
    rememberType(L, *p_refid, type);
    tolua_pushusertype(L, ptr, type);
    return 0;
}

int toluafix_remove_ccobject_by_refid(lua_State* L, int refid) {
    if (!L || refid == 0) return -1;
    const int top = lua_gettop(L);
    pushRegistryTable(L, kPtrMap);            // ptrs
    lua_rawgeti(L, -1, refid);                // ptrs ptr
    void* ptr = lua_touserdata(L, -1);
    if (!ptr) {
        lua_settop(L, top);
        return -2;
    }
    lua_pop(L, 1);
    lua_pushnil(L);
    lua_rawseti(L, -2, refid);

    pushRegistryTable(L, kTypeMap);           // ptrs types
    lua_rawgeti(L, -1, refid);                // ptrs types set
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2)) {             // ... set name true
            lua_pop(L, 1);
            clearFromTypeUbox(L, ptr, lua_tostring(L, -1));
        }
    }
    lua_pop(L, 1);
    lua_pushnil(L);
    lua_rawseti(L, -2, refid);

    pushRegistryTable(L, "tolua_ubox");       // the shared ubox of classes without one of their own
    clearFromUbox(L, ptr);
    lua_pop(L, 1);

    // A Lua-owned object that died another way: its collector must not run
    // on a later object that the allocator puts at the same address.
    pushRegistryTable(L, "tolua_gc");
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, ptr);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_settop(L, top);
    return 0;
}

int toluafix_ref_function(lua_State* L, int lo, int def) {
    (void)def;
    if (!lua_isfunction(L, lo)) return 0;
    if (lo < 0 && lo > LUA_REGISTRYINDEX) lo = lua_gettop(L) + lo + 1;  // absolute: the stack grows below
    const int id = ++g_lastFunctionRef;
    pushRegistryTable(L, kFunctionMap);
    lua_pushvalue(L, lo);
    lua_rawseti(L, -2, id);
    lua_pop(L, 1);
    return id;
}

void toluafix_get_function_by_refid(lua_State* L, int refid) {
    pushRegistryTable(L, kFunctionMap);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    lua_rawgeti(L, -1, refid);
    lua_remove(L, -2);
}

void toluafix_remove_function_by_refid(lua_State* L, int refid) {
    if (refid == 0) return;
    pushRegistryTable(L, kFunctionMap);
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        lua_rawseti(L, -2, refid);
    }
    lua_pop(L, 1);
}

int toluafix_same_function(lua_State* L, int refidA, int refidB) {
    if (refidA == 0 || refidB == 0) return 0;
    toluafix_get_function_by_refid(L, refidA);
    toluafix_get_function_by_refid(L, refidB);
    const int same = lua_isfunction(L, -1) && lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return same;
}

int toluafix_isfunction(lua_State* L, int lo, const char* type, int def, tolua_Error* err) {
    if (def && lua_gettop(L) < std::abs(lo)) return 1;
    if (lua_gettop(L) >= std::abs(lo) && lua_isfunction(L, lo)) return 1;
    err->index = lo;
    err->array = 0;
    err->type = type;
    return 0;
}

void toluafix_stack_dump(lua_State* L, const char* label) {
    const int top = lua_gettop(L);
    cocos2d::CCLog("Lua stack dump [%s], top = %d", label ? label : "", top);
    for (int i = 1; i <= top; ++i) {
        std::string value;
        switch (lua_type(L, i)) {
        case LUA_TSTRING: value = std::string("\"") + lua_tostring(L, i) + "\""; break;
        case LUA_TNUMBER: value = std::to_string(lua_tonumber(L, i)); break;
        case LUA_TBOOLEAN: value = lua_toboolean(L, i) ? "true" : "false"; break;
        default: value = lua_typename(L, lua_type(L, i)); break;
        }
        cocos2d::CCLog("  [%d] %s", i, value.c_str());
    }
}
