/*
 * Builds the box's widgets, keeps its text, mode and a single callback, places the buttons for the
 * mode and answers clicks. CMessageBox::Open and Open2 check the mode and text, get a panel from
 * preparePanel, load it with SetupWith or SetupWithHandler, lay it out with UpdateWithInputs and
 * show the handle, always in that order. A click moves the callback into locals, clears the
 * fields, hides the box and only then calls, so the panel's destruction during the hide cannot
 * touch what is still to run.
 */
#include "panels/CMessageBox.h"

#include "data/GKTools.h"
#include "data/cfg/SoundIds.h"
#include "panels/CUIManager.h"
#include "panels/Snd.h"
#include "widgets/UIButton.h"
#include "widgets/UITextArea.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

// Set on the root in Init so the box draws above sibling widgets with a lower z order.
const int kBoxZOrder = 99999;
// Both buttons share this height; only their x changes with the mode.
const float kButtonY = -107.f;

// A button Init did not find is null and is skipped; a hidden button keeps its last position.
void place(UIWidget* button, bool visible, float x) {
    if (!button) return;
    button->setVisible(visible);
    if (visible) button->setPosition(CCPoint(x, kButtonY));
}

}  // namespace

const char* const CMsgBox::kPanelName = "CMsgBox";
const char* const CMsgBox::kLayoutPath = "panel/messagebox_panel.json";

// --- the panel ------------------------------------------------------------------------------------

CMsgBox::~CMsgBox() {
    CC_SAFE_RELEASE(m_pTarget);
    // A box closed by Hide still holds its script handler.
    UIWidget::releaseScriptHandler(m_nScriptHandler);
}

// Each lookup may fail. A missing backing or box ends Init early with the buttons and text still
// null, which place and UpdateWithInputs accept, and leaves the root's visibility and z order
// untouched.
void CMsgBox::Init() {
    UIWidget* backing = GetChilderByName("Panel");
    if (!backing) return;
    // The full-screen backing takes the touches.
    backing->setTouchEnable(true, false);
    UIWidget* background = GetChilderByName("messagebox_bg_img");
    UIWidget* box = background ? background->getChildByName("messagebox_img") : nullptr;
    if (!box) return;
    // The cast is null for a child that is not a button, and then no click is bound.
    m_pOkButton = dynamic_cast<UIButton*>(box->getChildByName("ok_btn"));
    if (m_pOkButton) {
        Snd::addSoundIdToButton(m_pOkButton, E_CHICK_EFFECT);
        m_pOkButton->addReleaseEvent(this, coco_releaseselector(CMsgBox::_OnClickOK));
    }
    m_pCancelButton = dynamic_cast<UIButton*>(box->getChildByName("cancel_btn"));
    if (m_pCancelButton) {
        Snd::addSoundIdToButton(m_pCancelButton, E_CLOSE_PANEL_EFFECT);
        m_pCancelButton->addReleaseEvent(this, coco_releaseselector(CMsgBox::_OnClickCancel));
    }
    m_pTextArea = dynamic_cast<UITextArea*>(box->getChildByName("text_1_tx"));
    m_pSecondText = box->getChildByName("text_2_tx");
    if (m_pSecondText) m_pSecondText->setVisible(false);
    GK_TOOLS::AdaptWindowForFullScreen(this, "messagebox_bg_img", "messagebox_img");
    m_pRoot->setVisible(true);
    m_pRoot->setWidgetZOrder(kBoxZOrder);
}

void CMsgBox::setCallback(CCObject* target, MessageBox::SEL_MessageBoxOk function, void* argument) {
    // A callback given only in part is dropped whole, so OK never calls through a null target or
    // function.
    if (!target || !function) {
        target = nullptr;
        function = nullptr;
        argument = nullptr;
    }
    // Retain comes before release: storing the target already held, at count 1 for example, goes
    // to 2 and back to 1 instead of dropping to 0 and freeing it.
    CC_SAFE_RETAIN(target);
    CC_SAFE_RELEASE(m_pTarget);
    m_pTarget = target;
    m_pFunction = function;
    m_pArgument = argument;
}

void CMsgBox::SetupWith(const char* text, int mode, CCObject* target, MessageBox::SEL_MessageBoxOk function,
                        void* argument) {
    m_strText = text ? text : "";
    m_nMode = mode;
    setCallback(target, function, argument);
    // A native callback replaces any script handler left from an earlier Open2, so only one of
    // them is set.
    UIWidget::releaseScriptHandler(m_nScriptHandler);
}

