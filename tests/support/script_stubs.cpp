/*
 * Reads back what the stub Lua scripts recorded in the default Lua engine's state, and sets that
 * engine up for tests. ScriptStubScope makes the engine the script engine, puts the stub folder
 * first in the search paths and runs the startup module; its destructor takes both away. The
 * scriptstubs readers turn the global STUB_CALLS into ScriptCall values through readCall and
 * argumentText, and read STUB_LOADED as module names. Each reader saves the stack top and restores
 * it, so the Lua stack is the same afterwards.
 */
#include "script_stubs.h"

#include <gtest/gtest.h>

#include "CCFileUtils.h"
#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "CCScriptSupport.h"
#include "CCXXTEA.h"
#include "lua.hpp"
#include "tolua++.h"

USING_NS_CC;

namespace testsupport {
namespace {

lua_State* state() { return CCLuaEngine::defaultEngine()->getLuaStack()->getLuaState(); }

// Numbers and strings are converted on a copy, so the argument's own slot keeps its type.
std::string argumentText(lua_State* L, int index, const void** object) {
    *object = nullptr;
    switch (lua_type(L, index)) {
    case LUA_TNIL: return "nil";
    case LUA_TBOOLEAN: return lua_toboolean(L, index) ? "true" : "false";
    case LUA_TNUMBER:
    case LUA_TSTRING: {
        lua_pushvalue(L, index);  // tolstring converts numbers in place: use a copy
        size_t len = 0;
        const char* s = lua_tolstring(L, -1, &len);
        std::string text(s, len);
        lua_pop(L, 1);
        return text;
    }
    case LUA_TUSERDATA: {
        *object = *static_cast<void**>(lua_touserdata(L, index));
        std::string type = tolua_typename(L, index);
        lua_pop(L, 1);  // tolua_typename pushed the name
        return "userdata:" + type;
    }
    // Tables and functions come back as their type name, for example "table".
    default: return lua_typename(L, lua_type(L, index));
    }
}

// entry is an absolute stack index of one call table. Arguments are read at keys 1..n rather than
// up to the table length, so nil arguments keep their place.
ScriptCall readCall(lua_State* L, int entry) {
    ScriptCall call;
    lua_getfield(L, entry, "name");
    call.name = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    lua_getfield(L, entry, "n");
    const int n = int(lua_tointeger(L, -1));
    lua_pop(L, 1);
    lua_getfield(L, entry, "chunk");
    if (lua_isstring(L, -1)) call.chunk = lua_tostring(L, -1);
    lua_pop(L, 1);
    for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, entry, i);
        const void* object = nullptr;
        // An absolute index, so values pushed inside argumentText cannot move it.
        call.args.push_back(argumentText(L, lua_gettop(L), &object));
        call.objects.push_back(object);
        lua_pop(L, 1);
    }
    return call;
}

// A failing chunk adds a test failure with the Lua error; either way the stack goes back to its
// earlier top, dropping the message or any results.
void run(const std::string& chunk) {
    lua_State* L = state();
    const int top = lua_gettop(L);
    if (luaL_dostring(L, chunk.c_str()) != 0) {
        ADD_FAILURE() << "stub chunk failed: " << lua_tostring(L, -1) << "\n" << chunk;
    }
    lua_settop(L, top);
}

}  // namespace

ScriptStubScope::ScriptStubScope() {
    CCScriptEngineManager::sharedManager()->setScriptEngine(CCLuaEngine::defaultEngine());
    // In front, so the stubs win over any scripts shipped under the resources.
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths = files->getSearchPaths();
    // The stub folder goes in front of the existing search paths.
    paths.insert(paths.begin(), scriptstubs::root());
    files->setSearchPaths(paths);
    CCLuaEngine::defaultEngine()->executeString("require 'ceremony/launchers/startup'");
}

ScriptStubScope::~ScriptStubScope() {
    CCScriptEngineManager::sharedManager()->removeScriptEngine();
    CCFileUtils::sharedFileUtils()->removeSearchPath(scriptstubs::root().c_str());
}

namespace scriptstubs {

std::string root() { return std::string(CLIENT_FIXTURES_DIR) + "/scripts"; }

std::vector<ScriptCall> calls() {
    std::vector<ScriptCall> out;
    lua_State* L = state();
    const int top = lua_gettop(L);
    lua_getglobal(L, "STUB_CALLS");
    if (lua_istable(L, -1)) {
        const int list = lua_gettop(L);
        const int n = int(lua_objlen(L, list));
        for (int i = 1; i <= n; ++i) {
            lua_rawgeti(L, list, i);
            out.push_back(readCall(L, lua_gettop(L)));
            lua_pop(L, 1);
        }
    }
    lua_settop(L, top);
    return out;
}

std::vector<ScriptCall> callsTo(const std::string& name) {
    std::vector<ScriptCall> out;
    for (ScriptCall& c : calls()) {
        if (c.name == name) out.push_back(std::move(c));
    }
    return out;
}

size_t count(const std::string& name) { return callsTo(name).size(); }

// Both tables are replaced, so answers set earlier are forgotten together with the calls.
void clear() { run("STUB_CALLS = {} STUB_RETURNS = {}"); }

void setReturn(const std::string& name, const std::string& luaExpression) {
    // The name goes in a long-bracket literal, so names such as "ChatMainPanel:show" need no
    // escaping. The parentheses cut the expression to a single value.
    run("STUB_RETURNS = STUB_RETURNS or {}\nSTUB_RETURNS[ [==[" + name + "]==] ] = (" + luaExpression + ")");
}

std::vector<std::string> loadedModules() {
    std::vector<std::string> out;
    lua_State* L = state();
    const int top = lua_gettop(L);
    lua_getglobal(L, "STUB_LOADED");
    if (lua_istable(L, -1)) {
        const int n = int(lua_objlen(L, -1));
        for (int i = 1; i <= n; ++i) {
            lua_rawgeti(L, -1, i);
            out.push_back(lua_tostring(L, -1) ? lua_tostring(L, -1) : "");
            lua_pop(L, 1);
        }
    }
    lua_settop(L, top);
    return out;
}

}  // namespace scriptstubs

std::string encryptScript(const std::string& source, const std::string& key, const std::string& sign) {
    return sign + xxteaEncrypt(source, key);
}

// Counts the keys of the registry's handler mapping with lua_next; each value is popped so the key
// stays for the next step. Gives 0 when there is no such table.
int liveScriptHandlers(lua_State* L) {
    lua_pushstring(L, "toluafix_refid_function_mapping");
    lua_rawget(L, LUA_REGISTRYINDEX);
    int n = 0;
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            ++n;
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
    return n;
}

}  // namespace testsupport
