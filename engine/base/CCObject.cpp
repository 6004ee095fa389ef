#include "CCObject.h"

#include <atomic>

#include "CCAutoreleasePool.h"
#include "CCScriptSupport.h"

NS_CC_BEGIN

namespace {
std::atomic<unsigned int> g_nextId{0};
std::atomic<int> g_live{0};
}  // namespace

CCObject* CCCopying::copyWithZone(CCZone*) {
    CCAssert(false, "copyWithZone not implemented");
    return nullptr;
}

CCObject::CCObject() : m_uID(++g_nextId), m_nLuaID(0), m_uReference(1), m_uAutoReleaseCount(0) {
    ++g_live;
}

CCObject::~CCObject() {
    // An object still in a pool is being deleted by the pool itself, or by
    // its last owner after the pool released it: nothing to undo there.
    // The script host forgets the object so Lua never reaches freed memory.
    if (m_nLuaID) {
        CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine();
        if (engine) engine->removeScriptObjectByCCObject(this);
    }
    --g_live;
}

int CCObject::liveObjectCount() { return g_live.load(); }

void CCObject::retain() {
    CCAssert(m_uReference > 0, "retain on a dead object");
    ++m_uReference;
}

void CCObject::release() {
    CCAssert(m_uReference > 0, "release on a dead object");
    --m_uReference;
    if (m_uReference == 0) delete this;
}

CCObject* CCObject::autorelease() {
    CCPoolManager::sharedPoolManager()->addObject(this);
    return this;
}

CCObject* CCObject::copy() { return copyWithZone(nullptr); }

NS_CC_END
