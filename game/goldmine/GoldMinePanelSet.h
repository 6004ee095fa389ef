#pragma once
// The gold-mine panels as the controller reaches them (GoldMinePanels.h):
// the handles of the overview, the help and the inside-mine panel, each
// panel made on its show and released on its hide, and the refresh of
// those that exist after a reply.
//
// Ownership: one process-wide set (GetInst), installed for the controller
// by the gold mine's start-up (SetGoldMinePanels). A shown panel's widget
// tree belongs to the panel manager: whatever ends the manager (tests)
// closes the set's panels first (closeAll; UninstallGoldMine does).
// Main thread only.

#include "goldmine/GoldMasterBackground.h"
#include "goldmine/GoldMinePanels.h"
#include "goldmine/GoldMineViewPanel.h"
#include "goldmine/GoldmineHelperPanel.h"
#include "panels/SceneObject.h"

class GoldMinePanelSet : public GoldMinePanels {
public:
    static GoldMinePanelSet* GetInst();

    void showOverview(int kind) override;
    void hideOverview(int kind) override;
    void hideHelp(int kind) override;
    void showInside(int kind, int page) override;
    void hideInside(int kind) override;
    void refreshOverview() override;
    void refreshInside(int page) override;
    // Hides the three panels at once (kind 0).
    void closeAll();

    // The panels while they exist, else null.
    GoldMineViewPanel* overview() { return m_overview.getPanel(); }
    CGoldmineHelperPanel* help() { return m_help.getPanel(); }
    GoldMasterBackground* inside() { return m_inside.getPanel(); }
    // Handles in the controller's order: overview, help, inside.
    SceneObject<GoldMineViewPanel>& overviewHandle() { return m_overview; }
    SceneObject<CGoldmineHelperPanel>& helpHandle() { return m_help; }
    SceneObject<GoldMasterBackground>& insideHandle() { return m_inside; }

private:
    SceneObject<GoldMineViewPanel> m_overview;
    SceneObject<CGoldmineHelperPanel> m_help;
    SceneObject<GoldMasterBackground> m_inside;
};
