#pragma once
// What the data model calls of areas built above it (the updater, the
// channel account bridge, the login screens, the panel framework and the
// main city), behind one narrow interface so the data model builds and is
// tested without them.
//
// The default implementation logs each call and does nothing else: those
// areas do not exist yet. Each one replaces its entries by installing an
// implementation with SetDataServices; tests install a recording one.
// Main thread only.
#include "CCGeometry.h"
#include "ccTypes.h"

#include <string>

class IBasePanel;

class DataServices {
public:
    virtual ~DataServices() = default;

    // --- resource updater: SetVersionData(text) ---
    virtual void setVersionData(const std::string& versionJson);

    // --- channel account bridge: SdkApi::sendUserDataToSdkServer(event) ---
    virtual void sendUserDataToSdkServer(const char* event);

    // --- main city: CMainSceneMgr ---
    // LoadScene(): shows the city panel.
    virtual void loadMainScene();
    // UpDateStatus(a, b, c, d).
    virtual void updateMainCityStatus(bool a, bool b, bool c, bool d);
    // UpdatePlayerInfo().
    virtual void updateMainCityPlayerInfo();
    // updateFunctionsOpened().
    virtual void updateMainCityFunctionsOpened();

    // --- login screens: CLoginMgr ---
    virtual void showLoginPanel(bool autoConnect);
    virtual void showInputNamePanel();

    // --- panel framework ---
    // CloseAllPanels().
    virtual void closeAllPanels();
    // CPrompt::AddPromt(text) (null taken as empty).
    virtual void addPrompt(const char* text);
    // CPrompt::ShowPanel(colour).
    virtual void showPrompt(const cocos2d::ccColor3B& colour);
    // The panel's descendant image view of that name (GetChilderByName):
    // placed at the window centre, widget z-order 0, nine-patch mode with
    // the window size. False when the panel has no such widget.
    virtual bool fitFullScreenBackground(IBasePanel* panel, const char* name, const cocos2d::CCSize& window);
    // The panel's descendant widget of that name gets the widget z-order.
    // False when the panel has no such widget.
    virtual bool setPanelWidgetZOrder(IBasePanel* panel, const char* name, int zOrder);
};

// The services in use; never null.
DataServices* GetDataServices();
// Installs services (not owned); null restores the default.
void SetDataServices(DataServices* services);
