// The Lua script engine: the engine's hooks (node events, scheduled script
// functions, touches...) and the program's calls of script handler ids,
// all on the one Lua state of its CCLuaStack. Every call leaves the Lua
// stack as it found it and never fails the caller: a missing or failing
// script gives 0 and a log line. Main thread only.
#pragma once

#include <string>

#include "CCScriptSupport.h"

struct lua_State;

NS_CC_BEGIN

class CCLuaStack;

class CCLuaEngine : public CCScriptEngineProtocol {
public:
    // The process's engine, created with its state on first use. Hand it to
    // CCScriptEngineManager, which then owns it; once deleted, the next call
    // makes a fresh engine and state.
    static CCLuaEngine* defaultEngine();
    ~CCLuaEngine() override;

    CCLuaStack* getLuaStack() { return m_stack; }

    ccScriptType getScriptType() override { return kScriptTypeLua; }
    void removeScriptObjectByCCObject(CCObject* object) override;
    void removeScriptHandler(int handler) override;
    int reallocateScriptHandler(int handler) override;
    int executeString(const char* codes) override;
    int executeScriptFile(const char* filename) override;
    int executeGlobalFunction(const char* functionName) override;
    int executeNodeEvent(CCNode* node, int action) override;
    int executeCallFuncActionEvent(int handler, CCObject* target = nullptr) override;
    int executeSchedule(int handler, float dt, CCNode* node = nullptr) override;
    int executeLayerTouchesEvent(CCLayer* layer, int eventType, CCSet* touches) override;
    int executeLayerTouchEvent(CCLayer* layer, int eventType, CCTouch* touch) override;
    int executeLayerKeypadEvent(CCLayer* layer, int eventType) override;
    int executeAccelerometerEvent(CCLayer* layer, float x, float y, float z, double timestamp) override;
    int executeNotificationEvent(CCObject* target, const char* name) override;
    int executeEvent(int handler, const char* eventName, CCObject* source = nullptr,
                     const char* sourceTypeName = nullptr) override;
    bool handleAssert(const char* msg) override;

    // Calls handler with text (its whole length, zero bytes included).
    // Answers the handler's integer result (booleans 0 or 1); 0 when the
    // handler is 0 or unknown or fails. The id stays registered.
    virtual int executeNetworkCallback(int handler, const std::string& text);

    virtual void addSearchPath(const char* path);
    virtual void addLuaLoader(int (*loader)(lua_State*));

    // Calls handler with no argument; 0 at once for handler 0.
    int executeHandlerDirectly(int handler);
    // Calls handler with one integer; 0 at once for handler 0.
    int executeHandlerInt(int handler, int value);

private:
    CCLuaEngine() = default;
    bool init();
    // Runs handler with the numArgs values pushed by push(), restoring the
    // stack height afterwards.
    int callHandler(int handler, int numArgs);

    CCLuaStack* m_stack = nullptr;
};

NS_CC_END
