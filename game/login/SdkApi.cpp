/*
 * Connects the game to the channel account service through two singletons. SdkClass receives the
 * service's callbacks and keeps the signed-in flag. On a sign-in it hands the user to SdkApi,
 * which verifies the token with a blocking request, loads the server list from the reply and
 * stores the user ids before calling the signed-in handler. Failures and log-outs open a message
 * box whose OK either retries the sign-in or exits the game. SdkApi also builds the role-data JSON
 * that is reported to the service.
 */
#include "login/SdkApi.h"

#include <memory>
#include <utility>

#include "AppExit.h"
#include "CCApplication.h"
#include "CCLog.h"
#include "CCUserDefault.h"
#include "core/codec/FormEncode.h"
#include "core/config/DeployConfig.h"
#include "core/json/CSJsonDictionary.h"
#include "core/services/MessageBox.h"
#include "data/GameDataMgr.h"
#include "data/global/GlobalData.h"
#include "data/player/PlayerCore.h"
#include "data/user/BlockingGet.h"
#include "data/user/Userdata.h"
#include "net/Reply.h"

USING_NS_CC;

namespace {

ChannelAccountService* service() { return ChannelAccountService::shared(); }

void openBox(const char* text, MessageBox::SEL_MessageBoxOk onOk) {
    // SdkApi is the target of every box, so each OK selector must be an SdkApi member; no box has
    // a cancel handler.
    GetMessageBox()->open(0, text, SdkApi::Inst(), onOk, nullptr);
}

}  // namespace

// --- the service's side -----------------------------------------------------------

SdkClass* SdkClass::Instance() {
    static SdkClass instance;
    return &instance;
}

void SdkClass::Init() { service()->initialise(this); }

void SdkClass::showLogin() { service()->showLogin(); }

void SdkClass::loginOut() {
    // A log-out is asked for only while signed in.
    if (m_isLogin) service()->logout();
}

void SdkClass::sendUserDataToSdkServer(const std::string& roleJson) { service()->reportRoleData(roleJson); }

void SdkClass::onInitSucceeded() { CCLogDebug("[[SDK INIT SUCCESS]]"); }

void SdkClass::onInitFailed(const std::string& reason) { CCLog("[[SDK INIT FAIlED]] %s", reason.c_str()); }

void SdkClass::onLoginSucceeded(const ChannelUser& user) {
    CCLog("[[SDK LOGIN SUCCESS]]");
    // A second sign-in while already signed in is not verified again; the box's OK exits the game.
    if (m_isLogin) {
        openBox(getLocalStringValue("E_STR_LOGIN_SUCC"), (MessageBox::SEL_MessageBoxOk)(&SdkApi::onExitOk));
        return;
    }
    m_isLogin = true;
    SdkApi* api = SdkApi::Inst();
    api->setUser(user);
    const SdkApi::VerifyResult result = api->verify();
    if (result == SdkApi::kVerifyPassed) {
        api->doNextAfterVerifySucc();
        return;
    }
    // Without a server list the game cannot be entered: the sign-in is
    // taken back, so enter (or this message's OK) signs in and checks again.
    m_isLogin = false;
    // A transfer failure shows the network text and a refused reply shows the password text; both
    // retry through onRetryLogin.
    openBox(getLocalStringValue(result == SdkApi::kVerifyTransferFailed ? "E_STR_NET_ABNORMAL" : "E_PASS_WORD_ERR"),
            (MessageBox::SEL_MessageBoxOk)(&SdkApi::onRetryLogin));
}

void SdkClass::onLoginFailed(const std::string& reason) {
    CCLog("[[SDK LOGIN FAIlED]] %s", reason.c_str());
    openBox(reason.c_str(), (MessageBox::SEL_MessageBoxOk)(&SdkApi::onRetryLogin));
}

void SdkClass::onLoggedOut() {
    CCLog("[[SDK LOGIN LOGINOUT]]");
    openBox(getLocalStringValue("E_STR_LOGIN_OUT"), (MessageBox::SEL_MessageBoxOk)(&SdkApi::onExitOk));
}

// --- the game's side -----------------------------------------------------------------

