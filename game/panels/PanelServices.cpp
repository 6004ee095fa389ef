#include "panels/PanelServices.h"

#include "core/services/MessageBox.h"
#include "core/services/Toast.h"
#include "helpers/TopView.h"
#include "panels/CMessageBox.h"
#include "panels/CPrompt.h"
#include "panels/CSoundMgr.h"
#include "panels/IBasePanel.h"
#include "panels/UiMgr.h"
#include "widgets/UIImageView.h"
#include "widgets/UIButtonSound.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

class ManagerTopView : public UITopViewHost {
public:
    void addToTopView(UIWidget* widget) override { AddToTopView(widget); }
};

ManagerTopView s_topView;
PanelSceneChanges s_scenes;

}  // namespace

void PanelSceneChanges::closeAllPanels() { CloseAllPanels(); }

bool PanelSceneChanges::fitFullScreenBackground(IBasePanel* panel, const char* name, const CCSize& window) {
    UIImageView* background = panel ? dynamic_cast<UIImageView*>(panel->GetChilderByName(name)) : nullptr;
    if (!background) return false;
    background->setPosition(CCPoint(window.width / 2, window.height / 2));
    background->setWidgetZOrder(0);
    background->setScale9Enable(true);
    background->setScale9Size(window);
    return true;
}

bool PanelSceneChanges::setPanelWidgetZOrder(IBasePanel* panel, const char* name, int zOrder) {
    UIWidget* widget = panel ? panel->GetChilderByName(name) : nullptr;
    if (!widget) return false;
    widget->setWidgetZOrder(zOrder);
    return true;
}

void InstallPanelServices() {
    SetToast(CPrompt::GetInst());
    SetMessageBox(CMessageBox::GetInst());
    SetButtonSoundPlayer(CSoundMgr::GetInst());
    uiSetTopViewHost(&s_topView);
    SetSceneChanges(&s_scenes);
}

void UninstallPanelServices() {
    SetToast(nullptr);
    SetMessageBox(nullptr);
    SetButtonSoundPlayer(nullptr);
    uiSetTopViewHost(nullptr);
    SetSceneChanges(nullptr);
}
