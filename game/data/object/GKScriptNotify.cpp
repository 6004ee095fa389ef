/*
 * Helpers that load a script module and call a global script function with an id, optionally
 * preceded by a string key. stackChanged turns an old and new stack count into a create, update or
 * delete call on the bag pool. The two converters turn script or computed numbers into ints within
 * range.
 */
#include "data/object/GKScriptNotify.h"

#include <climits>
#include <string>

#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"

namespace gkscript {

const char* const kBagPool = "ceremony/panel/bag/bag_item_pool";
const char* const kRolePool = "ceremony/panel/role/role_list_item_pool";
const char* const kSelectPool = "ceremony/panel/role/equip/select_item_pool";

// "d" passes one int; "sd" below passes a string and then an int.
void callIdOnly(const char* func, int id) { executeVoidFunc(func, "d", id); }

void callKeyIdOnly(const char* func, const char* key, int id) { executeVoidFunc(func, "sd", key, id); }

void callId(const char* module, const char* func, int id) {
    requireScriptModule(module);
    callIdOnly(func, id);
}

void callKeyId(const char* module, const char* func, const char* key, int id) {
    requireScriptModule(module);
    callKeyIdOnly(func, key, id);
}

// Counts of 0 or below mean an empty stack. For kind "Card": 0 to 3 calls createCardItemAPI(id), 3
// to 5 calls updateCardItemAPI("count", id), 3 to 0 calls deleteCardItemAPI(id), and 0 to 0 calls
// nothing.
void stackChanged(const char* kind, int id, int oldCount, int newCount) {
    const char* verb = nullptr;
    if (oldCount <= 0 && newCount > 0) verb = "create";
    else if (oldCount > 0 && newCount <= 0) verb = "delete";
    else if (oldCount > 0 && newCount > 0) verb = "update";
    if (!verb) return;
    std::string func = std::string(verb) + kind + "ItemAPI";
    if (verb[0] == 'u') callKeyId(kBagPool, func.c_str(), "count", id);
    else callId(kBagPool, func.c_str(), id);
}

int truncatedNumber(float value) {
    // A NaN is the only value unequal to itself, and it gives 0.
    if (value != value) return 0;
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    // Truncates toward zero: 3.9 gives 3 and -3.9 gives -3.
    return static_cast<int>(value);
}

// Negative counts become 0 and anything above INT_MAX becomes INT_MAX.
int clampedCount(long long value) {
    if (value < 0) return 0;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

}  // namespace gkscript
