/*
 * Implements actions that complete in a single step: step ignores the elapsed time and calls
 * update(1), and each subclass's update applies its whole effect then. The visibility, removal,
 * flip and place actions act on the running target node and skip the call when there is none. The
 * call actions hold a retained receiver with a member-function selector, or an integer handler id
 * from the script engine; update runs execute, which calls the selector first and then, for the
 * classes that use it, the script handler. Copies carry each action's parameters, and handler ids
 * are owned per action: removed in the destructor and reallocated for a copy.
 */
#include "CCActionInstant.h"

#include "CCAutoreleased.h"
#include "CCNode.h"
#include "CCScriptSupport.h"
#include "CCZoneCopy.h"

NS_CC_BEGIN

namespace {
// Looked up on each use; when it returns null, script handlers are neither run, removed nor
// reallocated.
CCScriptEngineProtocol* scriptEngine() { return CCScriptEngineManager::sharedManager()->getScriptEngine(); }
}  // namespace

// --- CCActionInstant ---------------------------------------------------------------

CCObject* CCActionInstant::copyWithZone(CCZone* zone) {
    CCZone local;
    CCActionInstant* copy = ccZoneCopyObject<CCActionInstant>(zone, local);
    CCFiniteTimeAction::copyWithZone(zone);
    return copy;
}

void CCActionInstant::step(float dt) {
    CC_UNUSED_PARAM(dt);
    // With nothing to spread over time, any step runs the whole effect at once.
    update(1.f);
}

// The base effect does nothing; subclasses override it.
void CCActionInstant::update(float time) { CC_UNUSED_PARAM(time); }

// Reverses to an autoreleased copy of itself; CCToggleVisibility and CCPlace inherit this.
CCFiniteTimeAction* CCActionInstant::reverse() { return static_cast<CCFiniteTimeAction*>(copy()->autorelease()); }

// --- visibility ----------------------------------------------------------------------

CCShow* CCShow::create() {
    CCShow* a = new CCShow();
    return autoreleased(a, true);
}

void CCShow::update(float time) {
    CC_UNUSED_PARAM(time);
    if (m_pTarget) m_pTarget->setVisible(true);
}

// Show and hide reverse into each other.
CCFiniteTimeAction* CCShow::reverse() { return CCHide::create(); }

CCObject* CCShow::copyWithZone(CCZone* zone) {
    CCZone local;
    CCShow* copy = ccZoneCopyObject<CCShow>(zone, local);
    CCActionInstant::copyWithZone(zone);
    return copy;
}

CCHide* CCHide::create() {
    CCHide* a = new CCHide();
    return autoreleased(a, true);
}

void CCHide::update(float time) {
    CC_UNUSED_PARAM(time);
    if (m_pTarget) m_pTarget->setVisible(false);
}

CCFiniteTimeAction* CCHide::reverse() { return CCShow::create(); }

CCObject* CCHide::copyWithZone(CCZone* zone) {
    CCZone local;
    CCHide* copy = ccZoneCopyObject<CCHide>(zone, local);
    CCActionInstant::copyWithZone(zone);
    return copy;
}

CCToggleVisibility* CCToggleVisibility::create() {
    CCToggleVisibility* a = new CCToggleVisibility();
    return autoreleased(a, true);
}

void CCToggleVisibility::update(float time) {
    CC_UNUSED_PARAM(time);
    // Visibility is read when the action runs, so one action hides a shown node and shows a hidden
    // one; the inherited reverse, a copy, undoes it.
    if (m_pTarget) m_pTarget->setVisible(!m_pTarget->isVisible());
}

CCObject* CCToggleVisibility::copyWithZone(CCZone* zone) {
    CCZone local;
    CCToggleVisibility* copy = ccZoneCopyObject<CCToggleVisibility>(zone, local);
    CCActionInstant::copyWithZone(zone);
    return copy;
}

// --- remove self, flips, place ----------------------------------------------------------

