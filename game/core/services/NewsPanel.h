// Seam: the native news panel as others need it. A replay started from the
// news closes the news panel before the battle opens (CCopySceneMgr). The
// default logs; the news manager installs the real one at start-up
// (CNewsMgr::HideNewsPanel: the automatic hide kind 4).
//
// Ownership: SetNewsPanel does not take the implementation; it must
// outlive its installation. Main thread only.
#pragma once

class NewsPanel {
public:
    virtual ~NewsPanel() = default;
    // Hides the news panel when it is shown; nothing otherwise.
    virtual void HideNewsPanel();
};

// The news panel seam in use; never null.
NewsPanel* GetNewsPanel();
// Installs an implementation (not owned); null restores the logging default.
void SetNewsPanel(NewsPanel* panel);
