// Showable handles: the way features and scripts open panels. A handle
// creates its panel on the first show and hands it to the panel manager
// (OpenPanel); a hide hands the panel's reference to the manager
// (ClosePanel), which releases it when the hide ends, and the handle
// forgets the panel. A later show of a SceneObject<T> makes a new panel; a
// SceneObjEx carries exactly one panel (scripts make a new handle for every
// opening).
//
// Ownership: handles are owned by their features (scripts never free a
// SceneObjEx). A handle that goes away while it still holds its panel
// closes it at once (kind 0) when it is shown, or releases it, and leaves
// the manager's set of shown handles.
//
// Threads: main thread only.
#pragma once

#include <string>

#include "panels/IBasePanel.h"
#include "panels/ISceneObject.h"
#include "panels/UiMgr.h"

// Selects the panel type of CreateScenePanel.
template <class T>
struct Type2Type {
    typedef T OriginalType;
};

// A new T with one reference, not autoreleased.
template <class T>
T* CreateScenePanel(Type2Type<T>) {
    return new T();
}

// Closes or releases the panel a dying handle still holds, and takes the
// handle out of the manager's set.
void ReleaseHandlePanel(ISceneObject* handle, IBasePanel* panel);

template <class T>
class SceneObject : public ISceneObject {
public:
    ~SceneObject() override {
        ReleaseHandlePanel(this, m_pPanel);
        m_pPanel = nullptr;
    }
    void ShowUi(int kind) override {
        GetOrCreatePanel();
        PreProcess();
        OpenPanel(m_pPanel, kind);
    }
    void HideUi(int kind, bool keepTop) override {
        if (!m_pPanel) return;
        T* panel = m_pPanel;
        m_pPanel = nullptr;
        ClosePanel(panel, kind, keepTop);
    }
    // Runs on every show, once the panel exists.
    virtual void PreProcess() {}

    T* getPanel() { return m_pPanel; }
    // The panel held, made first when there is none (for owners that set it
    // up before showing it).
    T* GetOrCreatePanel() {
        if (!m_pPanel) m_pPanel = CreateScenePanel<T>(Type2Type<T>());
        return m_pPanel;
    }

protected:
    T* m_pPanel = nullptr;
};

class SceneObjEx : public ISceneObject {
public:
    // reload first drops the layout's cached tree, so the file is read
    // again. The handle and its panel are new; the caller owns the handle.
    static SceneObjEx* createObj(const char* layoutPath, const char* panelName, bool reload = false,
                                 bool persistent = false, bool ordered = true);
    ~SceneObjEx() override;

    // Nothing once the panel was hidden.
    void ShowUi(int kind) override;
    void HideUi(int kind, bool keepTop) override;
    bool ShouldBePersistent() override { return m_bPersistent; }
    void distributeForceUpdate() override;
    // The panel's name; "" once the panel is forgotten.
    const char* getName() override;
    // Null after the hide.
    BasePanelEx* getPanelObj() { return m_pPanel; }

private:
    SceneObjEx(BasePanelEx* panel, bool persistent) : m_pPanel(panel), m_bPersistent(persistent) {}

    BasePanelEx* m_pPanel = nullptr;
    bool m_bPersistent = false;
};
