// The request layer reaches the real scripts and the session and clock data.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>

#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCHttpClient.h"
#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "client_scope.h"
#include "core/script/ScriptEngine.h"
#include "DeviceClock.h"
#include "data/global/GlobalData.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"
#include "loopback_server.h"
#include "lua.hpp"
#include "net/MessageMgr.h"
#include "script_stubs.h"
#include "test_support.h"
#include "tolua_fix.h"

USING_NS_CC;
namespace stubs = testsupport::scriptstubs;

namespace {

// A loopback game server that answers every request with the set reply
// and keeps what the last request carried.
class RequestSourcesTest : public ::testing::Test {
protected:
    // Services come up before what uses them: the client scope first, then the caches folder and
    // the script stubs. The routes are registered before the server starts, and the manager is
    // made last.
    void SetUp() override {
        client.emplace(testsupport::ClientScope::Services{});
        CCFileUtils::setCachesDirectory(settings.path());   // stored settings land in the test's own folder
        scripts.emplace();
        stubs::clear();
        // The POST and GET routes share one handler, which runs on the server's thread. It stores
        // the body and query params and reads the reply only under the lock.
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lastBody = req.body;
            m_lastParams = req.params;
            res.set_content(m_reply, "application/json");
        };
        server.server().Post("/game", handle);
        server.server().Get("/fb", handle);
        server.start();
        mgr = CMessageMgr::GetNewInst(false);
    }
    void TearDown() override {
        // The transfers end before the manager they answer goes.
        client.reset();
        mgr->release();
        scripts.reset();
    }
    // Waits for the one open transfer, then dispatches its reply.
    void pump() {
        // Blocks up to 20 seconds for one finished transfer. The callbacks then run on this thread
        // inside dispatchResponses.
        ASSERT_TRUE(cocos2d::extension::CCHttpClient::getInstance()->waitForResponses(1, 20.0));
        cocos2d::extension::CCHttpClient::getInstance()->dispatchResponses();
    }
    // One foreground request answered with reply; the body it sent.
    std::string answer(const std::string& reply, int handler = 0) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_reply = reply;
        }
        // A nonzero handler goes through RequestPost2 so that script function gets the reply. Zero
        // uses RequestPost with no callbacks.
        if (handler) mgr->RequestPost2(server.url("/game").c_str(), "get", "bag", "{}", handler);
        else mgr->RequestPost(server.url("/game").c_str(), "get", "bag", "{}", nullptr, nullptr);
        pump();
        std::lock_guard<std::mutex> lock(m_mutex);
        // After pump the server has answered, so the stored body is this request's.
        return m_lastBody;
    }
    std::string lastParam(const char* name) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_lastParams.find(name);
        // "(none)" marks a missing parameter, so an absent value fails the comparison instead of
        // reading past the map.
        return it == m_lastParams.end() ? "(none)" : it->second;
    }
    lua_State* L() { return GetLuaState(); }
    // Runs "return" plus the expression so the function sits on top of the stack. It then
    // registers the function for an integer handler id and restores the stack height.
    int handlerOf(const char* functionExpression) {
        const int top = lua_gettop(L());
        EXPECT_EQ(luaL_dostring(L(), (std::string("return ") + functionExpression).c_str()), 0);
        const int id = toluafix_ref_function(L(), -1, 0);
        lua_settop(L(), top);
        return id;
    }
    std::string global(const char* name) {
        const int top = lua_gettop(L());
        lua_getglobal(L(), name);
        size_t len = 0;
        const char* text = lua_tolstring(L(), -1, &len);
        // lua_tolstring gives null for nil, tables and booleans, which all read back as "nil".
        // Numbers come back as their text.
        std::string out = text ? std::string(text, len) : "nil";
        lua_settop(L(), top);
        return out;
    }

    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir settings;
    testsupport::LogCapture log;
    std::optional<testsupport::ScriptStubScope> scripts;
    testsupport::LoopbackServer server;
    // Made fresh in each SetUp and released in TearDown.
    CMessageMgr* mgr = nullptr;

private:
    std::mutex m_mutex;   // the server's thread writes what the last request carried
    std::string m_reply = "{}";
    std::string m_lastBody;
    httplib::Params m_lastParams;
};

