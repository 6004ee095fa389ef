/*
 * While a RecordingSeams is alive, the toast, spinner, message box and city badge seams all go to
 * it. It also turns script handlers into recorded calls. handler() registers recordCall as a Lua
 * global, compiles a function that passes a fixed label and its text to it, and maps the
 * function's ref id to that label. Calls land in whichever instance s_current names at call time.
 * released() later asks Lua for each id and lists the labels whose ids no longer give a function.
 */
#include "RecordingSeams.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/script/ScriptEngine.h"
#include "lua.hpp"
#include "tolua_fix.h"

namespace {
RecordingSeams* s_current = nullptr;
}

RecordingSeams::RecordingSeams() { install(this); }

RecordingSeams::~RecordingSeams() { install(nullptr); }

void RecordingSeams::install(RecordingSeams* seams) {
    s_current = seams;
    SetToast(seams);
    SetLoadingSpinner(seams);
    SetMessageBox(seams);
    SetCityBadges(seams);
}

void RecordingSeams::show(const char* text, const cocos2d::ccColor3B& colour) {
    toasts.push_back(std::string(text) + "|" + std::to_string(colour.r) + "," + std::to_string(colour.g) + "," +
                     std::to_string(colour.b));
}

// RECORD_HANDLER_CALL(label, text), called by the handler functions.
int RecordingSeams::recordCall(lua_State* L) {
    const int label = static_cast<int>(lua_tointeger(L, 1));
    size_t length = 0;
    const char* text = lua_tolstring(L, 2, &length);
    // Calls made after the instance is gone are dropped.
    if (!s_current) return 0;
    s_current->scriptCalls.push_back({label, std::string(text ? text : "", length)});
    if (s_current->onScriptCall) s_current->onScriptCall(label);
    return 0;
}

int RecordingSeams::handler(int label) {
    lua_State* L = GetLuaState();
    EXPECT_NE(L, nullptr) << "handlers need the registered Lua engine";
    if (!L) return 0;
    const int top = lua_gettop(L);
    lua_register(L, "RECORD_HANDLER_CALL", recordCall);
    const std::string chunk =
        "return function(text) RECORD_HANDLER_CALL(" + std::to_string(label) + ", text) end";
    EXPECT_EQ(luaL_dostring(L, chunk.c_str()), 0);
    const int id = toluafix_ref_function(L, -1, 0);
    // Restores the stack, so only the reference to the function remains.
    lua_settop(L, top);
    m_labelOfId[id] = label;
    return id;
}

std::vector<int> RecordingSeams::released() const {
    std::vector<int> labels;
    lua_State* L = GetLuaState();
    if (!L) return labels;
    const int top = lua_gettop(L);
    for (const auto& entry : m_labelOfId) {
        toluafix_get_function_by_refid(L, entry.first);
        if (!lua_isfunction(L, -1)) labels.push_back(entry.second);
        lua_settop(L, top);
    }
    std::sort(labels.begin(), labels.end());
    return labels;
}
