// The ways features and scripts reach the panel manager (CUIManager.h):
// free functions and the UiMgr facade, all on the manager's singleton.
// Main thread only.
#pragma once

#include "widgets/UIWidget.h"

class IBasePanel;
class ISceneObject;

// ShowPanelUi(panel, kind).
void OpenPanel(IBasePanel* panel, int kind);
// HidePanelUi(panel, true, kind, keepTop): the manager takes the caller's
// reference and releases it when the hide ends.
void ClosePanel(IBasePanel* panel, int kind, bool keepTop = false);
// ShowObject / HideObject.
void ShowUiObject(ISceneObject* object, int kind);
void HideUiObject(ISceneObject* object, int kind);
// Hides every shown handle that is not persistent, then finishes the panel
// left on top.
void CloseAllPanels();
// Adds the widget above every panel (the manager's top view).
void AddToTopView(cocos2d::extension::UIWidget* widget);

class UiMgr {
public:
    static void ScaleFocusToMinimum();
    static void MoveToTargetBy(float x, float y, float scale, float duration, int mode);
    // The force-update handler of every shown script panel.
    static void updateDistributes();
    // 1.0 before the UI layer exists.
    static float GetCurrentMinScale();
    // The touch dispatcher's plain switch (never the counted lock): one call
    // of either undoes any number of the other.
    static void DisableTouch();
    static void EnableTouch();
    static void ShakeScreen(float duration, float scale, int strength);
};