TEST_F(RequestSourcesTest, ServerErrorsGoToTheErrorPrompt) {
    // The second reply has no code, so it reaches the prompt as -1, with nil for the missing desc.
    for (const char* body : {"{\"code\":17,\"desc\":\"no gold\"}", "{\"data\":1}"}) answer(body);
    std::vector<testsupport::ScriptCall> calls = stubs::callsTo("ErrorMsgPromptAPI");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"17", "no gold"}));
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"-1", "nil"}));
}

TEST_F(RequestSourcesTest, ReplyReachesTheScriptHandlerWhichIsThenReleased) {
    const int handler = handlerOf("function(text) REPLY_TEXT = text end");
    answer("{\"code\":0,\"n\":3}", handler);
    // The handler gets the reply re-serialized with three-space indents and a trailing newline,
    // not the raw body the server sent.
    EXPECT_EQ(global("REPLY_TEXT"), "{\n   \"code\" : 0,\n   \"n\" : 3\n}\n");
    // After its one call the handler id no longer resolves, so the manager has released it.
    EXPECT_EQ(GetLuaEngine()->getLuaStack()->pushFunctionByHandler(handler), false);
}

TEST_F(RequestSourcesTest, LoginValuesComeFromTheSessionData) {
    CGlobalData* global = CGlobalData::GetInst();
    global->m_nUid = 1001;
    global->m_strOpenId = "oid";
    global->m_strAuthKey = "key";
    global->m_uAuthTime = 1700000000123ull;
    global->m_nServerId = 12;
    global->setFeedbackUrl(server.url("/fb"));
    // Only the first 76 characters are compared, up to the first letter after "mod=m&". This pins
    // the session fields and their order but not the rest of the body.
    EXPECT_EQ(mgr->buildPostBody(3, "a", "m", "{}", 1700000000).substr(0, 76),
              "seq=3&uid=1001&openid=oid&act=a&auth_key=key&auth_time=1700000000123&mod=m&a");
    // The feedback request is a GET to the /fb route set above. Its query carries the server id
    // and open id from the session data.
    mgr->RequestGetFeedBackScriptHandler("hi", 0);
    pump();
    EXPECT_EQ(lastParam("sid"), "12");
    EXPECT_EQ(lastParam("openid"), "oid");
}

TEST_F(RequestSourcesTest, ServerTimeGoesToTheUserDataClock) {
    answer("{\"code\":0,\"serverTime\":1700000000}");
    EXPECT_EQ(CUserdata::GetInst()->getServerTime(), 1700000000);
    answer("{\"code\":0,\"serverTime\":1099511627776}");   // beyond the clock: ignored
    EXPECT_EQ(CUserdata::GetInst()->getServerTime(), 1700000000);
}

TEST_F(RequestSourcesTest, RequestTimeComesFromTheDeviceClock) {
    cocos2d::DeviceClock::set(0.0, 1600000000.0);
    const std::string body = answer("{\"code\":0}");
    cocos2d::DeviceClock::advance(86400);
    const std::string later = answer("{\"code\":0}");
    // Starting at 1600000000 and advancing by 86400 gives 1600086400, so each body's stime is the
    // device clock at send time.
    EXPECT_NE(body.find("&stime=1600000000"), std::string::npos) << body;
    EXPECT_NE(later.find("&stime=1600086400"), std::string::npos) << later;
}

TEST_F(RequestSourcesTest, DayCheckWaitsForALoginDayFromARealServerTime) {
    // A mark made while the server time is 0 sets no login day. The check below therefore still
    // reports out of date.
    CUserdata::GetInst()->setServerTime(0);
    PlayerCore::markLoginDateDigital();   // the start-up mark
    CUserdata::GetInst()->setServerTime(1700000000);
    EXPECT_TRUE(PlayerCore::isLoginOutOfDate());
    EXPECT_FALSE(PlayerCore::hasServerLoginDay());
    PlayerCore::markLoginDateDigital();   // the game-login reply
    EXPECT_TRUE(PlayerCore::hasServerLoginDay());
    EXPECT_FALSE(PlayerCore::isLoginOutOfDate());
    CUserdata::GetInst()->setServerTime(1700000000 + 86400);
    // Moving the server time 86400 forward passes the stored login day, so it is out of date
    // again.
    EXPECT_TRUE(PlayerCore::isLoginOutOfDate());
}

}  // namespace
