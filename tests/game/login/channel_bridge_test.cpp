// The channel bridge over the stand-in account service: the token check
// against a TLS loopback verify endpoint, the answers that end the
// process, failed sign-ins and role data.
#include <cstdlib>
#include <memory>

#include "CCHttpClient.h"
#include "core/config/DeployConfig.h"
#include "core/config/TransferTrust.h"
#include "core/json/CSJsonDictionary.h"
#include "data/object/GKSelfObject.h"
#include "login/LoginServices.h"
#include "loopback_server.h"
#include "login_test_support.h"
#include "tls_cert.h"

using namespace logintest;

namespace {

// The account name contains a space, so the verify query carries it form-encoded as a plus sign,
// which the first test looks for; the same name is expected in the stored settings, the login
// manager and the global data.
const char* const kAccount = "Ann Lee";

// The verify endpoint's success reply: code 0, an open id and key, and two servers. The sign-in
// test expects both servers in the server map, the one with id 4 chosen, and this open key never
// written to the log.
const char* const kGoodReply =
    "{\"code\":0,\"openid\":\"open-1\",\"openkey\":\"key-5e1f\",\"server_list\":["
    "{\"id\":1,\"name\":\"One\",\"host\":\"https://s1/login\",\"status\":1},"
    "{\"id\":4,\"name\":\"Four\",\"host\":\"https://s4/login\",\"status\":1}]}";

// Counts how often the login manager's enter-game callback runs; it derives from CCObject because
// the callback is registered as a target object plus a member selector.
class EnterRecorder : public cocos2d::CCObject {
public:
    int entered = 0;
    void enter() { ++entered; }
};

// Each case starts with a TLS loopback server answering /verify, the client pointed at it, the
// account service configured and the bridge initialised.
class ChannelBridgeTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The certificate written here also becomes CLIENT_CA_FILE below, so the client accepts
        // the self-signed loopback server.
        const std::string cert = caches.path() + "/cert.pem", key = caches.path() + "/key.pem";
        ASSERT_TRUE(testsupport::writeSelfSignedPair(cert, key));
        server.reset(new testsupport::LoopbackServer(cert, key));
        server->server().Get("/verify", [this](const httplib::Request& req, httplib::Response& res) {
            ++verifies;
            lastTarget = req.target;
            // A token passes only if it equals what channelTokenFor gives for the uid and the
            // platform is the tag set below; anything else gets code 1, which the tests see as a
            // refused login.
            const bool good = req.get_param_value("token") == channelTokenFor(req.get_param_value("uid")) &&
                              req.get_param_value("platform") == "desktop-test";
            res.set_content(good ? kGoodReply : "{\"code\":1,\"msg\":\"bad token\"}", "application/json");
        });
        ASSERT_TRUE(server->start());
        // All three variables are in place before InstallTransferTrust and DeployConfig::reload
        // are called.
        setenv("CLIENT_SERVER_URL", ("https://127.0.0.1:" + std::to_string(server->port())).c_str(), 1);
        setenv("CLIENT_CA_FILE", cert.c_str(), 1);
        InstallTransferTrust();
        setenv("CLIENT_CHANNEL_TAG", "desktop-test", 1);
        DeployConfig::reload();
        // The service signs in as this account on the platform the handler demands, with the same
        // token function the handler checks against, so a default sign-in passes.
        ChannelAccountService::shared()->configure(kAccount, "desktop-test", channelTokenFor);
        testsupport::DebugLevel debug;   // the bridge's trace lines are debug lines
        SdkApi::Inst()->Init();
        // Init's answer arrives only through deliver(), so the init trace line is checked after
        // it, while the DebugLevel guard above is still alive.
        deliver();
        EXPECT_TRUE(log.contains("[[SDK INIT SUCCESS]]"));
    }
    void TearDown() override {
        server->stop();
        LoginTest::TearDown();
    }
    // Opens the channel sign-in and delivers its answer.
    void signIn() {
        // ShowLogin only asks the service; its answer, and the token check that answer starts,
        // have run once deliver() returns.
        SdkApi::Inst()->ShowLogin();
        deliver();
    }

    // Held by pointer because it can only be built once SetUp has written the certificate files.
    std::unique_ptr<testsupport::LoopbackServer> server;
    // Counts requests the /verify handler received; lastTarget keeps the path and query of the
    // latest one.
    int verifies = 0;
    std::string lastTarget;
};

}  // namespace

