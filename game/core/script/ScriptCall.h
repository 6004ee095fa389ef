// Calls of named global script functions with typed arguments.
//
// The signature has one letter per argument, taken in order from the
// variable arguments:
//   "b"       int (a bool)  -> boolean
//   "c"       CCNode*       -> the node, typed "CCNode" (tracked push)
//   "d", "i"  int           -> integer
//   "s"       const char*   -> string; null gives nil
//   "x"       UIWidget*     -> the widget, typed "UIWidget" (tracked push)
// Any other letter takes no argument and pushes nothing.
//
// "__G__TRACKBACK__" is the error handler when the scripts define it. A
// missing function logs "<name> is not a function. Error."; a failing call
// or a result of the wrong kind logs "Error executing <name>". Either way
// the caller gets the empty answer ("", 0 or nothing), never an error.
// The Lua stack is left at the height it had on entry, so these can be used
// from inside a bound function. They call into the registered Lua engine
// (ScriptEngine.h); without one they log and answer empty. Main thread only.
#pragma once

#include <string>

int executeVoidFunc(const char* name, const char* signature, ...);
// The first result when it is a string or a number (as text), else "".
std::string executeStringFunc(const char* name, const char* signature, ...);
// The same, with the text written to out; answers whether the call gave one.
bool executeStringFunc(std::string& out, const char* name, const char* signature, ...);
// The first result when it is a number or a numeric string, else 0.
float executeNumberFunc(const char* name, const char* signature, ...);
// As executeNumberFunc, truncated toward zero.
int executeIntegerFunc(const char* name, const char* signature, ...);
