/*
 * Routes script work to whatever Lua engine the script engine manager holds. Each helper fetches
 * it through LuaEngineFor, which logs the skipped action when none is registered; the helper then
 * answers 0 or does nothing.
 */
#include "core/script/ScriptEngine.h"

#include "CCLog.h"
#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "CCScriptSupport.h"

USING_NS_CC;

CCLuaEngine* GetLuaEngine() {
    // dynamic_cast yields null both when no engine is registered and when another kind is, and
    // every caller treats both as absent.
    return dynamic_cast<CCLuaEngine*>(CCScriptEngineManager::sharedManager()->getScriptEngine());
}

lua_State* GetLuaState() {
    CCLuaEngine* engine = GetLuaEngine();
    return engine ? engine->getLuaStack()->getLuaState() : nullptr;
}

CCLuaEngine* LuaEngineFor(const char* what) {
    CCLuaEngine* engine = GetLuaEngine();
    if (!engine) {
        CCLog("script %s skipped: no Lua engine is registered with the script engine manager "
              "(the start-up registers CCLuaEngine::defaultEngine())",
              what ? what : "call");
    }
    return engine;
}

int executeScriptChunk(const char* chunk) {
    CCLuaEngine* engine = LuaEngineFor("chunk");
    return engine ? engine->executeString(chunk) : 0;
}

void requireScriptModule(const char* module) {
    // The name is inserted as is between single quotes; a null module gives an empty name.
    std::string chunk = "require ('";
    chunk += module ? module : "";
    chunk += "')";
    executeScriptChunk(chunk.c_str());
}

int callScriptHandler(int handler, const std::string& text) {
    CCLuaEngine* engine = LuaEngineFor("handler call");
    return engine ? engine->executeNetworkCallback(handler, text) : 0;
}

void releaseScriptHandler(int handler) {
    // Handler 0 returns before the engine lookup, so it logs nothing even when no engine is
    // registered.
    if (!handler) return;
    if (CCLuaEngine* engine = LuaEngineFor("handler release")) engine->removeScriptHandler(handler);
}
