/*
 * Adapts the panel manager's free functions and the prompt, message box and sound singletons to
 * the seam interfaces of the lower layers. Install hands each of the six setters its object and
 * uninstall hands each of them null, in the same order.
 */
#include "panels/PanelServices.h"

#include "core/services/MessageBox.h"
#include "core/services/PanelCloser.h"
#include "core/services/PanelFitting.h"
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

class ManagerCloser : public PanelCloser {
public:
    void closeAllPanels() override { CloseAllPanels(); }
};

class PanelWidgetFitting : public PanelFitting {
public:
    // Fits the named image view over the whole window: centred (a 960x640 window puts it at 480,
    // 320), drawn first among its siblings through z order 0, and stretched as nine slices to the
    // window's size. It returns false, changing nothing, when there is no panel or the named child
    // is missing or is not an image view.
    bool fitFullScreenBackground(IBasePanel* panel, const char* name, const CCSize& window) override {
        UIImageView* background = panel ? dynamic_cast<UIImageView*>(panel->GetChilderByName(name)) : nullptr;
        if (!background) return false;
        background->setPosition(CCPoint(window.width / 2, window.height / 2));
        background->setWidgetZOrder(0);
        background->setScale9Enable(true);
        background->setScale9Size(window);
        return true;
    }
    // The same lookup as above, but any widget kind will do. It returns false, leaving the tree
    // untouched, when the panel or the widget is missing.
    bool setPanelWidgetZOrder(IBasePanel* panel, const char* name, int zOrder) override {
        UIWidget* widget = panel ? panel->GetChilderByName(name) : nullptr;
        if (!widget) return false;
        widget->setWidgetZOrder(zOrder);
        return true;
    }
};

// The adapters are file statics, so the addresses given to the setters at install stay valid for
// the rest of the process.
ManagerTopView s_topView;
ManagerCloser s_closer;
PanelWidgetFitting s_fitting;

}  // namespace

void InstallPanelServices() {
    SetToast(CPrompt::GetInst());
    SetMessageBox(CMessageBox::GetInst());
    SetButtonSoundPlayer(CSoundMgr::GetInst());
    uiSetTopViewHost(&s_topView);
    SetPanelCloser(&s_closer);
    SetPanelFitting(&s_fitting);
}

void UninstallPanelServices() {
    SetToast(nullptr);
    SetMessageBox(nullptr);
    SetButtonSoundPlayer(nullptr);
    uiSetTopViewHost(nullptr);
    SetPanelCloser(nullptr);
    SetPanelFitting(nullptr);
}
