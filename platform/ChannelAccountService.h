// The desktop's stand-in for the distribution channel's account service
// (the phone build signs the player in through the channel's own account
// SDK). It signs in one configured account without any screen: showLogin
// answers with that account and a channel token made by the configured
// issuer, which the game's verify endpoint accepts. What a real account
// service does on its own (a failed sign-in, the player signing out from
// its screens) is asked for on demand, so tests and a curious player can
// drive every answer the game handles. Role-data reports are recorded.
//
// Every answer reaches the listener later, on the main thread, from the
// director's scheduler (the next frame), never from inside the call that
// asked for it, as a real service answers from its own screens.
//
// | call            | signed out                          | signed in                            |
// |-----------------|-------------------------------------|--------------------------------------|
// | initialise      | onInitSucceeded                     | onInitSucceeded                      |
// | showLogin       | onLoginSucceeded(account) -> in     | onLoginSucceeded(account) again      |
// |                 | (onLoginFailed(reason) when a       |   (a second sign-in)                 |
// |                 |  failure was asked for; stays out)  |                                      |
// | logout          | nothing                             | onLoggedOut -> out                   |
// | signOutFromService | nothing                          | onLoggedOut -> out                   |
//
// Ownership: a process-wide singleton; the listener is not owned and must
// outlive its registration. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The signed-in channel user, as the account service describes it.
struct ChannelUser {
    std::string userName;
    std::string userId;
    std::string channelUserId;
    std::string token;
    std::string productCode;
    std::string channelLabel;
    std::string channelId;
};

class ChannelAccountListener {
public:
    virtual ~ChannelAccountListener() = default;
    virtual void onInitSucceeded() = 0;
    virtual void onInitFailed(const std::string& reason) = 0;
    virtual void onLoginSucceeded(const ChannelUser& user) = 0;
    virtual void onLoginFailed(const std::string& reason) = 0;
    virtual void onLoggedOut() = 0;
};

class ChannelAccountService {
public:
    // The channel token of a user id.
    typedef std::function<std::string(const std::string& userId)> TokenIssuer;

    static ChannelAccountService* shared();

    // The account showLogin signs in (also its user and channel user id),
    // the channel's tag (its label and id) and the token issuer.
    void configure(const std::string& account, const std::string& channelTag, TokenIssuer issuer);
    const std::string& account() const { return m_account; }

    // The calls of the game.
    void initialise(ChannelAccountListener* listener);
    void showLogin();
    void logout();
    void reportRoleData(const std::string& json);

    // On demand: the next showLogin fails with this reason.
    void failNextLogin(const std::string& reason);
    // On demand: the player signs out from the service's own screens.
    void signOutFromService();

    bool isSignedIn() const { return m_signedIn; }
    // Every role-data report, oldest first.
    const std::vector<std::string>& roleReports() const { return m_roleReports; }
    // Answers not delivered yet.
    size_t pendingCount() const { return m_pending.size(); }
    // Delivers the waiting answers now (the scheduler's call).
    void deliverPending();
    // Back to a fresh, unconfigured, signed-out service (tests).
    void reset();

private:
    ChannelAccountService() = default;
    void post(std::function<void(ChannelAccountListener*)> answer);
    void signOut();

    ChannelAccountListener* m_listener = nullptr;
    std::string m_account;
    std::string m_channelTag;
    TokenIssuer m_issuer;
    bool m_signedIn = false;
    std::string m_failNextLogin;   // empty: the next sign-in succeeds
    std::vector<std::string> m_roleReports;
    std::vector<std::function<void(ChannelAccountListener*)>> m_pending;
};
