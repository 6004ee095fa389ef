// The calendar-day check through the request layer with the real session
// data: inactive until the game-login reply marks a server day, then a
// changed day ends the session through the one exit path.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "AppExit.h"
#include "CCDirector.h"
#include "CCHttpClient.h"
#include "CCUserDefault.h"
#include "core/services/LoadingSpinner.h"
#include "core/services/MessageBox.h"
#include "core/util/TimeFormatUtil.h"
#include "data/global/GlobalData.h"
#include "data/player/PlayerCore.h"
#include "loopback_server.h"
#include "net/MessageMgr.h"
#include "user_fixture.h"

using namespace usertest;
using cocos2d::extension::CCHttpClient;

namespace {

// The message box with the player's OK pressed at once, and no spinner.
class PressingBox : public MessageBox, public LoadingSpinner {
public:
    std::vector<std::string> boxes;
    // Into both seams (the client scope puts their defaults back).
    void install() {
        SetMessageBox(this);
        SetLoadingSpinner(this);
    }
    void open(int, const char* text, cocos2d::CCObject* target, SEL_MessageBoxOk onOk, void* arg) override {
        boxes.push_back(text ? text : "");
        if (target && onOk) (target->*onOk)(arg);
    }
    void start() override {}
    void stop() override {}
};

class Requester : public cocos2d::CCObject {
public:
    int replies = 0;
    void onReply(cs::CSJsonDictionary*) { ++replies; }
};

class DayCheckTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        box.install();
        AppExit::setFinalExit([this](int status) { exits.push_back(status); });
        auto answer = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lastParams = req.params;
            m_lastPath = req.path;
            res.set_content(m_reply, "application/json");
        };
        server.server().Post("/game", answer);
        server.server().Get("/feedback", answer);
        server.start();
        mgr = CMessageMgr::GetNewInst(true);
    }
    void TearDown() override {
        mgr->release();
        requester->release();
        UserTest::TearDown();
    }
    void reply(const std::string& body) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reply = body;
    }
    // What the last request to the server carried.
    std::string lastParam(const char* name) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_lastParams.find(name);
        return it == m_lastParams.end() ? "(none)" : it->second;
    }
    std::string lastPath() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lastPath;
    }
    // One foreground request, answered.
    void request() {
        mgr->RequestPost(server.url("/game").c_str(), "get", "bag", "{}", requester,
                         msgcallback_selector(Requester::onReply));
        ASSERT_TRUE(CCHttpClient::getInstance()->waitForResponses(1, 20.0));
        CCHttpClient::getInstance()->dispatchResponses();
    }

    PressingBox box;
    testsupport::LoopbackServer server;
    CMessageMgr* mgr = nullptr;
    Requester* requester = new Requester();
    std::vector<int> exits;

private:
    std::mutex m_mutex;
    std::string m_reply = "{\"code\":0}";
    httplib::Params m_lastParams;
    std::string m_lastPath;
};

const int kDay = 1700000000;       // 2023-11-14 22:13:20 UTC
const int kNextDay = kDay + 86400;

TEST_F(DayCheckTest, InactiveUntilTheLoginDayThenAChangedDayEndsTheSession) {
    CUserdata* user = CUserdata::GetInst();
    // Start-up: the clock is still 0.
    PlayerCore::markLoginDateDigital();
    EXPECT_FALSE(PlayerCore::hasServerLoginDay());
    EXPECT_EQ(cocos2d::CCUserDefault::sharedUserDefault()->getIntegerForKey("UniqueLoginDateDigitals", 0),
              CTimeFormatUtil::LocalDateDigital(0));

    // A reply that brings a real time before the game login: the start-up
    // day differs, but nothing ends.
    reply("{\"code\":0,\"serverTime\":" + std::to_string(kDay) + "}");
    request();
    EXPECT_TRUE(PlayerCore::isLoginOutOfDate());
    request();
    EXPECT_EQ(requester->replies, 2);
    EXPECT_TRUE(box.boxes.empty());
    EXPECT_EQ(user->getServerTime(), kDay);

    // The game-login reply marks the day from the server clock.
    PlayerCore::markLoginDateDigital();
    EXPECT_TRUE(PlayerCore::hasServerLoginDay());
    EXPECT_FALSE(PlayerCore::isLoginOutOfDate());
    request();
    EXPECT_EQ(requester->replies, 3);
    EXPECT_TRUE(exits.empty());

    // The clock runs into the next day: the next reply ends the session.
    user->setServerTime(kNextDay);
    request();
    EXPECT_EQ(requester->replies, 3);
    ASSERT_EQ(box.boxes.size(), 1u);
    EXPECT_EQ(box.boxes[0], "E_STR_LOGIN_OUT_OF_DATE");
    EXPECT_EQ(exits, std::vector<int>{AppExit::kExitStatus});
}

TEST_F(DayCheckTest, RequestsCarryTheSessionValues) {
    CGlobalData* global = CGlobalData::GetInst();
    global->m_nUid = 31;
    global->m_strOpenId = "open 31";
    global->m_strAuthKey = "k&31";
    global->m_uAuthTime = 1700000000123ULL;
    request();
    EXPECT_EQ(lastParam("uid"), "31");
    EXPECT_EQ(lastParam("openid"), "open 31");
    EXPECT_EQ(lastParam("auth_key"), "k&31");
    EXPECT_EQ(lastParam("auth_time"), "1700000000123");
    global->setFeedbackUrl(server.url("/feedback"));
    global->m_nServerId = 4;
    mgr->RequestGetFeedBackScriptHandler("hello", 0);
    ASSERT_TRUE(CCHttpClient::getInstance()->waitForResponses(1, 20.0));
    CCHttpClient::getInstance()->dispatchResponses();
    EXPECT_EQ(lastPath(), "/feedback");
    EXPECT_EQ(lastParam("sid"), "4");
}

}  // namespace
