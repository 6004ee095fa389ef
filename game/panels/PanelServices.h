// The start-up's wiring of the panel framework into the seams that reach
// it from below: toasts (CPrompt), the message box (CMessageBox, whose OK
// runs the request layer's exit paths), the buttons' sound (CSoundMgr), the
// widget library's top view (the panel manager's), and the panel side of
// the scene changes: closing all panels and fitting a panel's background to
// the screen. Installed once, for the process. Main thread only.
#pragma once

#include "core/services/SceneChanges.h"

// The panel operations of the scene seam; the city and login screens are
// left to the logging default (a feature that installs them derives from
// this class).
class PanelSceneChanges : public SceneChanges {
public:
    void closeAllPanels() override;
    bool fitFullScreenBackground(IBasePanel* panel, const char* name, const cocos2d::CCSize& window) override;
    bool setPanelWidgetZOrder(IBasePanel* panel, const char* name, int zOrder) override;
};

void InstallPanelServices();
// Puts the logging defaults back (tests).
void UninstallPanelServices();
