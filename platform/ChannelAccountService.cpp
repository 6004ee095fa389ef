/*
 * Answers the game's account calls from one configured account: each call updates the service's
 * state at once and queues a listener callback in m_pending, and post schedules the pump so
 * deliverPending hands the queue to the listener on the next frame. configure must come before
 * showLogin for a sign-in to succeed, and initialise sets the listener that queued answers reach.
 * reset clears all state and stops the pump.
 */
#include "ChannelAccountService.h"

#include "CCDirector.h"
#include "CCLog.h"
#include "CCScheduler.h"

USING_NS_CC;

namespace {

// The scheduler's target: delivers the service's answers on the next frame
// and stops once none are left.
class AnswerPump : public CCObject {
public:
    void tick(float) { ChannelAccountService::shared()->deliverPending(); }
};

AnswerPump* pump() {
    // Made once and kept for the process; its address is the scheduler target that post schedules
    // and deliverPending and reset unschedule.
    static AnswerPump* p = new AnswerPump();
    return p;
}

}  // namespace

ChannelAccountService* ChannelAccountService::shared() {
    static ChannelAccountService service;
    return &service;
}

void ChannelAccountService::configure(const std::string& account, const std::string& channelTag,
                                      TokenIssuer issuer) {
    m_account = account;
    m_channelTag = channelTag;
    m_issuer = std::move(issuer);
    CCLog("channel account service: account \"%s\", channel \"%s\"", account.c_str(), channelTag.c_str());
}

void ChannelAccountService::initialise(ChannelAccountListener* listener) {
    m_listener = listener;
    CCLogDebug("channel account service: initialise");
    post([](ChannelAccountListener* l) { l->onInitSucceeded(); });
}

void ChannelAccountService::showLogin() {
    CCLogDebug("channel account service: sign-in asked");
    // A requested failure takes precedence over the configured account and is spent by this one
    // call, so the following showLogin succeeds again.
    if (!m_failNextLogin.empty()) {
        const std::string reason = m_failNextLogin;
        m_failNextLogin.clear();
        post([reason](ChannelAccountListener* l) { l->onLoginFailed(reason); });
        return;
    }
    if (m_account.empty()) {
        post([](ChannelAccountListener* l) {
            l->onLoginFailed("no account is configured for the channel (CLIENT_ACCOUNT or \"account\" in CLIENT_CONFIG)");
        });
        return;
    }
    ChannelUser user;
    user.userName = m_account;
    user.userId = m_account;
    user.channelUserId = m_account;
    // Without an issuer the token is empty.
    user.token = m_issuer ? m_issuer(m_account) : std::string();
    user.productCode = "client";
    user.channelLabel = m_channelTag;
    user.channelId = m_channelTag;
    // Signed in is set now, before the success answer arrives, so isSignedIn is already true
    // during the frame in between.
    m_signedIn = true;
    post([user](ChannelAccountListener* l) { l->onLoginSucceeded(user); });
}

void ChannelAccountService::logout() {
    CCLog("channel account service: sign-out asked");
    signOut();
}

void ChannelAccountService::signOutFromService() {
    CCLog("channel account service: the player signed out from the service");
    signOut();
}

void ChannelAccountService::signOut() {
    // Signing out while already out queues nothing, so logout and signOutFromService together
    // report at most one onLoggedOut per sign-in.
    if (!m_signedIn) return;
    m_signedIn = false;
    post([](ChannelAccountListener* l) { l->onLoggedOut(); });
}

void ChannelAccountService::reportRoleData(const std::string& json) {
    CCLogDebug("channel account service: role data %s", json.c_str());
    m_roleReports.push_back(json);
}

void ChannelAccountService::failNextLogin(const std::string& reason) {
    m_failNextLogin = reason.empty() ? "the sign-in was refused" : reason;
}

void ChannelAccountService::post(std::function<void(ChannelAccountListener*)> answer) {
    m_pending.push_back(std::move(answer));
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(schedule_selector(AnswerPump::tick), pump(), 0,
                                                                   false);
}

void ChannelAccountService::deliverPending() {
    std::vector<std::function<void(ChannelAccountListener*)>> answers;
    // Swapping the queue out before the loop keeps the vector being iterated untouched by posts
    // made from inside a callback.
    answers.swap(m_pending);
    for (auto& answer : answers) {
        // With no listener set, the taken answers are dropped, not kept for a later listener.
        if (m_listener) answer(m_listener);
    }
    // Answers posted by a listener wait for the next frame.
    if (m_pending.empty())
        CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(schedule_selector(AnswerPump::tick), pump());
}

void ChannelAccountService::reset() {
    m_listener = nullptr;
    m_account.clear();
    m_channelTag.clear();
    m_issuer = nullptr;
    m_signedIn = false;
    m_failNextLogin.clear();
    m_roleReports.clear();
    m_pending.clear();
    CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(schedule_selector(AnswerPump::tick), pump());
}
