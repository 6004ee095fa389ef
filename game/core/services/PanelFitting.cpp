/*
 * Keeps the panel fitting in its seam slot; both base methods log the widget name and touch no
 * panel.
 */
#include "core/services/PanelFitting.h"

#include "core/services/SeamSlot.h"

namespace {

void standIn(const std::string& what) { LogSeamStandIn("panel fitting", what); }

}  // namespace

PanelFitting* GetPanelFitting() { return seamSlot<PanelFitting>().get(); }

void SetPanelFitting(PanelFitting* fitting) { seamSlot<PanelFitting>().set(fitting); }

bool PanelFitting::fitFullScreenBackground(IBasePanel*, const char* name, const cocos2d::CCSize&) {
    standIn(std::string("full-screen background ") + (name ? name : ""));
    // False reads as a missing widget, so callers take the same path as when the panel lacks it.
    return false;
}

bool PanelFitting::setPanelWidgetZOrder(IBasePanel*, const char* name, int) {
    standIn(std::string("widget z-order ") + (name ? name : ""));
    return false;
}
