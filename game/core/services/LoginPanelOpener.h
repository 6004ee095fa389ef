// Seam: the login screen and the account-name panel (CLoginMgr), which the
// data model's OpenLogin and OpenFirst show. The default logs; the login
// services install the real one at start-up.
//
// Ownership: SetLoginPanelOpener does not take the implementation; it must
// outlive its installation. Main thread only.
#pragma once

class LoginPanelOpener {
public:
    virtual ~LoginPanelOpener() = default;
    virtual void showLoginPanel(bool autoConnect);
    virtual void showInputNamePanel();
};

// The opener in use; never null.
LoginPanelOpener* GetLoginPanelOpener();
// Installs an opener (not owned); null restores the logging default.
void SetLoginPanelOpener(LoginPanelOpener* opener);
