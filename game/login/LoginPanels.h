// The three login screens as panels of the panel manager: the login screen
// (logo, enter button, chosen server, resource version, the login bar with
// its tips, and the host of the update prompt and the forced-update
// notice), the server selection (every listed server and the last one
// entered) and the account-name panel (an edit box and a start button that
// fetches the server list for the typed name). LoginPanels shows and hides
// them for the login manager with the plain animation kind 0; the start-up
// installs it (InstallLoginServices).
//
// None of them holds game state: the chosen server is the local setting
// "serverID" and CGlobalData, the account name CLoginMgr and "userID", the
// server list CUserdata.
//
// Ownership: each panel is made by its handle on its first show and
// released at the end of every hide (SceneObject.h); widgets found in the
// tree are borrowed from it and forgotten when the tree is destroyed. The
// login screen owns its LoginPanelLogic from Init to its deletion. A button
// handler that hides its own panel touches nothing of it afterwards.
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "CCApplicationProtocol.h"
#include "CCEditBox.h"
#include "login/LoginPanelLogic.h"
#include "login/LoginScreens.h"
#include "panels/IBasePanel.h"
#include "panels/SceneObject.h"

namespace cocos2d {
namespace extension {
class UIButton;
class UILabel;
class UILoadingBar;
}  // namespace extension
}  // namespace cocos2d

class UpdateVersionUi;
class UpdateInformationUi;

class CLoginPanel : public IBasePanel, public cocos2d::AppChangeEventDelegate, public LoginPanelView {
public:
    static const char* const kPanelName;   // "create_role_panel_1"
    static const char* const kLayout;      // "panel/create_role_panel.json"
    static constexpr int kPromptZOrder = 1000001;
    static constexpr int kNoticeZOrder = 1000002;

    ~CLoginPanel() override;
    const char* GetPanelName() override { return kPanelName; }
    const char* GetPanelResPath() override { return kLayout; }
    void Init() override;
    void OnHide() override;
    void OnShow() override;
    void onPanelDestroyed(cocos2d::CCObject* sender) override;
    void onKeyboardWillHide() override;

    // The decisions of the screen; null before Init.
    LoginPanelLogic* logic() { return m_logic.get(); }

    // LoginPanelView.
    void setServerName(const std::string& name) override;
    void setTips(const std::string& text) override;
    void showLoginBar() override;
    void hideLoginBar() override;
    void setPercent(float p) override;
    float getPercent() override;
    void setEnterActive(bool active) override;
    void setEnterTouchable(bool touchable) override;
    void setVersionLabel(const std::string& version) override;
    bool showUpdatePrompt(const std::string& version, int bytes) override;
    void removeUpdatePrompt() override;
    void setPromptVersion(const std::string& version) override;
    void setPromptSize(int bytes) override;
    void setPromptProgress(int percent) override;
    void showForceUpdateNotice() override;

    void onClickOnEnterGameBtn(cocos2d::CCObject* sender);
    void onClickOnSelectServer(cocos2d::CCObject* sender);

    cocos2d::extension::UIButton* enterButton() { return m_pEnterBtn; }
    cocos2d::extension::UIWidget* serverButton() { return m_pServerBtn; }
    cocos2d::extension::UILabel* serverLabel() { return m_pServerName; }
    cocos2d::extension::UILabel* versionLabel() { return m_pVersion; }
    cocos2d::extension::UIWidget* loginBar() { return m_pBarGroup; }
    UpdateVersionUi* updatePrompt() { return m_pUpdateUi; }
    UpdateInformationUi* forceUpdateNotice() { return m_pForceUi; }

private:
    void adaptWindow();
    void forgetWidgets();

