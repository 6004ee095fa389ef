/*
 * Each function passes its arguments unchanged to the panel manager's singleton. The exceptions
 * are ClosePanel, which adds a fixed true as HidePanelUi's second argument, and the two touch
 * methods, which switch the director's touch dispatcher instead.
 */
#include "panels/UiMgr.h"

#include "CCDirector.h"
#include "CCTouchDispatcher.h"
#include "panels/CUIManager.h"

USING_NS_CC;
using cocos2d::extension::UIWidget;

void OpenPanel(IBasePanel* panel, int kind) { CUIManager::GetInstance()->ShowPanelUi(panel, kind); }

void ClosePanel(IBasePanel* panel, int kind, bool keepTop) {
    // The second argument is always true here; callers choose only kind and keepTop.
    CUIManager::GetInstance()->HidePanelUi(panel, true, kind, keepTop);
}

void ShowUiObject(ISceneObject* object, int kind) { CUIManager::GetInstance()->ShowObject(object, kind); }

void HideUiObject(ISceneObject* object, int kind) { CUIManager::GetInstance()->HideObject(object, kind); }

void CloseAllPanels() { CUIManager::GetInstance()->HideAllObjects(); }

void AddToTopView(UIWidget* widget) { CUIManager::GetInstance()->AddToTopView(widget); }

void UiMgr::ScaleFocusToMinimum() { CUIManager::GetInstance()->scaleFocusToMinimum(); }

void UiMgr::MoveToTargetBy(float x, float y, float scale, float duration, int mode) {
    CUIManager::GetInstance()->moveToTargetBy(x, y, scale, duration, mode);
}

void UiMgr::updateDistributes() { CUIManager::GetInstance()->distributeViewUpdate(); }

float UiMgr::GetCurrentMinScale() { return CUIManager::GetInstance()->focusScaleMin(); }

// Both touch methods pass false as the second argument; only the first argument differs between
// disabling and enabling.
void UiMgr::DisableTouch() { CCDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(false, false); }

void UiMgr::EnableTouch() { CCDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(true, false); }

void UiMgr::ShakeScreen(float duration, float scale, int strength) {
    CUIManager::GetInstance()->shakeScreen(duration, scale, strength);
}