void CMsgBox::SetupWithHandler(const char* text, int mode, int handler, const std::string& extra1,
                               const std::string& extra2) {
    m_strText = text ? text : "";
    m_nMode = mode;
    m_strExtra1 = extra1;
    m_strExtra2 = extra2;
    // The reverse case: a script handler clears the native callback and releases the target it
    // held.
    setCallback(nullptr, nullptr, nullptr);
    UIWidget::replaceScriptHandler(m_nScriptHandler, handler);
}

void CMsgBox::UpdateWithInputs() {
    // OkCancel puts OK at x 129 and Cancel at x -127, the single-button modes centre their button
    // at x 0, and kModeNone leaves the buttons as they are. The text is written in every mode.
    switch (m_nMode) {
        case kModeOkCancel:
            place(m_pOkButton, true, 129.f);
            place(m_pCancelButton, true, -127.f);
            break;
        case kModeCancel:
            place(m_pOkButton, false, 0.f);
            place(m_pCancelButton, true, 0.f);
            break;
        case kModeOk:
            place(m_pOkButton, true, 0.f);
            place(m_pCancelButton, false, 0.f);
            break;
        default:
            break;
    }
    if (m_pTextArea) m_pTextArea->setText(m_strText.c_str());
}

// Everything needed is taken aside first: the hide deletes the panel.
void CMsgBox::_OnClickOK(CCObject*) {
    CCObject* target = m_pTarget;
    MessageBox::SEL_MessageBoxOk function = m_pFunction;
    void* argument = m_pArgument;
    int handler = m_nScriptHandler;
    // Cleared before the hide so the destructor it triggers finds no target to release and no
    // handler id, leaving both to the locals.
    m_nMode = kModeNone;
    m_pTarget = nullptr;
    m_pFunction = nullptr;
    m_pArgument = nullptr;
    m_nScriptHandler = 0;
    CMessageBox::GetInst()->Hide();
    // Runs after the hide, so a callback that opens another box gets a fresh panel that this click
    // does not close.
    if (target && function) (target->*function)(argument);
    // The reference taken by setCallback lasts through the call.
    CC_SAFE_RELEASE(target);
    // After any setup only one of the two callbacks is set, so at most one of them runs.
    UIWidget::executeScriptHandler(handler);
    UIWidget::releaseScriptHandler(handler);
}

void CMsgBox::_OnClickCancel(CCObject*) {
    // The fields are cleared as for OK, but the callback is dropped: the target is released and
    // the handler released without running.
    CCObject* target = m_pTarget;
    int handler = m_nScriptHandler;
    m_nMode = kModeNone;
    m_pTarget = nullptr;
    m_pFunction = nullptr;
    m_pArgument = nullptr;
    m_nScriptHandler = 0;
    CMessageBox::GetInst()->Hide();
    CC_SAFE_RELEASE(target);
    UIWidget::releaseScriptHandler(handler);
}

// --- the facade ------------------------------------------------------------------------------------

CMessageBox* CMessageBox::GetInst() {
    static CMessageBox box;
    return &box;
}

CMsgBox* CMessageBox::preparePanel() {
    CMsgBox* box = m_handle.GetOrCreatePanel();
    // A null GetSelf means the layout could not be built; the hide with true removes the box
    // object, so the next Open starts anew.
    if (box->GetSelf()) return box;
    // Nothing to show: the box object goes (GetSelf logged why).
    m_handle.HideUi(kPanelAnimNone, true);
    return nullptr;
}

void CMessageBox::Open(int mode, const char* text, CCObject* target, SEL_MessageBoxOk function, void* argument) {
    // Rejects kModeNone (-1) and anything above 2; a rejected call retains nothing.
    if (mode < CMsgBox::kModeOk || mode > CMsgBox::kModeOkCancel || !text) return;
    CMsgBox* box = preparePanel();
    if (!box) return;
    box->SetupWith(text, mode, target, function, argument);
    box->UpdateWithInputs();
    ShowUiObject(&m_handle, kPanelAnimNone);
}

void CMessageBox::Open2(int mode, const char* text, int handler, std::string extra1, std::string extra2) {
    // The box owns the handler from this call on, so a rejected call still releases it.
    CMsgBox* box = mode >= CMsgBox::kModeOk && mode <= CMsgBox::kModeOkCancel && text ? preparePanel() : nullptr;
    if (!box) {
        UIWidget::releaseScriptHandler(handler);
        return;
    }
    box->SetupWithHandler(text, mode, handler, extra1, extra2);
    box->UpdateWithInputs();
    ShowUiObject(&m_handle, kPanelAnimNone);
}

void CMessageBox::Hide() { HideUiObject(&m_handle, kPanelAnimNone); }

// The request layer's entry point, held to the same checks as Open.
void CMessageBox::open(int mode, const char* text, CCObject* target, SEL_MessageBoxOk onOk, void* arg) {
    Open(mode, text, target, onOk, arg);
}