CCRemoveSelf* CCRemoveSelf::create(bool isNeedCleanUp) {
    CCRemoveSelf* a = new CCRemoveSelf();
    return autoreleased(a, a->init(isNeedCleanUp));
}

bool CCRemoveSelf::init(bool isNeedCleanUp) {
    m_bIsNeedCleanUp = isNeedCleanUp;
    return true;
}

void CCRemoveSelf::update(float time) {
    CC_UNUSED_PARAM(time);
    // The flag given to create, true by default, becomes the cleanup argument.
    if (m_pTarget) m_pTarget->removeFromParentAndCleanup(m_bIsNeedCleanUp);
}

// Reverse is another removal with the same flag.
CCFiniteTimeAction* CCRemoveSelf::reverse() { return CCRemoveSelf::create(m_bIsNeedCleanUp); }

CCObject* CCRemoveSelf::copyWithZone(CCZone* zone) {
    CCZone local;
    CCRemoveSelf* copy = ccZoneCopyObject<CCRemoveSelf>(zone, local);
    CCActionInstant::copyWithZone(zone);
    copy->init(m_bIsNeedCleanUp);
    return copy;
}

// Both hooks start null, so flip actions do nothing until some code installs a function that
// applies the flip.
void (*CCFlipX::s_flipXHook)(CCNode*, bool) = nullptr;
void (*CCFlipY::s_flipYHook)(CCNode*, bool) = nullptr;

CCFlipX* CCFlipX::create(bool x) {
    CCFlipX* a = new CCFlipX();
    return autoreleased(a, a->initWithFlipX(x));
}

bool CCFlipX::initWithFlipX(bool x) {
    m_bFlipX = x;
    return true;
}

void CCFlipX::update(float time) {
    CC_UNUSED_PARAM(time);
    if (m_pTarget && s_flipXHook) s_flipXHook(m_pTarget, m_bFlipX);
}

// Reverse sets the opposite flag, so CCFlipX(true) reverses to CCFlipX(false) whatever the node's
// state was before.
CCFiniteTimeAction* CCFlipX::reverse() { return CCFlipX::create(!m_bFlipX); }

CCObject* CCFlipX::copyWithZone(CCZone* zone) {
    CCZone local;
    CCFlipX* copy = ccZoneCopyObject<CCFlipX>(zone, local);
    CCActionInstant::copyWithZone(zone);
    copy->initWithFlipX(m_bFlipX);
    return copy;
}

CCFlipY* CCFlipY::create(bool y) {
    CCFlipY* a = new CCFlipY();
    return autoreleased(a, a->initWithFlipY(y));
}

bool CCFlipY::initWithFlipY(bool y) {
    m_bFlipY = y;
    return true;
}

void CCFlipY::update(float time) {
    CC_UNUSED_PARAM(time);
    if (m_pTarget && s_flipYHook) s_flipYHook(m_pTarget, m_bFlipY);
}

CCFiniteTimeAction* CCFlipY::reverse() { return CCFlipY::create(!m_bFlipY); }

CCObject* CCFlipY::copyWithZone(CCZone* zone) {
    CCZone local;
    CCFlipY* copy = ccZoneCopyObject<CCFlipY>(zone, local);
    CCActionInstant::copyWithZone(zone);
    copy->initWithFlipY(m_bFlipY);
    return copy;
}

CCPlace* CCPlace::create(const CCPoint& pos) {
    CCPlace* a = new CCPlace();
    return autoreleased(a, a->initWithPosition(pos));
}

bool CCPlace::initWithPosition(const CCPoint& pos) {
    m_tPosition = pos;
    return true;
}

void CCPlace::update(float time) {
    CC_UNUSED_PARAM(time);
    if (m_pTarget) m_pTarget->setPosition(m_tPosition);
}

CCObject* CCPlace::copyWithZone(CCZone* zone) {
    CCZone local;
    CCPlace* copy = ccZoneCopyObject<CCPlace>(zone, local);
    CCActionInstant::copyWithZone(zone);
    copy->initWithPosition(m_tPosition);
    return copy;
}

