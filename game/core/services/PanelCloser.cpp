/*
 * Keeps the panel closer in its seam slot; the base closeAllPanels only logs the request.
 */
#include "core/services/PanelCloser.h"

#include "core/services/SeamSlot.h"

PanelCloser* GetPanelCloser() { return seamSlot<PanelCloser>().get(); }

void SetPanelCloser(PanelCloser* closer) { seamSlot<PanelCloser>().set(closer); }

void PanelCloser::closeAllPanels() { LogSeamStandIn("panels", "close all panels"); }
