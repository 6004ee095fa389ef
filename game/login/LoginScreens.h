// The three login panels as the login manager shows and hides them: the
// login screen, the server selection and the account-name panel. Each is
// made on its first show and released on hide; only the login screen is
// asked for while shown (its decisions, LoginPanelLogic).
//
// The default shows nothing and logs each call; the start-up installs the
// panels (LoginPanels.h) with CLoginMgr::installScreens.
//
// Ownership: not owned by the manager; must outlive its installation.
// Main thread only.
#pragma once

class LoginPanelLogic;

class LoginScreens {
public:
    enum Panel { kLoginPanel, kSelectServerPanel, kInputNamePanel };

    virtual ~LoginScreens() = default;
    virtual void show(Panel panel);
    virtual void hide(Panel panel);
    // The login screen while it is shown, else null.
    virtual LoginPanelLogic* loginPanel() { return nullptr; }
};

const char* loginPanelName(LoginScreens::Panel panel);
