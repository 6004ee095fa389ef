// The multi-touch switch of the window, set for the panel on top: the panel
// manager calls setMultipleTouch with the panel's isMultipleTouchEnabled()
// each time a panel finishes appearing or becomes top-most. Stateless.
// Main thread only.
#pragma once

class UiControllerMgr {
public:
    static UiControllerMgr* sharedController();
    // The GL view's multiple-touch switch (nothing without a view).
    void setMultipleTouch(bool enabled);
};