    cocos2d::extension::UIWidget* m_pLogo = nullptr;
    cocos2d::extension::UIButton* m_pEnterBtn = nullptr;
    cocos2d::extension::UIWidget* m_pServerBtn = nullptr;
    cocos2d::extension::UILabel* m_pServerName = nullptr;
    cocos2d::extension::UILabel* m_pVersion = nullptr;
    cocos2d::extension::UIWidget* m_pBarGroup = nullptr;
    cocos2d::extension::UILoadingBar* m_pBar = nullptr;
    cocos2d::extension::UILabel* m_pPercentTx = nullptr;
    cocos2d::extension::UILabel* m_pTipsTx = nullptr;
    UpdateVersionUi* m_pUpdateUi = nullptr;
    UpdateInformationUi* m_pForceUi = nullptr;
    std::unique_ptr<LoginPanelLogic> m_logic;
    bool m_appListener = false;
};

class CSelectServerPanel : public IBasePanel {
public:
    static const char* const kPanelName;   // "select_qu_panel_1"
    static const char* const kLayout;      // "panel/select_qu_panel_1.json"
    static const char* const kCellLayout;  // "panel/qu_panel_1.json"
    static const char* const kNewMark;     // the mark of a new server

    const char* GetPanelName() override { return kPanelName; }
    const char* GetPanelResPath() override { return kLayout; }
    void Init() override;
    void onPanelDestroyed(cocos2d::CCObject* sender) override;

    // The surround: closes the panel.
    void _ChickOnCloseBtn(cocos2d::CCObject* sender);
    // A server's button: its widget tag is the server's index in
    // descending id order; the panel closes in every case.
    void _ChickSelectServerBtn(cocos2d::CCObject* sender);
    // The cell of a down server: a toast says the server is down.
    void onClickDownServer(cocos2d::CCObject* sender);

    // The last-server cell's name label; null when the cell is not shown.
    cocos2d::extension::UILabel* lastServerLabel() { return m_pLastName; }

private:
    void addServerCells(cocos2d::extension::UIWidget* list, int* lastIndex);
    void addLastServerCell(int lastIndex);
    void answerTapsAsDown(cocos2d::extension::UIWidget* cell);

    cocos2d::extension::UILabel* m_pLastName = nullptr;
};

class CInputNamePanel : public IBasePanel,
                        public cocos2d::extension::CCEditBoxDelegate,
                        public cocos2d::AppChangeEventDelegate {
public:
    static const char* const kPanelName;   // "CInputNamePanel"
    static const char* const kLayout;      // "panel/input_name_panel.json"

    const char* GetPanelName() override { return kPanelName; }
    const char* GetPanelResPath() override { return kLayout; }
    void Init() override;
    void onPanelDestroyed(cocos2d::CCObject* sender) override;
    void onKeyboardWillHide() override;

    void editBoxEditingDidBegin(cocos2d::extension::CCEditBox*) override {}
    void editBoxEditingDidEnd(cocos2d::extension::CCEditBox*) override {}
    void editBoxTextChanged(cocos2d::extension::CCEditBox*, const std::string&) override {}
    void editBoxReturn(cocos2d::extension::CCEditBox*) override {}

    // Takes the typed name and fetches its server list (blocking, 10 s at
    // most); on success the name panel closes and the login screen gets
    // the server, else "server error!".
    void _OnClickStar(cocos2d::CCObject* sender);

    cocos2d::extension::CCEditBox* editBox() { return m_pEditBox; }

private:
    cocos2d::extension::CCEditBox* m_pEditBox = nullptr;   // in the tree's render nodes
};

// The login manager's screens on the panel manager.
class LoginPanels : public LoginScreens {
public:
    // Made on first use and kept for the process.
    static LoginPanels* shared();

    void show(Panel panel) override;
    void hide(Panel panel) override;
    // The login screen's logic while it is shown and built.
    LoginPanelLogic* loginPanel() override;

    CLoginPanel* loginScreen() { return m_login.getPanel(); }
    CSelectServerPanel* selectServerPanel() { return m_select.getPanel(); }
    CInputNamePanel* inputNamePanel() { return m_name.getPanel(); }

private:
    ISceneObject* handleOf(Panel panel);

    SceneObject<CLoginPanel> m_login;
    SceneObject<CSelectServerPanel> m_select;
    SceneObject<CInputNamePanel> m_name;
};
