/*
 * Keeps the installed panel implementation in a seam slot and gives a default implementation whose
 * show and hide calls only log the request and whose refreshes do nothing.
 */
#include "goldmine/GoldMinePanels.h"

#include <string>

#include "core/services/SeamSlot.h"

GoldMinePanels* GetGoldMinePanels() { return seamSlot<GoldMinePanels>().get(); }

void SetGoldMinePanels(GoldMinePanels* panels) { seamSlot<GoldMinePanels>().set(panels); }

// Each log line names the action with its animation kind, and showInside's with its page too, so a
// run without panels still records what the controller asked for.
void GoldMinePanels::showOverview(int kind) { LogSeamStandIn("gold-mine panels", "show overview " + std::to_string(kind)); }
void GoldMinePanels::hideOverview(int kind) { LogSeamStandIn("gold-mine panels", "hide overview " + std::to_string(kind)); }
void GoldMinePanels::hideHelp(int kind) { LogSeamStandIn("gold-mine panels", "hide help " + std::to_string(kind)); }
void GoldMinePanels::showInside(int kind, int page) {
    LogSeamStandIn("gold-mine panels", "show page " + std::to_string(page) + " kind " + std::to_string(kind));
}
void GoldMinePanels::hideInside(int kind) { LogSeamStandIn("gold-mine panels", "hide pages " + std::to_string(kind)); }
void GoldMinePanels::refreshOverview() {}
void GoldMinePanels::refreshInside(int) {}
