#pragma once
// The script notifications of the item pools: each call first requires the
// pool's module through the script host, then calls the named global
// function. Script failures are logged by the call helpers and never stop
// the caller. Main thread only.

namespace gkscript {

extern const char* const kBagPool;     // "ceremony/panel/bag/bag_item_pool"
extern const char* const kRolePool;    // "ceremony/panel/role/role_list_item_pool"
extern const char* const kSelectPool;  // "ceremony/panel/role/equip/select_item_pool"

// requireScriptModule(module) (core/script/ScriptEngine.h), then func(id).
void callId(const char* module, const char* func, int id);
// requireScriptModule(module), then func(key, id).
void callKeyId(const char* module, const char* func, const char* key, int id);
// func(id) / func(key, id) without requiring anything first.
void callIdOnly(const char* func, int id);
void callKeyIdOnly(const char* func, const char* key, int id);

// Tells the bag how a stack of one kind ("Material", "Gem" or "Card")
// changed: create<kind>ItemAPI(id) when it comes into being,
// update<kind>ItemAPI("count", id) when it changes, delete<kind>ItemAPI(id)
// when it empties; nothing when it stays empty.
void stackChanged(const char* kind, int id, int oldCount, int newCount);

// The count after adding delta, clamped to 0 .. INT_MAX.
int clampedCount(long long value);

// The float answer of a script's number function (executeNumberFunc)
// truncated toward zero; NaN gives 0 and values beyond the int range stop at
// its ends.
int truncatedNumber(float value);

}  // namespace gkscript
