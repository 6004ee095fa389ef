/*
 * Runs named global Lua functions for C++ callers. Each public entry starts a va_list and passes
 * it to a helper that finds the registered engine's stack, records the stack height and calls
 * callNamed. callNamed pushes the function, then the arguments decoded from the signature. When
 * "__G__TRACKBACK__" is defined, it slides that handler beneath the function, makes a protected
 * call for zero or one result and checks the result's kind. Every path then resets the stack to
 * the recorded height, which also drops the handler, error messages and non-function values left
 * behind.
 */
#include "core/script/ScriptCall.h"

#include <cmath>
#include <climits>
#include <cstdarg>

#include "CCLog.h"
#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "CCNode.h"
#include "core/script/ScriptEngine.h"
#include "lua.hpp"

USING_NS_CC;

namespace {

// What callNamed asks of the result: Nothing requests no results, while Text and Number request
// one and check its kind with resultHasKind.
enum class Want { Nothing, Text, Number };

// The registered engine's stack; null (with one log line) without one.
CCLuaStack* scriptStack(const char* name) {
    CCLuaEngine* engine = LuaEngineFor(name ? name : "(null)");
    return engine ? engine->getLuaStack() : nullptr;
}

// Pushes the arguments the signature names; answers how many.
int pushArguments(CCLuaStack* stack, const char* signature, va_list ap) {
    int count = 0;
    // A null signature is read as empty, so nothing is pushed and the count is 0. Each letter
    // consumes its va_arg in order, so the letters must match the passed arguments exactly: "si"
    // reads a const char*, then an int, and answers 2.
    for (const char* p = signature ? signature : ""; *p; ++p) {
        switch (*p) {
        // A bool passed through the ellipsis is promoted to int, so it must be read back as int.
        case 'b': stack->pushBoolean(va_arg(ap, int) != 0); break;
        case 'c': stack->pushCCObject(va_arg(ap, CCNode*), "CCNode"); break;
        case 'd':
        case 'i': stack->pushInt(va_arg(ap, int)); break;
        case 's': stack->pushString(va_arg(ap, const char*)); break;
        // A widget's CCObject base is its first and only one, so the
        // pointer is the same either way.
        case 'x': stack->pushCCObject(va_arg(ap, CCObject*), "UIWidget"); break;
        // continue applies to the loop, so an unknown letter reads no argument and is not counted:
        // "s?i" pushes two values.
        default: continue;
        }
        ++count;
    }
    return count;
}

// lua_isstring also accepts numbers and lua_isnumber also accepts numeric strings, so a function
// returning 42 passes Text and one returning "7" passes Number.
bool resultHasKind(lua_State* L, Want want) {
    switch (want) {
    case Want::Text: return lua_isstring(L, -1) != 0;
    case Want::Number: return lua_isnumber(L, -1) != 0;
    default: return true;
    }
}

// Calls the global function `name`. On success with a result wanted, the
// result is left on top of the stack and true is answered; the caller
// restores the stack height.
bool callNamed(CCLuaStack* stack, const char* name, const char* signature, va_list ap, Want want) {
    lua_State* L = stack->getLuaState();
    stack->pushGlobal(name);
    // The non-function value stays pushed; the caller's lua_settop removes it.
    if (!lua_isfunction(L, -1)) {
        CCLog("%s is not a function. Error.", name ? name : "(null)");
        return false;
    }
    // The function's stack index, taken before the arguments so the handler can be placed beneath
    // it.
    const int funcIndex = lua_gettop(L);
    const int numArgs = pushArguments(stack, signature, ap);
    int errorHandler = 0;
    stack->pushGlobal("__G__TRACKBACK__");
    if (lua_isfunction(L, -1)) {
        // Inserting at funcIndex shifts the function and its arguments up by one, so the handler
        // sits directly below them at funcIndex. lua_pcall pops only the function and arguments,
        // and the caller's settop drops the handler.
        lua_insert(L, funcIndex);
        errorHandler = funcIndex;
    } else {
        lua_pop(L, 1);
    }
    // lua_pcall pads a missing result with nil, so a function that returns nothing fails both the
    // Text and the Number check.
    const int results = want == Want::Nothing ? 0 : 1;
    // On failure the error value stays on top; only the name is logged, and the caller's settop
    // drops it.
    if (lua_pcall(L, numArgs, results, errorHandler) != 0 || !resultHasKind(L, want)) {
        CCLog("Error executing %s", name);
        return false;
    }
    return true;
}

// Clamps before converting, since converting an out-of-range double to int is undefined: NaN gives
// 0, 3e9 gives INT_MAX, and -7.9 truncates to -7.
int toInteger(double v) {
    if (std::isnan(v)) return 0;
    if (v >= double(INT_MAX)) return INT_MAX;
    if (v <= double(INT_MIN)) return INT_MIN;
    return int(v);
}

bool stringCall(std::string& out, const char* name, const char* signature, va_list ap) {
    out.clear();
    CCLuaStack* stack = scriptStack(name);
    if (!stack) return false;
    lua_State* L = stack->getLuaState();
    // The height before anything is pushed, restored below after whatever callNamed left.
    const int top = lua_gettop(L);
    bool ok = callNamed(stack, name, signature, ap, Want::Text);
    if (ok) {
        size_t len = 0;
        // For a number result, lua_tolstring converts the stack slot to text in place (2.5 becomes
        // "2.5"); len keeps any embedded zero bytes.
        const char* s = lua_tolstring(L, -1, &len);
        out.assign(s, len);
    }
    lua_settop(L, top);
    return ok;
}

double numberCall(const char* name, const char* signature, va_list ap) {
    CCLuaStack* stack = scriptStack(name);
    if (!stack) return 0.0;
    lua_State* L = stack->getLuaState();
    const int top = lua_gettop(L);
    // lua_tonumber also converts a numeric string, so a returned "12" gives 12.0; any failure
    // gives 0.0.
    double value = callNamed(stack, name, signature, ap, Want::Number) ? lua_tonumber(L, -1) : 0.0;
    lua_settop(L, top);
    return value;
}

}  // namespace

int executeVoidFunc(const char* name, const char* signature, ...) {
    CCLuaStack* stack = scriptStack(name);
    if (!stack) return 0;
    lua_State* L = stack->getLuaState();
    const int top = lua_gettop(L);
    va_list ap;
    va_start(ap, signature);
    // Whether the call succeeded is ignored; the answer is always 0.
    callNamed(stack, name, signature, ap, Want::Nothing);
    va_end(ap);
    lua_settop(L, top);
    return 0;
}

std::string executeStringFunc(const char* name, const char* signature, ...) {
    std::string out;
    va_list ap;
    va_start(ap, signature);
    stringCall(out, name, signature, ap);
    va_end(ap);
    return out;
}

bool executeStringFunc(std::string& out, const char* name, const char* signature, ...) {
    va_list ap;
    va_start(ap, signature);
    bool ok = stringCall(out, name, signature, ap);
    va_end(ap);
    return ok;
}

float executeNumberFunc(const char* name, const char* signature, ...) {
    va_list ap;
    va_start(ap, signature);
    double value = numberCall(name, signature, ap);
    va_end(ap);
    // Narrowing to float loses precision on large values: 16777217 becomes 16777216.
    return float(value);
}

int executeIntegerFunc(const char* name, const char* signature, ...) {
    va_list ap;
    va_start(ap, signature);
    double value = numberCall(name, signature, ap);
    va_end(ap);
    // The value stays a double until toInteger, so clamping happens before any int conversion.
    return toInteger(value);
}
