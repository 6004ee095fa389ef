// The seam between the engine and a script host. The engine calls the
// registered engine for node events, scheduled script functions, touches
// and the like; with no engine registered, nothing is called.
// Main thread only.
#pragma once

#include <string>

#include "CCObject.h"

NS_CC_BEGIN

class CCNode;
class CCSet;
class CCTouch;
class CCLayer;
class CCTimer;

enum ccScriptType { kScriptTypeNone = 0, kScriptTypeLua, kScriptTypeJavascript };

// Node events passed to executeNodeEvent.
enum {
    kCCNodeOnEnter,
    kCCNodeOnExit,
    kCCNodeOnEnterTransitionDidFinish,
    kCCNodeOnExitTransitionDidStart,
    kCCNodeOnCleanup
};

// Touch phases passed to the touch hooks.
enum { CCTOUCHBEGAN, CCTOUCHMOVED, CCTOUCHENDED, CCTOUCHCANCELLED };

class CCScriptEngineProtocol {
public:
    virtual ~CCScriptEngineProtocol() = default;
    virtual ccScriptType getScriptType() { return kScriptTypeNone; }
    // The object is being destroyed: forget every script reference to it.
    virtual void removeScriptObjectByCCObject(CCObject* object) = 0;
    virtual void removeScriptHandler(int handler) = 0;
    virtual int reallocateScriptHandler(int handler) { return handler; }
    virtual int executeString(const char* codes) = 0;
    virtual int executeScriptFile(const char* filename) = 0;
    virtual int executeGlobalFunction(const char* functionName) = 0;
    virtual int executeNodeEvent(CCNode* node, int action) = 0;
    virtual int executeCallFuncActionEvent(int handler, CCObject* target = nullptr) = 0;
    virtual int executeSchedule(int handler, float dt, CCNode* node = nullptr) = 0;
    virtual int executeLayerTouchesEvent(CCLayer* layer, int eventType, CCSet* touches) = 0;
    virtual int executeLayerTouchEvent(CCLayer* layer, int eventType, CCTouch* touch) = 0;
    virtual int executeLayerKeypadEvent(CCLayer* layer, int eventType) = 0;
    virtual int executeAccelerometerEvent(CCLayer* layer, float x, float y, float z, double timestamp) = 0;
    virtual int executeNotificationEvent(CCObject* target, const char* name) = 0;
    // A named event of an engine object (an edit box's "began", "changed",
    // "ended", "return") for a script handler: the name, then the source
    // typed as sourceTypeName. Nothing happens for handler 0.
    virtual int executeEvent(int handler, const char* eventName, CCObject* source = nullptr,
                             const char* sourceTypeName = nullptr) {
        (void)handler, (void)eventName, (void)source, (void)sourceTypeName;
        return 0;
    }
    virtual bool handleAssert(const char* msg) { (void)msg; return false; }
};

class CCScriptEngineManager {
public:
    static CCScriptEngineManager* sharedManager();
    static void purgeSharedManager();
    CCScriptEngineProtocol* getScriptEngine() const { return m_pScriptEngine; }
    // Takes ownership; the previous engine is deleted.
    void setScriptEngine(CCScriptEngineProtocol* engine);
    void removeScriptEngine();

private:
    CCScriptEngineManager() = default;
    ~CCScriptEngineManager();
    CCScriptEngineProtocol* m_pScriptEngine = nullptr;
};

NS_CC_END
