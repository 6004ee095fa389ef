/*
 * Default data services. s_current points at a file-scope default instance until SetDataServices
 * installs another. Each default method only logs that its area is not connected, and the two bool
 * methods answer false, so callers see the widget as missing.
 */
#include "data/DataServices.h"

#include "CCLog.h"

USING_NS_CC;

namespace {

// The default lives for the whole process, so the fallback pointer never dangles; installed
// services are not owned and must outlive their installation.
DataServices s_default;
DataServices* s_current = &s_default;

void standIn(const char* what) { CCLog("data services: %s (not connected yet)", what); }

}  // namespace

DataServices* GetDataServices() { return s_current; }

void SetDataServices(DataServices* services) { s_current = services ? services : &s_default; }

void DataServices::setVersionData(const std::string&) { standIn("updater version data"); }

// Logs the event text itself rather than a fixed label; null is logged as empty.
void DataServices::sendUserDataToSdkServer(const char* event) {
    CCLog("data services: role data report \"%s\" (not connected yet)", event ? event : "");
}

void DataServices::loadMainScene() { standIn("open main city"); }

void DataServices::updateMainCityStatus(bool, bool, bool, bool) { standIn("main city status"); }

void DataServices::updateMainCityPlayerInfo() { standIn("main city player info"); }

void DataServices::updateMainCityFunctionsOpened() { standIn("main city functions opened"); }

void DataServices::showLoginPanel(bool) { standIn("login panel"); }

void DataServices::showInputNamePanel() { standIn("account-name panel"); }

void DataServices::closeAllPanels() { standIn("close all panels"); }

void DataServices::addPrompt(const char* text) {
    CCLog("data services: prompt \"%s\" (not connected yet)", text ? text : "");
}

void DataServices::showPrompt(const ccColor3B&) { standIn("show prompts"); }

bool DataServices::fitFullScreenBackground(IBasePanel*, const char*, const CCSize&) {
    standIn("full-screen background");
    return false;
}

bool DataServices::setPanelWidgetZOrder(IBasePanel*, const char*, int) {
    standIn("widget z-order");
    return false;
}
