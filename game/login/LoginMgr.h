// The login flow: from the login screen to the main city. CLoginMgr holds
// the chosen login server and the account name, the root layer's
// enter-game callback, the login progress with its preload list and
// loading tips, and the server choice after the server list arrived.
//
// The road, one request after the other:
//   1. channel sign-in and token check -> server list (SdkApi)
//   2. enter pressed: login query to the chosen login server (CMainLayer)
//   3. game login, signed, to the game server it named (CMainLayer)
//   4. progress ticks every 0.2 s, five preloads a tick, then the city
//
// Progress tick (percent p, bar b):
//
// | p          | preload list | p becomes                         | b   |
// |------------|--------------|-----------------------------------|-----|
// | below 5    | any          | p + 5                             | 5   |
// | 5 to 95    | empty        | p + 30                            | p   |
// | 5 to 95    | n entries    | p + 450 / n (96 when above 95),   | p   |
// |            |              | after one preload step            |     |
// | above 95   | any          | the tick stops                    | 100 |
//
// The check tick opens the city once the bar shows 100 or more.
//
// Local settings: "serverID" (int, below 1: none chosen), "userID" and
// "UID" (the account), "lastServerName".
//
// Ownership: a process-wide singleton made on first use (purgeInstance
// for tests). The enter-game target is not retained. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "CCObject.h"
#include "data/user/ServerList.h"   // formatGetServerListUrl, getVerifyServerUrl
#include "login/LoginScreens.h"

class CLoginMgr : public cocos2d::CCObject {
public:
    struct SPreLoadData {
        std::string group;   // "image", "json" or "animation"
        std::string url;
        int loadtype = 1;    // 0: only while the tutorial value is at most 1
        bool loaded = false;
    };
    struct SLoadingTextData {
        bool shown = false;
        std::string text;
    };
    typedef void (cocos2d::CCObject::*SEL_EnterGame)();

    static constexpr float kTickInterval = 0.2f;
    static constexpr int kPreloadsPerTick = 5;

    static CLoginMgr* GetInst();
    // Deletes the manager (tests); the next GetInst builds a new one.
    static void purgeInstance();

    // The screens every manager starts with (the start-up installs the
    // panels); null restores the logging default.
    static void installScreens(LoginScreens* screens);
    // The panels of this manager; null restores the installed ones.
    void setScreens(LoginScreens* screens);
    LoginScreens* screens() const { return m_screens; }
    // The login screen while shown, else null.
    LoginPanelLogic* loginPanel() const { return m_screens->loginPanel(); }

    void showLoginPanel(bool autoConnect);
    void showLoginPanelWithSdk();
    void CallBackEnterGame(cocos2d::CCObject* target, SEL_EnterGame callback);
    // Opens the channel sign-in when it is not done; otherwise shows the
    // login bar with the first tip and calls the enter-game callback.
    void EnterGame();
    // Ends the process through the program's exit path.
    void ExitGame();
    // Starts the progress ticks.
    void hideLoginPanel();
    void hideLoginBar();
    void ShowSelectPanel();
    void HideSelectPanel();
    void ShowInputNamePanel();
    void HideInputNamePanel();
    const char* GetUsername() const { return m_strUsername.c_str(); }
    void setUsername(const std::string& name) { m_strUsername = name; }
    const char* GetServerUrl() const { return m_strServerUrl.c_str(); }
    void SetServerUrl(const std::string& url) { m_strServerUrl = url; }
    void SetServerName(const std::string& name);
    // After a download: success prompts a new check; failure tells the
    // player why (DescribeUpdateFailure) and asks to update again; when the
    // installed content can be played, the enter button stays usable too.
    void checkUpdateUi(bool again);
    void onClickOK(void* arg);
    void onClickOKPlayable(void* arg);
    // After the channel sign-in passed its token check: the user name, the
    // bulletin, then the server choice, the update check and the
    // maintenance state.
    void afterChannelSignIn(const std::string& userId);
    // The server choice after a server list arrived (SetLoginInfo first).
    void SetLoginInfo();
    void afterGetServerList();
    void isMaintenance();
    void checkDynamicUpdate();
    // The bulletin through the scripts when there is one; whether it ran.
    bool showMainTainPanel();
    // A reset back to the login screen (nothing in the game reaches it).
    void preCloseAll();

    // The progress and its steps.
    void setScheduleLoginPercent(float dt);
    void checkPercent(float dt);
    void preLoadData();
    void showMainScene();
    float getPercent() const { return m_fPercent; }

    const std::vector<SPreLoadData>& getPreLoadList() const { return m_vecPreLoad; }
    const std::vector<SLoadingTextData>& getLoadingTips() const { return m_vecTips; }

    // The login server used when no server is stored and the list is empty.
    static std::string developmentServerUrl();

private:
    CLoginMgr();
    ~CLoginMgr() override;

    void loadPreloadList();
    void loadTips();
    void showTip(size_t index);

    LoginScreens* m_screens;
    std::string m_strServerUrl;
    std::string m_strUsername;
    cocos2d::CCObject* m_pEnterTarget = nullptr;   // not retained
    SEL_EnterGame m_pfnEnterGame = nullptr;
    float m_fPercent = 0.f;
    std::vector<SPreLoadData> m_vecPreLoad;
    std::vector<SLoadingTextData> m_vecTips;
};

