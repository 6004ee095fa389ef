// Handler ids and tracked engine objects on top of the tolua++ runtime.
//
// Handler ids: a script function handed to the program becomes a fresh
// positive integer (never reused, 0 means none); the function stays alive
// in the registry until its id is removed.
//
// Tracked objects: an engine object pushed with
// toluafix_pushusertype_ccobject gets its id recorded in its Lua-id slot and
// is the same userdata on every push (tolua++'s ubox). When the object dies,
// toluafix_remove_ccobject_by_refid nulls that userdata, so a script holding
// it no longer reaches freed memory (bound methods then see a null self).
// Casts: tolua.cast hands back a second userdata for the same object when
// the target type keeps its userdata apart from the source's (a type name
// without a class table cast to a class). The source may be the one Lua's
// collector owns (a value copy); toluafix_open makes the cast result keep
// the source alive, so the object is not freed while either is held.
// Main thread only.
#pragma once

#include "tolua++.h"

// The handler-id and object tables, and the cast above (tolua must be open).
void toluafix_open(lua_State* L);

// Pushes ptr typed `type` (nil for null). On the first push *p_refid is set
// to uid; later pushes reuse it.
int toluafix_pushusertype_ccobject(lua_State* L, int uid, int* p_refid, void* ptr, const char* type);
// Forgets the object of refid and nulls every userdata that carried it.
// Unknown ids (never pushed in this state) are ignored.
int toluafix_remove_ccobject_by_refid(lua_State* L, int refid);

// The function at lo as a new handler id; 0 when lo is not a function.
int toluafix_ref_function(lua_State* L, int lo, int def);
// Pushes the function of refid, or nil when the id is unknown.
void toluafix_get_function_by_refid(lua_State* L, int refid);
void toluafix_remove_function_by_refid(lua_State* L, int refid);
// 1 when both ids hold the very same function (each conversion of one
// function makes a new id; this tells listeners registered with it apart).
int toluafix_same_function(lua_State* L, int refidA, int refidB);
// The argument check bindings use for function parameters ("LUA_FUNCTION").
int toluafix_isfunction(lua_State* L, int lo, const char* type, int def, tolua_Error* err);
// Logs the stack's contents with a label, for debugging bindings.
void toluafix_stack_dump(lua_State* L, const char* label);
