// The client program: the application object, the resource root and the
// desktop controller's loop.
#include <cstdlib>
#include <string>

#include "AppController.h"
#include "CCFileUtils.h"
#include "CCLog.h"
#include "LuaCocos2d.h"
#include "app/AppDelegate.h"
#include "app/ClientServices.h"
#include "panels/CUIManager.h"

USING_NS_CC;

namespace {

// The shared application registers itself when constructed.
AppDelegate s_application;

// CLIENT_RESOURCE_ROOT, when set, wins over the folder the build named.
void setResourceRoot() {
    const char* env = std::getenv("CLIENT_RESOURCE_ROOT");
    std::string root = env && *env ? env : CLIENT_RESOURCE_DIR;
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(root);
    CCLog("resources: %s", CCFileUtils::sharedFileUtils()->getDefaultResourceRootPath().c_str());
}

// Frames are counted for the panel on top (CLIENT_FRAME_STATS=1).
std::string topPanelName() {
    CUIManager* manager = CUIManager::existingInstance();
    std::string name;
    if (manager) manager->getOrder()->getTopMost(name);
    return name.empty() ? "no panel" : name;
}

}  // namespace

int main(int argc, char** argv) {
    setResourceRoot();
    // The binding surface's row of the service table: the start-up installs
    // it before anything creates the script engine, whose state registers
    // the surface as it is made.
    ClientServices::setScriptBindings(&InstallScriptBindings, &UninstallScriptBindings);
    AppController controller;
    controller.setLifeCycleHook(&AppDelegate::onLifeCycleEvent);
    controller.setScreenNamer(topPanelName);
    return controller.main(argc, argv);
}
