// The channel account bridge: SdkClass receives the channel account
// service's answers (platform/ChannelAccountService.h), SdkApi is what the
// rest of the game calls. After a channel sign-in the game checks the
// channel token with its verify endpoint in one blocking GET (10 s at
// most, TLS peer verification on, values percent-encoded); the reply
// brings the server list, bulletin and version data, and only then can the
// player enter. Role data go to the channel at three moments ("enterServer",
// "createRole", "levelUp").
//
// | answer of the service      | what happens                                                  |
// |----------------------------|---------------------------------------------------------------|
// | init succeeded / failed    | logged                                                        |
// | sign-in, first             | signed in; token check; when it passes, the server choice     |
// | sign-in, token check fails | signed out again, one message (network or refusal); OK opens  |
// |                            | the channel sign-in again                                     |
// | sign-in, a second one      | message "E_STR_LOGIN_SUCC"; OK ends the process               |
// | sign-in failed             | message with the service's reason; OK opens the sign-in again |
// | signed out                 | message "E_STR_LOGIN_OUT"; OK ends the process                |
//
// The process ends through the program's one exit path (AppExit). What
// follows a passed check on the login road (the server choice) is the
// signed-in handler the login services set; without one it is logged.
//
// Ownership: SdkApi and SdkClass are process-wide singletons made on first
// use. Main thread only (the token check blocks it).
#pragma once

#include <functional>
#include <string>

#include "CCObject.h"
#include "ChannelAccountService.h"
#include "core/services/RoleReport.h"

class SdkClass : public ChannelAccountListener {
public:
    static SdkClass* Instance();

    // The calls into the channel account service.
    void Init();
    void showLogin();
    // Only while signed in.
    void loginOut();
    void sendUserDataToSdkServer(const std::string& roleJson);

    // True from the first sign-in whose token check passed (or that is
    // being checked) for the rest of the process.
    bool isLogin() const { return m_isLogin; }

    void onInitSucceeded() override;
    void onInitFailed(const std::string& reason) override;
    void onLoginSucceeded(const ChannelUser& user) override;
    void onLoginFailed(const std::string& reason) override;
    void onLoggedOut() override;

    // Forgets the sign-in (tests).
    void reset() { m_isLogin = false; }

private:
    SdkClass() = default;
    bool m_isLogin = false;
};

class SdkApi : public cocos2d::CCObject, public RoleReport {
public:
    // How a token check ended.
    enum VerifyResult { kVerifyPassed, kVerifyTransferFailed, kVerifyRefused };

    static SdkApi* Inst();

    void Init();
    void ShowLogin();
    void loginOut();
    bool isLogin() const;
    // Ends the process through the program's exit path.
    void exitGame();

    // The signed-in user's texts (copies; empty before a sign-in).
    void setUser(const ChannelUser& user);
    const ChannelUser& user() const { return m_user; }

    // The token check; true when it passed.
    bool doSecondVerify();
    VerifyResult verify();
    // True when the verify reply succeeded (net/Reply.h: a "code" of 0);
    // the reply then goes to the server-list reader.
    bool handleVerifyResult(const std::string& text);
    // The account settings after a good check, then the signed-in handler
    // with the user id.
    void doNextAfterVerifySucc();
    typedef std::function<void(const std::string& userId)> SignedInHandler;
    void setSignedInHandler(SignedInHandler handler);
    // The verify address with the user id, token and channel tag.
    std::string verifyUrl() const;

    // The role data as JSON text (all values texts) for an event.
    static std::string roleData(const char* event);
    void sendUserDataToSdkServer(const char* event) override;

    // The channel tag: the application's, or the deployment's without one.
    static std::string channelTag();

    // Message box OK actions.
    void onExitOk(void* arg);
    void onRetryLogin(void* arg);

private:
    SdkApi() = default;
    ChannelUser m_user;
    SignedInHandler m_onSignedIn;
};
