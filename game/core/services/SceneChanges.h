// Seam: changes of scene and of the panels on it: the main city
// (CMainSceneMgr::LoadScene), the login and account-name panels
// (CLoginMgr), closing every panel, and the full-screen fit of a panel's
// background and foreground widgets. The default logs and answers false;
// the login road installs the real one at start-up.
//
// Ownership: SetSceneChanges does not take the implementation; it must
// outlive its installation. Panels are borrowed for the call. Main thread
// only.
#pragma once

#include "CCGeometry.h"

class IBasePanel;

class SceneChanges {
public:
    virtual ~SceneChanges() = default;
    // Shows the city panel.
    virtual void loadMainScene();
    virtual void showLoginPanel(bool autoConnect);
    virtual void showInputNamePanel();
    // CloseAllPanels().
    virtual void closeAllPanels();
    // The panel's descendant image view of that name (GetChilderByName):
    // placed at the window centre, widget z-order 0, nine-patch mode with
    // the window size. False when the panel has no such widget.
    virtual bool fitFullScreenBackground(IBasePanel* panel, const char* name, const cocos2d::CCSize& window);
    // The panel's descendant widget of that name gets the widget z-order.
    // False when the panel has no such widget.
    virtual bool setPanelWidgetZOrder(IBasePanel* panel, const char* name, int zOrder);
};

// The scene changes in use; never null.
SceneChanges* GetSceneChanges();
// Installs scene changes (not owned); null restores the logging default.
void SetSceneChanges(SceneChanges* scenes);
