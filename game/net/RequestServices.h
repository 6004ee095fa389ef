#pragma once
// What the request layer needs from the rest of the game, behind one narrow
// interface: the login values of the session, the toast, the loading
// spinner with its touch lock, the message box, the city badges, the server
// clock, the login-day check and the script calls.
//
// The default implementation forwards to the real service where it exists
// (scripts, network detection, the device clock) and, for services that
// the game has not grown yet, logs the call and answers a neutral value;
// each such stand-in is marked below so its owner can fill it in. Tests
// install a recording implementation with SetRequestServices.
// Main thread only.

#include <string>

#include "CCObject.h"
#include "ccTypes.h"

class RequestServices {
public:
    typedef void (cocos2d::CCObject::*SEL_MessageBoxOk)(void*);

    virtual ~RequestServices() = default;

    // --- session login values (CGlobalData) ---
    virtual int uid();
    virtual std::string openId();
    virtual std::string authKey();
    virtual unsigned long long authTime();
    // Feedback address and chosen server id.
    virtual std::string feedbackUrl();
    virtual int serverId();

    // --- device ---
    // 0 none, 1 mobile, 2 Wi-Fi (NetworkDetector).
    virtual int networkType();
    // Seconds since 1970 (time()).
    virtual long long deviceTime();

    // --- UI (stand-ins for CPrompt, CLoadingAction, CMessageBox, CMainSceneMgr) ---
    // CPrompt::AddPromt(text) then CPrompt::ShowPanel(colour).
    virtual void showToast(const char* text, const cocos2d::ccColor3B& colour);
    // CLoadingAction::playAction(true): one count of the touch lock now,
    // the spinner after 1 s.
    virtual void startLoading();
    // CLoadingAction::stopAction().
    virtual void stopLoading();
    // CMessageBox::GetInst()->Open(mode, text, target, onOk, arg).
    virtual void openMessageBox(int mode, const char* text, cocos2d::CCObject* target, SEL_MessageBoxOk onOk,
                                void* arg);
    // CMainSceneMgr::GetInst()->SetLeftBottomGiftBtnNew(...) and its kin.
    virtual void setGiftBadge(bool on);
    virtual void setHookBadge(bool on);
    virtual void setSevenDaysBadge(bool on);
    virtual void setDailyTaskBadge(bool on);

    // --- data ---
    // The server clock (CUserdata) becomes seconds and its tick fraction
    // restarts.
    virtual void setServerTime(long long seconds);
    // PlayerCore::isLoginOutOfDate / markLoginDateDigital.
    virtual bool isLoginOutOfDate();
    virtual void markLoginDateDigital();
    // PlayerCore::hasServerLoginDay: true once a login day has been marked
    // from a real server time (the game-login reply). Until then the day
    // check is not applied, because the day stored at start-up comes from a
    // clock still at 0.
    virtual bool hasServerLoginDay();

    // --- scripts ---
    // require ('ceremony/error_msg'), then ErrorMsgPromptAPI(code, desc).
    virtual void showServerError(int code, const char* desc);
    // Calls the script handler with the text.
    virtual void callScriptHandler(int handler, const std::string& text);
    // Releases the script handler id (0 is ignored).
    virtual void releaseScriptHandler(int handler);
};

// The services in use; never null.
RequestServices* GetRequestServices();
// Installs services (not owned); null restores the default.
void SetRequestServices(RequestServices* services);
