// Panels: a widget tree built from one layout file, wrapped in an object
// that knows the panel's name and answers the panel manager's show, hide
// and overlap calls. IBasePanel is the native base; BasePanelEx is the
// panel whose name, layout and life-cycle handlers come from the scripts.
//
// Ownership: a panel is made with new and holds that one reference (it is
// not autoreleased). The handle that showed it gives the reference to the
// panel manager when it hides it, and the manager releases it at the end of
// the hide (CUIManager.h). The root widget belongs to the panel until the
// manager adds it to its UI layer; from then on the layer's tree owns it,
// and the hide destroys it (running onPanelDestroyed). A panel deleted
// while it still holds a root that joined no tree destroys that root.
//
// Threads: main thread only (the script handlers run in the one Lua state).
#pragma once

#include "CCObject.h"
#include "widgets/UIWidget.h"

class IBasePanel : public cocos2d::CCObject {
public:
    IBasePanel() = default;
    ~IBasePanel() override;

    // --- virtual operations, in the panel framework's slot order ----------
    // The panel's unique name, the key of the manager's bookkeeping.
    virtual const char* GetPanelName() = 0;
    // The layout file of the panel ("panel/messagebox_panel.json").
    virtual const char* GetPanelResPath() = 0;
    // Once, right after the widget tree is built.
    virtual void Init() = 0;
    // The three calls below do nothing unless a panel overrides them.
    // When the panel is hidden.
    virtual void OnHide() {}
    // When the panel has finished appearing, and again whenever it becomes
    // the top-most panel after another one closed.
    virtual void OnShow() {}
    // When another panel is shown over this one.
    virtual void OnOverlapped() {}
    // The widget the UI layer pans and pinches (none here); writes through
    // scaleToMinimum whether it starts at its minimum scale.
    virtual cocos2d::extension::UIWidget* GetScrollFocus(bool* scaleToMinimum);
    virtual bool isMultipleTouchEnabled();
    // Whether the panel takes part in the manager's stacking order.
    virtual bool isOrdered();
    // Whether touches on the panel bypass the layer's slide-and-pinch filter.
    virtual bool GetExclusiveFlag();
    // The root widget's destroy event.
    virtual void onPanelDestroyed(cocos2d::CCObject* sender);
    // Builds the widget tree on the first call and answers the root; null
    // (with one log line naming the layout) when the layout cannot be built.
    virtual cocos2d::extension::UIWidget* GetSelf();

    // --- the root widget ------------------------------------------------------
    // Without building it: null before the first GetSelf and after DetachSelf.
    cocos2d::extension::UIWidget* GetRawPanel() { return m_pRoot; }
    // Descendants of the built root (null when it is not built).
    cocos2d::extension::UIWidget* GetChilderByName(const char* name);
    cocos2d::extension::UIWidget* GetChilderByTag(int tag);
    // Answers the root and forgets it.
    cocos2d::extension::UIWidget* DetachSelf();

protected:
    // Steps 1-2 of GetSelf: the tree made from the layout (null on failure).
    cocos2d::extension::UIWidget* buildRoot();
    void registerDestroyEvent();

    cocos2d::extension::UIWidget* m_pRoot = nullptr;
};

class BasePanelEx : public IBasePanel {
public:
    // A new panel with one reference (not autoreleased).
    static BasePanelEx* create(const char* layoutPath, const char* panelName, bool ordered);
    // Releases the six handler ids it holds.
    ~BasePanelEx() override;

    const char* GetPanelName() override { return m_strPanelName.c_str(); }
    const char* GetPanelResPath() override { return m_strLayoutPath.c_str(); }
    // Fits the panel to the screen when adapt is on, then the init handler.
    void Init() override;
    void OnHide() override;
    void OnShow() override;
    void OnOverlapped() override;
    bool isOrdered() override { return m_bOrdered; }
    // The base's log line, then the on-destroy handler.
    void onPanelDestroyed(cocos2d::CCObject* sender) override;
    // As the base's, with the destroy event registered before Init.
    cocos2d::extension::UIWidget* GetSelf() override;

    // Each releases the id its slot held (registering 0 only empties it).
    void registerInitHandler(int handler);
    void registerOnShowHandler(int handler);
    void registerOnHideHandler(int handler);
    void registerOnDestroyHandler(int handler);
    void registerForceUpdateHandler(int handler);
    void registerOnOverlappedHandler(int handler);
    void unregisterInitHandler();
    void unregisterOnShowHandler();
    void unregisterOnHideHandler();
    void unregisterOnDestroyHandler();
    void unregisterForceUpdateHandler();
    void unregisterOnOverlappedHandler();

    // The named descendant's script tap handler; nothing for 0 or a name
    // no descendant has (the handler id then stays the caller's).
    void registerScriptTapHandler(const char* childName, int handler);
    // The background and foreground widgets fitted to the screen at Init.
    void setAdaptInfo(const char* backgroundName, const char* foregroundName);
    // Runs the force-update handler (the manager's updateDistributes).
    void distributeForceUpdate();

protected:
    BasePanelEx(const char* layoutPath, const char* panelName, bool ordered);

    // Fields in the panel framework's declaration order.
    std::string m_strLayoutPath;
    std::string m_strPanelName;
    int m_nInitHandler = 0;
    int m_nOnShowHandler = 0;
    int m_nOnHideHandler = 0;
    int m_nOnDestroyHandler = 0;
    int m_nForceUpdateHandler = 0;
    int m_nOnOverlappedHandler = 0;
    bool m_bOrdered = true;
    std::string m_strAdaptBackground;
    std::string m_strAdaptForeground;
    bool m_bAdapt = false;
};
