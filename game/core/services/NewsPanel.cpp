/*
 * Keeps the news-panel hider in its seam slot; the base HideNewsPanel only logs that it was asked.
 */
#include "core/services/NewsPanel.h"

#include "core/services/SeamSlot.h"

void NewsPanel::HideNewsPanel() { LogSeamStandIn("news panel", "hide the news panel"); }

NewsPanel* GetNewsPanel() { return seamSlot<NewsPanel>().get(); }

void SetNewsPanel(NewsPanel* panel) { seamSlot<NewsPanel>().set(panel); }
