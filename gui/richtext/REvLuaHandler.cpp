/*
 * Forwards rich-text taps and moves on links and buttons to Lua handler ids. Both callbacks find
 * the Lua engine, push the touchable's id, name and value (moves add location and delta), then run
 * the handler with that argument count; a missing handler, a missing Lua engine or a non-touchable
 * element leads to no call. The destructor unregisters both ids from the current script engine.
 */
#include "REvLuaHandler.h"

#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "REleHTMLSpans.h"

NS_CC_EXT_BEGIN

namespace {

CCLuaEngine* luaEngine() {
    // Null when the registered script engine is not the Lua engine.
    return dynamic_cast<CCLuaEngine*>(CCScriptEngineManager::sharedManager()->getScriptEngine());
}

// Pushes id, name and value of a touchable element; false (nothing pushed)
// for any other element.
bool pushElement(CCLuaStack* stack, IRichElement* element, int id) {
    REleHTMLTouchable* touchable = dynamic_cast<REleHTMLTouchable*>(element);
    if (!touchable) return false;
    // Both getters return by value, so local copies keep the text alive while it is pushed.
    const std::string name = touchable->getName();
    const std::string value = touchable->getValue();
    stack->pushInt(id);
    stack->pushString(name.c_str(), static_cast<int>(name.size()));
    stack->pushString(value.c_str(), static_cast<int>(value.size()));
    return true;
}

}  // namespace

REvLuaHandler::~REvLuaHandler() {
    // Without a script engine the ids are left as they are.
    if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine()) {
        if (m_clickHandler) engine->removeScriptHandler(m_clickHandler);
        if (m_movedHandler) engine->removeScriptHandler(m_movedHandler);
    }
}

void REvLuaHandler::onClick(IRichNode*, IRichElement* element, int id) {
    if (!m_clickHandler) return;
    CCLuaEngine* lua = luaEngine();
    if (!lua) return;
    CCLuaStack* stack = lua->getLuaStack();
    // The count of 3 matches the id, name and value pushed by pushElement.
    if (pushElement(stack, element, id)) stack->executeFunctionByHandler(m_clickHandler, 3);
}

void REvLuaHandler::onMoved(IRichNode*, IRichElement* element, int id, const CCPoint& location,
                            const CCPoint& delta) {
    if (!m_movedHandler) return;
    CCLuaEngine* lua = luaEngine();
    if (!lua) return;
    CCLuaStack* stack = lua->getLuaStack();
    if (!pushElement(stack, element, id)) return;
    stack->pushFloat(location.x);
    stack->pushFloat(location.y);
    stack->pushFloat(delta.x);
    stack->pushFloat(delta.y);
    // 7 arguments: the 3 from pushElement plus the four coordinates.
    stack->executeFunctionByHandler(m_movedHandler, 7);
}

NS_CC_EXT_END
