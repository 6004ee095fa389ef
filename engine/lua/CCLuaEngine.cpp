/*
 * Adapts the engine's script hooks to calls on the Lua state of one CCLuaStack. Each hook checks
 * for a zero handler id, an unmapped event code or a missing object and then answers 0 without
 * touching Lua. Otherwise it sets a StackGuard, pushes its arguments through the stack object or
 * the raw Lua API, and hands the count to callHandler, which runs the handler by id. The handler's
 * integer result becomes the hook's result.
 */
#include "CCLuaEngine.h"

#include "CCLayer.h"
#include "CCLuaStack.h"
#include "CCNode.h"
#include "CCNotificationCenter.h"
#include "CCKeypadDelegate.h"
#include "CCSet.h"
#include "CCTouch.h"
#include "lua.hpp"

NS_CC_BEGIN

namespace {

// Set by defaultEngine and reset by the destructor, so a request after the engine is deleted
// builds a new one.
CCLuaEngine* g_defaultEngine = nullptr;

// Gives the string each node action passes as the handler's only argument, e.g. kCCNodeOnExit
// gives "exit"; other actions give null and executeNodeEvent answers 0.
const char* nodeEventName(int action) {
    switch (action) {
    case kCCNodeOnEnter: return "enter";
    case kCCNodeOnExit: return "exit";
    case kCCNodeOnEnterTransitionDidFinish: return "enterTransitionFinish";
    case kCCNodeOnExitTransitionDidStart: return "exitTransitionStart";
    case kCCNodeOnCleanup: return "cleanup";
    default: return nullptr;
    }
}

// A code outside the four touch phases gives null, and the touch hooks then return 0 without
// calling Lua.
const char* touchEventName(int eventType) {
    switch (eventType) {
    case CCTOUCHBEGAN: return "began";
    case CCTOUCHMOVED: return "moved";
    case CCTOUCHENDED: return "ended";
    case CCTOUCHCANCELLED: return "cancelled";
    default: return nullptr;
    }
}

// Restores the Lua stack height on scope exit, whatever the path taken.
class StackGuard {
public:
    // Records the height at construction; the destructor truncates to it on every return path,
    // dropping the handler's result, an error value or anything a callee left behind.
    explicit StackGuard(lua_State* L) : m_L(L), m_top(lua_gettop(L)) {}
    ~StackGuard() { lua_settop(m_L, m_top); }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

private:
    lua_State* m_L;
    int m_top;
};

}  // namespace

CCLuaEngine* CCLuaEngine::defaultEngine() {
    if (!g_defaultEngine) {
        g_defaultEngine = new CCLuaEngine();
        g_defaultEngine->init();
    }
    return g_defaultEngine;
}

CCLuaEngine::~CCLuaEngine() {
    CC_SAFE_RELEASE(m_stack);
    // Clears the default pointer only when it names this engine.
    if (g_defaultEngine == this) g_defaultEngine = nullptr;
}

bool CCLuaEngine::init() {
    // Not autoreleased: the state must close when the engine goes, not
    // whenever a pool drains.
    m_stack = new CCLuaStack();
    return m_stack->init();
}

void CCLuaEngine::removeScriptObjectByCCObject(CCObject* object) { m_stack->removeScriptObjectByCCObject(object); }

void CCLuaEngine::removeScriptHandler(int handler) { m_stack->removeScriptHandler(handler); }

int CCLuaEngine::reallocateScriptHandler(int handler) { return m_stack->reallocateScriptHandler(handler); }

int CCLuaEngine::executeString(const char* codes) {
    StackGuard guard(m_stack->getLuaState());
    return m_stack->executeString(codes);
}

int CCLuaEngine::executeScriptFile(const char* filename) {
    StackGuard guard(m_stack->getLuaState());
    return m_stack->executeScriptFile(filename);
}

int CCLuaEngine::executeGlobalFunction(const char* functionName) {
    StackGuard guard(m_stack->getLuaState());
    return m_stack->executeGlobalFunction(functionName);
}

// The caller has pushed numArgs values; executeFunctionByHandler puts the function beneath them,
// or pops them and answers 0 when the id names no function.
int CCLuaEngine::callHandler(int handler, int numArgs) { return m_stack->executeFunctionByHandler(handler, numArgs); }

int CCLuaEngine::executeNodeEvent(CCNode* node, int action) {
    const char* name = nodeEventName(action);
    if (!node || !name || node->getScriptHandler() == 0) return 0;
    StackGuard guard(m_stack->getLuaState());
    m_stack->pushString(name);
    return callHandler(node->getScriptHandler(), 1);
}

// The target is always pushed with the type name "CCNode", whatever its class; with no target the
// handler gets no argument.
int CCLuaEngine::executeCallFuncActionEvent(int handler, CCObject* target) {
    if (handler == 0) return 0;
    StackGuard guard(m_stack->getLuaState());
    int numArgs = 0;
    if (target) {
        m_stack->pushCCObject(target, "CCNode");
        numArgs = 1;
    }
    return callHandler(handler, numArgs);
}

int CCLuaEngine::executeSchedule(int handler, float dt, CCNode* node) {
    (void)node;
    if (handler == 0) return 0;
    StackGuard guard(m_stack->getLuaState());
    m_stack->pushFloat(dt);
    return callHandler(handler, 1);
}

