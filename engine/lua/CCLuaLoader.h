// The module loader that `require` uses first: "a.b" and "a/b" (and
// "a/b.lua") name the file "a/b.lua", looked up through CCFileUtils' search
// paths on every load, so a folder put in front of the search paths (the
// downloaded updates) overrides the shipped scripts. Files that start with
// the stack's sign are decrypted first.
#pragma once

#include <string>

#include "ccMacros.h"

struct lua_State;

NS_CC_BEGIN

class CCLuaStack;

// The file name a module name maps to.
std::string luaModuleFileName(const std::string& moduleName);

// Pushes the loader as a C closure bound to stack.
void pushLuaScriptLoader(lua_State* L, CCLuaStack* stack);

NS_CC_END
