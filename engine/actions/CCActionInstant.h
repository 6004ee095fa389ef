// Actions that happen at once: their duration is 0 and their single step
// calls update(1).
#pragma once

#include "CCAction.h"

NS_CC_BEGIN

class CCActionInstant : public CCFiniteTimeAction {
public:
    CCActionInstant() = default;
    CCObject* copyWithZone(CCZone* zone) override;
    // Always reports done, so the action is finished after its one step.
    bool isDone() override { return true; }
    void step(float dt) override;
    void update(float time) override;
    // Default reverse is a copy of the same action; classes whose effect has an opposite override
    // it.
    CCFiniteTimeAction* reverse() override;
};

class CCShow : public CCActionInstant {
public:
    static CCShow* create();
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

class CCHide : public CCActionInstant {
public:
    static CCHide* create();
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

class CCToggleVisibility : public CCActionInstant {
public:
    // Has no reverse of its own: toggling again undoes a toggle, so the inherited copy serves as
    // the reverse.
    static CCToggleVisibility* create();
    void update(float time) override;
    CCObject* copyWithZone(CCZone* zone) override;
};

// Removes the target from its parent (with cleanup by default).
class CCRemoveSelf : public CCActionInstant {
public:
    static CCRemoveSelf* create(bool isNeedCleanUp = true);
    bool init(bool isNeedCleanUp);
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    // Passed as the cleanup argument when the target is removed from its parent.
    bool m_bIsNeedCleanUp = true;
};

class CCFlipX : public CCActionInstant {
public:
    static CCFlipX* create(bool x);
    bool initWithFlipX(bool x);
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
    // Sprites override this through the graphics layer's flip seam.
    static void (*s_flipXHook)(CCNode* node, bool flip);

protected:
    // The flip value handed to the hook; reverse negates it.
    bool m_bFlipX = false;
};

class CCFlipY : public CCActionInstant {
public:
    static CCFlipY* create(bool y);
    bool initWithFlipY(bool y);
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
    // Null until set; while null, CCFlipY does nothing.
    static void (*s_flipYHook)(CCNode* node, bool flip);

protected:
    bool m_bFlipY = false;
};

class CCPlace : public CCActionInstant {
public:
    // No reverse override, so it reverses to a copy that sets the same position.
    static CCPlace* create(const CCPoint& pos);
    bool initWithPosition(const CCPoint& pos);
    void update(float time) override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    // Position given to the target in update.
    CCPoint m_tPosition;
};

// Calls a selector on a target (retained), or a script handler through the
// script engine's executeCallFuncActionEvent.
class CCCallFunc : public CCActionInstant {
public:
    CCCallFunc() = default;
    ~CCCallFunc() override;
    static CCCallFunc* create(CCObject* selectorTarget, SEL_CallFunc selector);
    static CCCallFunc* create(int handler);
    // Does nothing and returns true; it sets neither receiver nor selector.
    virtual bool init() { return true; }
    virtual bool initWithTarget(CCObject* selectorTarget);
    // Called by update; subclasses override it to call their own selector type.
    virtual void execute();
    void update(float time) override;
    CCObject* copyWithZone(CCZone* zone) override;

    CCObject* getTargetCallback() { return m_pSelectorTarget; }
    void setTargetCallback(CCObject* sel);
    int getScriptHandler() { return m_nScriptHandler; }

protected:
    // Retained; swapped by setTargetCallback and released in the destructor.
    CCObject* m_pSelectorTarget = nullptr;
    // Script-engine handler id; 0 means none, and a non-zero id is owned by this action.
    int m_nScriptHandler = 0;
    // One of these is set, by the class's create().
    SEL_CallFunc m_pCallFunc = nullptr;
    SEL_CallFuncN m_pCallFuncN = nullptr;
    SEL_CallFuncND m_pCallFuncND = nullptr;
    SEL_CallFuncO m_pCallFuncO = nullptr;
};

// Calls selector(target node).
class CCCallFuncN : public CCCallFunc {
public:
    static CCCallFuncN* create(CCObject* selectorTarget, SEL_CallFuncN selector);
    // With a script handler, execute passes the target node to the script engine.
    static CCCallFuncN* create(int handler);
    using CCCallFunc::initWithTarget;
    // The using declaration above keeps the one-argument base initWithTarget visible next to this
    // overload.
    virtual bool initWithTarget(CCObject* selectorTarget, SEL_CallFuncN selector);
    CCObject* copyWithZone(CCZone* zone) override;
    void execute() override;
};

// Calls selector(target node, data); data is not owned.
class CCCallFuncND : public CCCallFuncN {
public:
    // Has no script-handler create, and its execute calls only the selector.
    static CCCallFuncND* create(CCObject* selectorTarget, SEL_CallFuncND selector, void* d);
    using CCCallFuncN::initWithTarget;
    virtual bool initWithTarget(CCObject* selectorTarget, SEL_CallFuncND selector, void* d);
    CCObject* copyWithZone(CCZone* zone) override;
    void execute() override;

protected:
    void* m_pData = nullptr;
};

// Calls selector(object); the object is retained.
class CCCallFuncO : public CCCallFunc {
public:
    CCCallFuncO() = default;
    ~CCCallFuncO() override;
    static CCCallFuncO* create(CCObject* selectorTarget, SEL_CallFuncO selector, CCObject* object);
    using CCCallFunc::initWithTarget;
    virtual bool initWithTarget(CCObject* selectorTarget, SEL_CallFuncO selector, CCObject* object);
    CCObject* copyWithZone(CCZone* zone) override;
    void execute() override;
    // Returns the stored object without adding a reference.
    CCObject* getObject() { return m_pObject; }
    void setObject(CCObject* obj);

protected:
    // Retained through setObject and released in the destructor.
    CCObject* m_pObject = nullptr;
};

NS_CC_END