TEST_F(ChannelBridgeTest, SignInPassesTheTokenCheckAndChoosesAServer) {
    signIn();
    ASSERT_EQ(verifies, 1);
    EXPECT_NE(lastTarget.find("uid=Ann+Lee&token="), std::string::npos) << lastTarget;
    EXPECT_NE(lastTarget.find("&platform=desktop-test"), std::string::npos) << lastTarget;
    EXPECT_TRUE(SdkApi::Inst()->isLogin());
    EXPECT_TRUE(box.opened.empty());
    // Both listed servers reach the server map, and the choice below is id 4, the highest, not the
    // first listed.
    EXPECT_EQ(CUserdata::GetInst()->GetServerMap().size(), 2u);
    auto* settings = cocos2d::CCUserDefault::sharedUserDefault();
    EXPECT_EQ(settings->getStringForKey("userID", ""), kAccount);
    EXPECT_EQ(settings->getStringForKey("UID", ""), kAccount);
    EXPECT_EQ(std::string(CLoginMgr::GetInst()->GetUsername()), kAccount);
    EXPECT_EQ(CGlobalData::GetInst()->m_strName, kAccount);
    EXPECT_EQ(settings->getIntegerForKey("serverID", 0), 4);
    EXPECT_EQ(std::string(CLoginMgr::GetInst()->GetServerUrl()), "https://s4/login");
    // The log says a reply came, never the token or the login key.
    EXPECT_EQ(log.count("token check reply: "), 1u);
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("key-5e1f"), std::string::npos) << line;
        EXPECT_EQ(line.find(channelTokenFor(kAccount)), std::string::npos) << line;
    }

    // Enter now reaches the root layer's callback.
    EnterRecorder target;
    // The member function is cast to the manager's selector type, which is how the callback is
    // stored.
    CLoginMgr::GetInst()->CallBackEnterGame(&target, (CLoginMgr::SEL_EnterGame)(&EnterRecorder::enter));
    CLoginMgr::GetInst()->EnterGame();
    EXPECT_EQ(target.entered, 1);
    // Clears the callback so the manager keeps no pointer to the stack object after the test.
    CLoginMgr::GetInst()->CallBackEnterGame(nullptr, nullptr);
}

TEST_F(ChannelBridgeTest, SecondSignInEndsTheSessionThroughTheExitPath) {
    signIn();
    ASSERT_TRUE(SdkApi::Inst()->isLogin());
    signIn();
    // A sign-in while already signed in runs no second check and shows only the closing message.
    EXPECT_EQ(verifies, 1) << "no second token check";
    ASSERT_EQ(box.texts(), std::vector<std::string>{"Your account signed in somewhere else. The game will close."});
    EXPECT_TRUE(exits.empty()) << "nothing ends before OK";
    box.pressOk();
    EXPECT_EQ(exits, std::vector<int>{AppExit::kExitStatus});
}

TEST_F(ChannelBridgeTest, SignOutFromTheServiceEndsTheSessionAfterOk) {
    signIn();
    // A sign-out started by the service itself; its notice arrives through deliver().
    ChannelAccountService::shared()->signOutFromService();
    deliver();
    ASSERT_EQ(box.texts(), std::vector<std::string>{"You have been signed out. The game will close."});
    box.pressOk();
    EXPECT_EQ(exits, std::vector<int>{AppExit::kExitStatus});
}

