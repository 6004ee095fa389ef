// Seam: fitting a panel's widgets to the window (GK_TOOLS::
// AdaptWindowForFullScreen): the full-screen background and the z-order of
// a named widget. The default logs and answers false; the panel framework
// installs the real one at start-up.
//
// Ownership: SetPanelFitting does not take the implementation; it must
// outlive its installation. Panels are borrowed for the call. Main thread
// only.
#pragma once

#include "CCGeometry.h"

class IBasePanel;

class PanelFitting {
public:
    virtual ~PanelFitting() = default;
    // The panel's descendant image view of that name (GetChilderByName):
    // placed at the window centre, widget z-order 0, nine-patch mode with
    // the window size. False when the panel has no such widget.
    virtual bool fitFullScreenBackground(IBasePanel* panel, const char* name, const cocos2d::CCSize& window);
    // The panel's descendant widget of that name gets the widget z-order.
    // False when the panel has no such widget.
    virtual bool setPanelWidgetZOrder(IBasePanel* panel, const char* name, int zOrder);
};

// The fitting in use; never null.
PanelFitting* GetPanelFitting();
// Installs a fitting (not owned); null restores the logging default.
void SetPanelFitting(PanelFitting* fitting);
