// Seam: closing every panel that is not persistent (CloseAllPanels), which
// the data model's OpenFirst does before the login screen opens again. The
// default logs; the panel framework installs the real one at start-up.
//
// Ownership: SetPanelCloser does not take the implementation; it must
// outlive its installation. Main thread only.
#pragma once

class PanelCloser {
public:
    virtual ~PanelCloser() = default;
    virtual void closeAllPanels();
};

// The closer in use; never null.
PanelCloser* GetPanelCloser();
// Installs a closer (not owned); null restores the logging default.
void SetPanelCloser(PanelCloser* closer);
