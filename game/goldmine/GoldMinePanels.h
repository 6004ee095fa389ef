#pragma once
// What the gold-mine controller asks of the gold-mine panels: showing and
// hiding the overview (GoldMineViewPanel), the help panel
// (CGoldmineHelperPanel) and the inside-mine panel (GoldMasterBackground),
// and refreshing those that exist after every reply.
//
// The panels implement this interface around their three SceneObject<T>
// handles and install it with SetGoldMinePanels (InstallGoldMine does, see
// GoldMineServices.h). Each refresh does nothing when its panel does not
// exist. The default only logs, so the controller works (and is tested)
// without any panel.
//
// Ownership: SetGoldMinePanels does not take the implementation; it must
// outlive its installation. Main thread only.

class GoldMinePanels {
public:
    virtual ~GoldMinePanels() = default;

    // kind: a panel animation kind (CUIManager.h).
    virtual void showOverview(int kind);
    virtual void hideOverview(int kind);
    virtual void hideHelp(int kind);
    // Shows the inside-mine panel, then scrolls it to the page
    // (GoldMasterBackground::scrollToPage).
    virtual void showInside(int kind, int page);
    virtual void hideInside(int kind);

    // GoldMineViewPanel::UpdateStatus when the overview exists.
    virtual void refreshOverview();
    // GoldMasterBackground::updateFieldStatus(page) when the inside-mine
    // panel exists.
    virtual void refreshInside(int page);
};

// The panels in use; never null.
GoldMinePanels* GetGoldMinePanels();
// Installs the panels (not owned); null restores the logging default.
void SetGoldMinePanels(GoldMinePanels* panels);