// --- calls -------------------------------------------------------------------------------

CCCallFunc::~CCCallFunc() {
    // Handler id 0 means none; a non-zero id is returned to the script engine, if one is set,
    // before the receiver is released.
    if (m_nScriptHandler) {
        if (CCScriptEngineProtocol* engine = scriptEngine()) engine->removeScriptHandler(m_nScriptHandler);
    }
    CC_SAFE_RELEASE(m_pSelectorTarget);
}

CCCallFunc* CCCallFunc::create(CCObject* selectorTarget, SEL_CallFunc selector) {
    CCCallFunc* a = new CCCallFunc();
    const bool ok = a->initWithTarget(selectorTarget);
    a->m_pCallFunc = selector;
    return autoreleased(a, ok);
}

CCCallFunc* CCCallFunc::create(int handler) {
    CCCallFunc* a = new CCCallFunc();
    // A script-backed call has no receiver or selector, so execute only reaches the script engine.
    a->m_nScriptHandler = handler;
    a->m_pCallFunc = nullptr;
    return autoreleased(a, true);
}

bool CCCallFunc::initWithTarget(CCObject* selectorTarget) {
    setTargetCallback(selectorTarget);
    return true;
}

void CCCallFunc::setTargetCallback(CCObject* sel) {
    // Setting the same object again returns early; otherwise the new one is retained before the
    // old is released.
    if (sel == m_pSelectorTarget) return;
    CC_SAFE_RETAIN(sel);
    CC_SAFE_RELEASE(m_pSelectorTarget);
    m_pSelectorTarget = sel;
}

CCObject* CCCallFunc::copyWithZone(CCZone* zone) {
    CCZone local;
    // Subclasses pass their copy in, already set up with their selector.
    const bool fresh = !(zone && zone->m_pCopyObject);
    CCCallFunc* copy = ccZoneCopyObject<CCCallFunc>(zone, local);
    CCActionInstant::copyWithZone(zone);
    if (fresh) {
        // Only a fresh base copy needs its receiver and plain selector filled in here.
        copy->initWithTarget(m_pSelectorTarget);
        copy->m_pCallFunc = m_pCallFunc;
    }
    // Each action owns its handler id (released in its destructor), so the
    // copy gets its own reference from the script host.
    if (m_nScriptHandler && !copy->m_nScriptHandler) {
        CCScriptEngineProtocol* engine = scriptEngine();
        // Without a script engine the copy gets no handler.
        copy->m_nScriptHandler = engine ? engine->reallocateScriptHandler(m_nScriptHandler) : 0;
    }
    return copy;
}

void CCCallFunc::update(float time) {
    CC_UNUSED_PARAM(time);
    execute();
}

void CCCallFunc::execute() {
    const SEL_CallFunc selector = m_pCallFunc;
    // The selector and the script handler each run only when set, selector first, so one action
    // can run both.
    if (m_pSelectorTarget && selector) (m_pSelectorTarget->*selector)();
    if (m_nScriptHandler) {
        if (CCScriptEngineProtocol* engine = scriptEngine()) engine->executeCallFuncActionEvent(m_nScriptHandler);
    }
}

CCCallFuncN* CCCallFuncN::create(CCObject* selectorTarget, SEL_CallFuncN selector) {
    CCCallFuncN* a = new CCCallFuncN();
    return autoreleased(a, a->initWithTarget(selectorTarget, selector));
}

CCCallFuncN* CCCallFuncN::create(int handler) {
    CCCallFuncN* a = new CCCallFuncN();
    a->m_nScriptHandler = handler;
    a->m_pCallFuncN = nullptr;
    return autoreleased(a, true);
}

bool CCCallFuncN::initWithTarget(CCObject* selectorTarget, SEL_CallFuncN selector) {
    CCCallFunc::initWithTarget(selectorTarget);
    m_pCallFuncN = selector;
    return true;
}

