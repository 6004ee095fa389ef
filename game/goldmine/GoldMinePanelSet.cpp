/*
 * Implements the controller's panel interface over three SceneObject handles held by one
 * process-wide instance. Shows and hides go straight to the handles, and each refresh reaches its
 * panel only while its handle holds one.
 */
#include "goldmine/GoldMinePanelSet.h"

#include "panels/CUIManager.h"

GoldMinePanelSet* GoldMinePanelSet::GetInst() {
    // Kept for the process: its handles must not outlive the panel manager
    // in the exit-time destruction order.
    static GoldMinePanelSet* set = new GoldMinePanelSet();
    return set;
}

void GoldMinePanelSet::showOverview(int kind) { m_overview.ShowUi(kind); }

void GoldMinePanelSet::hideOverview(int kind) { m_overview.HideUi(kind, false); }

void GoldMinePanelSet::hideHelp(int kind) { m_help.HideUi(kind, false); }

void GoldMinePanelSet::showInside(int kind, int page) {
    m_inside.ShowUi(kind);
    // The panel exists only after ShowUi, so the scroll to the page comes second; a handle that
    // yields no panel skips it.
    if (GoldMasterBackground* panel = m_inside.getPanel()) panel->scrollToPage(page);
}

void GoldMinePanelSet::hideInside(int kind) { m_inside.HideUi(kind, false); }

void GoldMinePanelSet::refreshOverview() {
    if (GoldMineViewPanel* panel = m_overview.getPanel()) panel->UpdateStatus();
}

void GoldMinePanelSet::refreshInside(int page) {
    if (GoldMasterBackground* panel = m_inside.getPanel()) panel->updateFieldStatus(page);
}

void GoldMinePanelSet::closeAll() {
    // kPanelAnimNone closes each panel without animation, the inside-mine panel first and the
    // overview last.
    m_inside.HideUi(kPanelAnimNone, false);
    m_help.HideUi(kPanelAnimNone, false);
    m_overview.HideUi(kPanelAnimNone, false);
}
