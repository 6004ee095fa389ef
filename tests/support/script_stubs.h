// Reading back what the program called in the stub scripts under
// tests/fixtures/scripts/ceremony (see the README.md there).
#pragma once

#include <string>
#include <vector>

struct lua_State;

namespace testsupport {

struct ScriptCall {
    std::string name;                  // "checkBag", "ChatMainPanel:show", "bag.open"...
    // Each argument as text: strings as they are, numbers as Lua writes
    // them ("7", "1.5"), "nil", "true"/"false", "table", "userdata:<type>".
    std::vector<std::string> args;
    // Per argument: the tracked object's address for engine objects, else null.
    std::vector<const void*> objects;
    // The text of the chunk the program ran that made the call ("" when
    // the program called the function directly).
    std::string chunk;
};

// The stub tree on the default Lua engine. While alive: the engine is the
// script engine, the stub tree is the first search path, and
// "ceremony/launchers/startup" has run. Going away removes the engine (the
// next one starts from a fresh Lua state) and the search path.
class ScriptStubScope {
public:
    ScriptStubScope();
    ~ScriptStubScope();
    ScriptStubScope(const ScriptStubScope&) = delete;
    ScriptStubScope& operator=(const ScriptStubScope&) = delete;
};

namespace scriptstubs {

// Folder holding "ceremony/".
std::string root();
// Every recorded call since the last clear(), in order.
std::vector<ScriptCall> calls();
std::vector<ScriptCall> callsTo(const std::string& name);
size_t count(const std::string& name);
// Forgets the recorded calls and every answer set with setReturn.
void clear();
// The stub `name` answers the value of the Lua expression from now on; a
// function expression is called with the stub's arguments.
void setReturn(const std::string& name, const std::string& luaExpression);
// Modules whose stub files ran, in order.
std::vector<std::string> loadedModules();

}  // namespace scriptstubs

// How many script handler ids the Lua state keeps alive: what a test
// compares before and after to show that handlers are given back.
int liveScriptHandlers(lua_State* L);

// A script file as shipped encrypted: the sign followed by the XXTEA cipher
// text of the source. The defaults are the client's key and sign.
std::string encryptScript(const std::string& source, const std::string& key = "7qwFen",
                          const std::string& sign = "XXTEA");

}  // namespace testsupport