CCObject* CCCallFuncN::copyWithZone(CCZone* zone) {
    CCZone local;
    CCCallFuncN* copy = ccZoneCopyObject<CCCallFuncN>(zone, local);
    // The copy is initialised with this action's receiver and node selector.
    copy->initWithTarget(m_pSelectorTarget, m_pCallFuncN);
    CCCallFunc::copyWithZone(zone);
    return copy;
}

void CCCallFuncN::execute() {
    const SEL_CallFuncN selector = m_pCallFuncN;
    CCObject* const receiver = m_pSelectorTarget;
    CCNode* const node = m_pTarget;
    if (receiver && selector) (receiver->*selector)(node);
    if (m_nScriptHandler) {
        if (CCScriptEngineProtocol* engine = scriptEngine()) {
            // Unlike the base class, the script handler is also given the target node.
            engine->executeCallFuncActionEvent(m_nScriptHandler, m_pTarget);
        }
    }
}

CCCallFuncND* CCCallFuncND::create(CCObject* selectorTarget, SEL_CallFuncND selector, void* d) {
    CCCallFuncND* a = new CCCallFuncND();
    return autoreleased(a, a->initWithTarget(selectorTarget, selector, d));
}

bool CCCallFuncND::initWithTarget(CCObject* selectorTarget, SEL_CallFuncND selector, void* d) {
    CCCallFunc::initWithTarget(selectorTarget);
    m_pCallFuncND = selector;
    m_pData = d;
    return true;
}

CCObject* CCCallFuncND::copyWithZone(CCZone* zone) {
    CCZone local;
    CCCallFuncND* copy = ccZoneCopyObject<CCCallFuncND>(zone, local);
    copy->initWithTarget(m_pSelectorTarget, m_pCallFuncND, m_pData);
    CCCallFunc::copyWithZone(zone);
    return copy;
}

void CCCallFuncND::execute() {
    const SEL_CallFuncND selector = m_pCallFuncND;
    CCObject* const receiver = m_pSelectorTarget;
    CCNode* const node = m_pTarget;
    void* const data = m_pData;
    // Only the selector runs here; the data pointer is passed exactly as stored, and no script
    // handler is called.
    if (receiver && selector) (receiver->*selector)(node, data);
}

CCCallFuncO::~CCCallFuncO() { CC_SAFE_RELEASE(m_pObject); }

CCCallFuncO* CCCallFuncO::create(CCObject* selectorTarget, SEL_CallFuncO selector, CCObject* object) {
    CCCallFuncO* a = new CCCallFuncO();
    return autoreleased(a, a->initWithTarget(selectorTarget, selector, object));
}

bool CCCallFuncO::initWithTarget(CCObject* selectorTarget, SEL_CallFuncO selector, CCObject* object) {
    CCCallFunc::initWithTarget(selectorTarget);
    // The object is retained here and released by the destructor, so it stays alive while the
    // action exists.
    setObject(object);
    m_pCallFuncO = selector;
    return true;
}

void CCCallFuncO::setObject(CCObject* obj) {
    // Same early return and retain-before-release swap as setTargetCallback.
    if (obj == m_pObject) return;
    CC_SAFE_RETAIN(obj);
    CC_SAFE_RELEASE(m_pObject);
    m_pObject = obj;
}

CCObject* CCCallFuncO::copyWithZone(CCZone* zone) {
    CCZone local;
    CCCallFuncO* copy = ccZoneCopyObject<CCCallFuncO>(zone, local);
    copy->initWithTarget(m_pSelectorTarget, m_pCallFuncO, m_pObject);
    CCCallFunc::copyWithZone(zone);
    return copy;
}

void CCCallFuncO::execute() {
    const SEL_CallFuncO selector = m_pCallFuncO;
    CCObject* const receiver = m_pSelectorTarget;
    CCObject* const object = m_pObject;
    // The callback gets the stored object, not the target node.
    if (receiver && selector) (receiver->*selector)(object);
}

NS_CC_END
