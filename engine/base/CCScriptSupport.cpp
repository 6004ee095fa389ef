/*
 * Holds one process-wide manager, created on first request, that owns at most one script engine.
 * Replacing the engine or purging the manager deletes the engine it held.
 */
#include "CCScriptSupport.h"

NS_CC_BEGIN

namespace {
CCScriptEngineManager* g_scriptManager = nullptr;
}  // namespace

CCScriptEngineManager* CCScriptEngineManager::sharedManager() {
    // Created lazily and never thread-guarded, in keeping with the main-thread rule.
    if (!g_scriptManager) g_scriptManager = new CCScriptEngineManager();
    return g_scriptManager;
}

void CCScriptEngineManager::purgeSharedManager() {
    delete g_scriptManager;
    g_scriptManager = nullptr;
}

CCScriptEngineManager::~CCScriptEngineManager() { removeScriptEngine(); }

void CCScriptEngineManager::setScriptEngine(CCScriptEngineProtocol* engine) {
    // Passing the current engine again returns here; otherwise it would be deleted and then stored
    // as a dangling pointer.
    if (engine == m_pScriptEngine) return;
    removeScriptEngine();
    m_pScriptEngine = engine;
}

void CCScriptEngineManager::removeScriptEngine() {
    // The pointer is cleared before the delete, so any CCObject destroyed while the engine tears
    // down finds no engine and does not call back into it.
    CCScriptEngineProtocol* old = m_pScriptEngine;
    m_pScriptEngine = nullptr;
    delete old;
}

NS_CC_END