TEST_F(ChannelBridgeTest, FailedTokenCheckIsNotSuccessAndCanBeRetried) {
    // A token the endpoint refuses, then an endpoint that cannot be reached.
    ChannelAccountService::shared()->configure(kAccount, "desktop-test", [](const std::string&) { return "forged"; });
    signIn();
    EXPECT_EQ(verifies, 1);
    EXPECT_FALSE(SdkApi::Inst()->isLogin());
    EXPECT_TRUE(CUserdata::GetInst()->GetServerMap().empty());
    ASSERT_EQ(box.texts(), std::vector<std::string>{"The server refused the login. Please try again."});

    // With the server stopped, the retry started by OK cannot connect, so a second box with the
    // network message opens and no exit is asked.
    server->stop();
    box.pressOk();   // signs in again
    deliver();
    ASSERT_EQ(box.opened.size(), 2u);
    EXPECT_EQ(box.opened[1].text, "The network is not reachable. Please check your connection and try again.");
    EXPECT_FALSE(SdkApi::Inst()->isLogin());
    EXPECT_TRUE(exits.empty());

    // Entering while not signed in only opens the sign-in.
    EnterRecorder target;
    CLoginMgr::GetInst()->CallBackEnterGame(&target, (CLoginMgr::SEL_EnterGame)(&EnterRecorder::enter));
    CLoginMgr::GetInst()->EnterGame();
    EXPECT_EQ(target.entered, 0);
    // EnterGame while signed out calls nothing and leaves exactly one sign-in request pending at
    // the service.
    EXPECT_EQ(ChannelAccountService::shared()->pendingCount(), 1u);
    CLoginMgr::GetInst()->CallBackEnterGame(nullptr, nullptr);
}

TEST_F(ChannelBridgeTest, FailedSignInShowsTheReasonAndOffersItAgain) {
    // The next sign-in fails with this reason, so no token check is made and the reason is shown
    // as given; OK retries, and that attempt passes.
    ChannelAccountService::shared()->failNextLogin("the channel is busy");
    signIn();
    EXPECT_EQ(verifies, 0);
    ASSERT_EQ(box.texts(), std::vector<std::string>{"the channel is busy"});
    box.pressOk();
    deliver();
    EXPECT_EQ(verifies, 1);
    EXPECT_TRUE(SdkApi::Inst()->isLogin());
}

TEST_F(ChannelBridgeTest, LogOutBeforeSignInDoesNotReachTheService) {
    // Logging out before any sign-in must not reach the service, so its trace line appears only
    // after the second call.
    SdkApi::Inst()->loginOut();
    EXPECT_FALSE(log.contains("sign-out asked"));
    signIn();
    SdkApi::Inst()->loginOut();
    EXPECT_TRUE(log.contains("sign-out asked"));
}

TEST_F(ChannelBridgeTest, VerifyReplyWithoutCodeFails) {
    // Only a reply that parses and carries code 0 counts; a reply without code, text that is not
    // JSON and an empty reply all fail, and code 0 alone suffices without a server list.
    EXPECT_FALSE(SdkApi::Inst()->handleVerifyResult("{\"server_list\":[]}"));
    EXPECT_FALSE(SdkApi::Inst()->handleVerifyResult("not json"));
    EXPECT_FALSE(SdkApi::Inst()->handleVerifyResult(""));
    EXPECT_TRUE(SdkApi::Inst()->handleVerifyResult("{\"code\":0}"));
}

TEST_F(ChannelBridgeTest, RoleDataAreTextsAndReachTheService) {
    // A self object with level, cash and name; the report is sent under the event name passed
    // below.
    auto* self = static_cast<CGKSelfObject*>(CGKObjectManager::GetInst()->CreateGKObject(0, OBJECT_TYPE_SELF));
    auto* status = new cs::CSJsonDictionary();
    ASSERT_TRUE(status->initWithDescription("{\"level\": 12, \"cash\": 30, \"name\": \"Ann\"}"));
    self->InitStatus(status);
    SdkApi::Inst()->sendUserDataToSdkServer("levelUp");
    const std::vector<std::string>& reports = ChannelAccountService::shared()->roleReports();
    ASSERT_EQ(reports.size(), 1u);
    cs::CSJsonDictionary data;
    ASSERT_TRUE(data.initWithDescription(reports[0].c_str()));
    // The raw text is searched because the level must arrive as the string "12", not a number; _id
    // is the event name, balance comes from cash, and partyName falls back to "No guild" since the
    // status has no guild.
    EXPECT_NE(reports[0].find("\"roleLevel\" : \"12\""), std::string::npos) << reports[0];
    EXPECT_STREQ(data.getItemStringValue("_id"), "levelUp");
    EXPECT_STREQ(data.getItemStringValue("balance"), "30");
    EXPECT_STREQ(data.getItemStringValue("partyName"), "No guild");
}