SdkApi* SdkApi::Inst() {
    // Allocated once and never deleted, so the pointer handed to message boxes and seams stays
    // valid.
    static SdkApi* api = new SdkApi();
    return api;
}

void SdkApi::Init() { SdkClass::Instance()->Init(); }

void SdkApi::ShowLogin() { SdkClass::Instance()->showLogin(); }

void SdkApi::loginOut() { SdkClass::Instance()->loginOut(); }

bool SdkApi::isLogin() const { return SdkClass::Instance()->isLogin(); }

void SdkApi::exitGame() { AppExit::exitGame(); }

void SdkApi::onExitOk(void*) { exitGame(); }

void SdkApi::onRetryLogin(void*) { ShowLogin(); }

void SdkApi::setUser(const ChannelUser& user) { m_user = user; }

std::string SdkApi::channelTag() {
    CCApplication* app = CCApplication::sharedApplication();
    // The application's platform tag wins; the deployment's tag is used only when there is no
    // application.
    return app ? app->getSDKPlatform() : DeployConfig::channelTag();
}

std::string SdkApi::verifyUrl() const {
    // Each value is form-encoded, so a token containing '&' cannot split the query.
    return getVerifyServerUrl() + "?uid=" + formEncode(m_user.userId) + "&token=" + formEncode(m_user.token) +
           "&platform=" + formEncode(channelTag());
}

bool SdkApi::doSecondVerify() { return verify() == kVerifyPassed; }

SdkApi::VerifyResult SdkApi::verify() {
    std::string body;
    // A transfer failure is kept apart from a refusal so the caller can choose which message to
    // show.
    if (!BlockingGet::fetch(verifyUrl(), body)) return kVerifyTransferFailed;
    return handleVerifyResult(body) ? kVerifyPassed : kVerifyRefused;
}

bool SdkApi::handleVerifyResult(const std::string& text) {
    cs::CSJsonDictionary reply;
    reply.initWithDescription(text.c_str());
    // The reply carries the login key: only that it came is logged.
    CCLog("token check reply: %zu bytes, code %d", text.size(), replyCode(&reply));
    // A reply that is not OK leaves the server list untouched; only an accepted reply is parsed
    // into it.
    if (!replyOk(&reply)) return false;
    CUserdata::GetInst()->parseServerListByJson(&reply);
    return true;
}

void SdkApi::doNextAfterVerifySucc() {
    CCUserDefault* settings = CCUserDefault::sharedUserDefault();
    // "userID" gets the channel's user id, while CGlobalData and "UID" get the service's user id;
    // the handler runs last, after all of them are stored.
    settings->setStringForKey("userID", m_user.channelUserId);
    CGlobalData::GetInst()->SetUserId(m_user.userId);
    CGlobalData::GetInst()->SetName(m_user.userId);
    settings->setStringForKey("UID", m_user.userId);
    if (m_onSignedIn)
        m_onSignedIn(m_user.userId);
    else
        CCLog("channel sign-in passed; nothing takes the server choice");
}

void SdkApi::setSignedInHandler(SignedInHandler handler) { m_onSignedIn = std::move(handler); }

// Every number is written as a string, and a null event gives an empty "_id"; the service receives
// the JSON text.
std::string SdkApi::roleData(const char* event) {
    cs::CSJsonDictionary data;
    data.insertItem("_id", event ? event : "");
    data.insertItem("roleId", std::to_string(PlayerCore::getPlayerUID()).c_str());
    data.insertItem("roleName", PlayerCore::getPlayerName().c_str());
    data.insertItem("roleLevel", std::to_string(PlayerCore::getPlayerLevel()).c_str());
    data.insertItem("zoneId", std::to_string(PlayerCore::getPlayerServerID()).c_str());
    data.insertItem("zoneName", PlayerCore::getServerName().c_str());
    data.insertItem("balance", std::to_string(PlayerCore::getCashValue()).c_str());
    data.insertItem("vip", std::to_string(PlayerCore::getPlayerVIP()).c_str());
    data.insertItem("partyName", getLocalStringValue("E_STR_WU_BANG_PAI"));
    return data.getDescription();
}

void SdkApi::sendUserDataToSdkServer(const char* event) { SdkClass::Instance()->sendUserDataToSdkServer(roleData(event)); }
