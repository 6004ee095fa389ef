// The one way the game reaches its scripts: the Lua engine the start-up
// registers with the engine's script engine manager
// (CCScriptEngineManager::sharedManager()->setScriptEngine(
// CCLuaEngine::defaultEngine())), reached through GetLuaEngine. The call
// helpers (ScriptCall.h), the data model, the request layer and the battle
// data all go through here, so tests register the same engine the same way
// (ScriptStubScope does it).
//
// With no engine registered every call below does nothing, answers 0 and
// logs one line naming the missing registration. Main thread only.
#pragma once

#include <string>

struct lua_State;

namespace cocos2d {
class CCLuaEngine;
}

// The registered Lua engine; null when none is (or another kind is).
cocos2d::CCLuaEngine* GetLuaEngine();
// Its Lua state; null without an engine.
lua_State* GetLuaState();
// The registered engine, or null with one log line saying that `what` was
// skipped for want of one.
cocos2d::CCLuaEngine* LuaEngineFor(const char* what);

// Runs a chunk of script text; the chunk's integer result (0 for none).
int executeScriptChunk(const char* chunk);
// Runs "require ('<module>')".
void requireScriptModule(const char* module);
// Calls a handler id with the text (its whole length); the handler's
// integer result. The id stays registered.
int callScriptHandler(int handler, const std::string& text);
// Releases a handler id so its function can be freed; 0 is ignored.
void releaseScriptHandler(int handler);