int CCLuaEngine::executeLayerTouchesEvent(CCLayer* layer, int eventType, CCSet* touches) {
    CCTouchScriptHandlerEntry* entry = layer ? layer->getScriptTouchHandlerEntry() : nullptr;
    const char* name = touchEventName(eventType);
    if (!entry || entry->getHandler() == 0 || !name) return 0;
    lua_State* L = m_stack->getLuaState();
    StackGuard guard(L);
    m_stack->pushString(name);
    // { x1, y1, id1, x2, y2, id2, ... } in GL points
    lua_newtable(L);
    int i = 1;
    if (touches) {
        for (CCSetIterator it = touches->begin(); it != touches->end(); ++it) {
            CCTouch* touch = static_cast<CCTouch*>(*it);
            const CCPoint pt = touch->getLocation();
            lua_pushnumber(L, pt.x);
            // Stores the value just pushed into the table at -2 under key i and pops it.
            lua_rawseti(L, -2, i++);
            lua_pushnumber(L, pt.y);
            lua_rawseti(L, -2, i++);
            lua_pushinteger(L, touch->getID());
            lua_rawseti(L, -2, i++);
        }
    }
    return callHandler(entry->getHandler(), 2);
}

// Only the location goes out, as name, x, y; the touch id is not passed, unlike the multi-touch
// hook.
int CCLuaEngine::executeLayerTouchEvent(CCLayer* layer, int eventType, CCTouch* touch) {
    CCTouchScriptHandlerEntry* entry = layer ? layer->getScriptTouchHandlerEntry() : nullptr;
    const char* name = touchEventName(eventType);
    if (!entry || entry->getHandler() == 0 || !name || !touch) return 0;
    StackGuard guard(m_stack->getLuaState());
    const CCPoint pt = touch->getLocation();
    m_stack->pushString(name);
    m_stack->pushFloat(pt.x);
    m_stack->pushFloat(pt.y);
    return callHandler(entry->getHandler(), 3);
}

int CCLuaEngine::executeLayerKeypadEvent(CCLayer* layer, int eventType) {
    const int handler = layer ? layer->getScriptKeypadHandler() : 0;
    if (handler == 0) return 0;
    StackGuard guard(m_stack->getLuaState());
    // Any event type other than kTypeBackClicked is reported as "menuClicked".
    m_stack->pushString(eventType == kTypeBackClicked ? "backClicked" : "menuClicked");
    return callHandler(handler, 1);
}

int CCLuaEngine::executeAccelerometerEvent(CCLayer* layer, float x, float y, float z, double timestamp) {
    const int handler = layer ? layer->getScriptAccelerateHandler() : 0;
    if (handler == 0) return 0;
    StackGuard guard(m_stack->getLuaState());
    m_stack->pushFloat(x);
    m_stack->pushFloat(y);
    m_stack->pushFloat(z);
    // Pushed as a double through the raw state, since pushFloat takes a float and would lose the
    // timestamp's precision.
    lua_pushnumber(m_stack->getLuaState(), timestamp);
    return callHandler(handler, 4);
}

int CCLuaEngine::executeNotificationEvent(CCObject* target, const char* name) {
    (void)target;
    if (!name) return 0;
    // The handler is found by the notification name alone; the target plays no part.
    const int handler = CCNotificationCenter::sharedNotificationCenter()->getObserverHandlerByName(name);
    if (handler == 0) return 0;
    StackGuard guard(m_stack->getLuaState());
    m_stack->pushString(name);
    return callHandler(handler, 1);
}

int CCLuaEngine::executeEvent(int handler, const char* eventName, CCObject* source, const char* sourceTypeName) {
    if (handler == 0 || !eventName) return 0;
    StackGuard guard(m_stack->getLuaState());
    m_stack->pushString(eventName);
    int numArgs = 1;
    if (source) {
        // The source goes out under the caller's type name, or "CCObject" when none is given, so
        // the handler gets one or two arguments.
        m_stack->pushCCObject(source, sourceTypeName ? sourceTypeName : "CCObject");
        numArgs = 2;
    }
    return callHandler(handler, numArgs);
}

bool CCLuaEngine::handleAssert(const char* msg) {
    (void)msg;
    return false;
}

int CCLuaEngine::executeNetworkCallback(int handler, const std::string& text) {
    if (handler == 0) return 0;
    StackGuard guard(m_stack->getLuaState());
    // The length overload keeps every byte, so zero bytes inside the text reach Lua.
    m_stack->pushString(text.data(), int(text.size()));
    return callHandler(handler, 1);
}

void CCLuaEngine::addSearchPath(const char* path) { m_stack->addSearchPath(path); }

// Each loader added lands right after the preload searcher, ahead of every loader added before it,
// including the file loader.
void CCLuaEngine::addLuaLoader(int (*loader)(lua_State*)) { m_stack->addLuaLoader(loader); }

int CCLuaEngine::executeHandlerDirectly(int handler) {
    if (handler == 0) return 0;
    StackGuard guard(m_stack->getLuaState());
    return callHandler(handler, 0);
}

int CCLuaEngine::executeHandlerInt(int handler, int value) {
    if (handler == 0) return 0;
    StackGuard guard(m_stack->getLuaState());
    m_stack->pushInt(value);
    return callHandler(handler, 1);
}

NS_CC_END
