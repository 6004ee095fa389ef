// The request layer reaches the real scripts and the session and clock data.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCHttpClient.h"
#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "CCUserDefault.h"
#include "core/script/ScriptEngine.h"
#include "core/util/DeviceClock.h"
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

// Every test here builds its own server and manager. The shared HTTP client and director are torn
// down after each test, so the next test starts from new instances.
class ScriptServicesTest : public ::testing::Test {
protected:
    void SetUp() override { stubs::clear(); }
    void TearDown() override {
        cocos2d::extension::CCHttpClient::destroyInstance();
        CCDirector::purgeSharedDirector();
    }
    // One foreground request answered with body; what was sent lands in sent.
    void answer(const std::string& body, std::string* sent = nullptr) {
        testsupport::LoopbackServer server;
        std::mutex mutex;   // the server's thread writes what was sent
        std::string received;
        server.server().Post("/game", [&](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            received = req.body;
            res.set_content(body, "application/json");
        });
        server.start();
        CMessageMgr* mgr = CMessageMgr::GetNewInst(false);
        mgr->RequestPost(server.url("/game").c_str(), "get", "bag", "{}", nullptr, nullptr);
        // A failed ASSERT leaves only this helper, so the calling test goes on.
        ASSERT_TRUE(cocos2d::extension::CCHttpClient::getInstance()->waitForResponses(1, 20.0));
        cocos2d::extension::CCHttpClient::getInstance()->dispatchResponses();
        // The manager is released only after dispatch, because the reply callbacks run inside
        // dispatchResponses.
        mgr->release();
        std::lock_guard<std::mutex> lock(mutex);
        // The lock orders this read after the server thread's write. A null sent suits callers
        // that check only side effects such as the prompt or the server time.
        if (sent) *sent = received;
    }
    // The state comes from the running engine's stack, the same one that resolves handler ids.
    lua_State* L() { return GetLuaEngine()->getLuaStack()->getLuaState(); }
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
        std::string out = text ? std::string(text, len) : "nil";
        lua_settop(L(), top);
        return out;
    }

    testsupport::LogCapture log;
    // The stubs live for the whole test, so calls from every answer in it are recorded together.
    // SetUp clears them so earlier tests' calls don't count.
    testsupport::ScriptStubScope scripts;
};

TEST_F(ScriptServicesTest, ServerErrorsGoToTheErrorPrompt) {
    // The second reply has no code, so the prompt gets -1 and nil for the missing desc.
    for (const char* body : {"{\"code\":17,\"desc\":\"no gold\"}", "{\"data\":1}"}) answer(body);
    std::vector<testsupport::ScriptCall> calls = stubs::callsTo("ErrorMsgPromptAPI");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"17", "no gold"}));
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"-1", "nil"}));
}

TEST_F(ScriptServicesTest, ReplyReachesTheScriptHandlerWhichIsThenReleased) {
    testsupport::LoopbackServer server;
    server.server().Post("/game", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"code\":0,\"n\":3}", "application/json");
    });
    server.start();
    // The handler is registered before the request so its id can travel with RequestPost2.
    const int handler = handlerOf("function(text) REPLY_TEXT = text end");
    CMessageMgr* mgr = CMessageMgr::GetNewInst(false);
    mgr->RequestPost2(server.url("/game").c_str(), "get", "bag", "{}", handler);
    ASSERT_TRUE(cocos2d::extension::CCHttpClient::getInstance()->waitForResponses(1, 20.0));
    cocos2d::extension::CCHttpClient::getInstance()->dispatchResponses();

    // The handler sees the reply re-serialized with three-space indents and a trailing newline,
    // not the raw body.
    EXPECT_EQ(global("REPLY_TEXT"), "{\n   \"code\" : 0,\n   \"n\" : 3\n}\n");
    // After one call the id no longer resolves: the manager released the handler.
    EXPECT_EQ(GetLuaEngine()->getLuaStack()->pushFunctionByHandler(handler), false);
    mgr->release();
}

TEST_F(ScriptServicesTest, LoginValuesComeFromTheSessionData) {
    CGlobalData* global = CGlobalData::GetInst();
    global->m_nUid = 1001;
    global->m_strOpenId = "oid";
    global->m_strAuthKey = "key";
    global->m_uAuthTime = 1700000000123ull;
    global->m_nServerId = 12;
    testsupport::LoopbackServer server;
    std::mutex mutex;   // the server's thread writes what it saw
    httplib::Params seen;
    // The route is registered before start. seen is written on the server thread, hence the lock
    // around it here and below.
    server.server().Get("/fb", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        seen = req.params;
        res.set_content("{}", "application/json");
    });
    server.start();
    global->setFeedbackUrl(server.url("/fb"));
    CMessageMgr* mgr = CMessageMgr::GetNewInst(false);
    // Only the first 76 characters, through the letter after "mod=m&", are compared. The rest of
    // the body, including anything built from the passed time, is not checked.
    EXPECT_EQ(mgr->buildPostBody(3, "a", "m", "{}", 1700000000).substr(0, 76),
              "seq=3&uid=1001&openid=oid&act=a&auth_key=key&auth_time=1700000000123&mod=m&a");
    mgr->RequestGetFeedBackScriptHandler("hi", 0);
    ASSERT_TRUE(cocos2d::extension::CCHttpClient::getInstance()->waitForResponses(1, 20.0));
    cocos2d::extension::CCHttpClient::getInstance()->dispatchResponses();
    std::lock_guard<std::mutex> lock(mutex);
    // The server id 12 and open id oid set on the session data reach the feedback query.
    EXPECT_EQ(seen.find("sid")->second, "12");
    EXPECT_EQ(seen.find("openid")->second, "oid");
    mgr->release();
}

TEST_F(ScriptServicesTest, ServerTimeGoesToTheUserDataClock) {
    answer("{\"code\":0,\"serverTime\":1700000000}");
    EXPECT_EQ(CUserdata::GetInst()->getServerTime(), 1700000000);
    answer("{\"code\":0,\"serverTime\":1099511627776}");   // beyond the clock: ignored
    EXPECT_EQ(CUserdata::GetInst()->getServerTime(), 1700000000);
}

TEST_F(ScriptServicesTest, RequestTimeComesFromTheDeviceClock) {
    // A manual clock replaces the device clock, so stime moves only with explicit advances:
    // 1600000000, then 1600086400.
    ManualDeviceClock clock(1600000000);
    SetDeviceClock(&clock);
    std::string body;
    answer("{\"code\":0}", &body);
    clock.advance(86400);
    std::string later;
    answer("{\"code\":0}", &later);
    // The clock is a local, so it is unhooked before the test ends and nothing reads it afterward.
    // A failed ASSERT inside answer does not skip this line.
    SetDeviceClock(nullptr);
    EXPECT_NE(body.find("&stime=1600000000"), std::string::npos) << body;
    EXPECT_NE(later.find("&stime=1600086400"), std::string::npos) << later;
}

TEST_F(ScriptServicesTest, DayCheckWaitsForALoginDayFromARealServerTime) {
    testsupport::TempDir dir;
    CCFileUtils::setCachesDirectory(dir.path());   // the stored day lands in the temp folder
    // Purged so the shared defaults reopen under the temp folder instead of a store opened
    // earlier.
    CCUserDefault::purgeSharedUserDefault();
    // Clearing any stored login day first keeps a day left by another test from counting here.
    PlayerCore::forgetServerLoginDay();
    // A mark made at server time 0 sets no login day, so the check that follows still reports out
    // of date.
    CUserdata::GetInst()->setServerTime(0);
    PlayerCore::markLoginDateDigital();   // the start-up mark
    CUserdata::GetInst()->setServerTime(1700000000);
    EXPECT_TRUE(PlayerCore::isLoginOutOfDate());
    EXPECT_FALSE(PlayerCore::hasServerLoginDay());
    PlayerCore::markLoginDateDigital();   // the game-login reply
    EXPECT_TRUE(PlayerCore::hasServerLoginDay());
    EXPECT_FALSE(PlayerCore::isLoginOutOfDate());
    CUserdata::GetInst()->setServerTime(1700000000 + 86400);
    EXPECT_TRUE(PlayerCore::isLoginOutOfDate());
    // The day is cleared and the defaults purged again before dir goes away. The next test then
    // neither inherits the day nor keeps a store in the removed folder.
    PlayerCore::forgetServerLoginDay();
    CCUserDefault::purgeSharedUserDefault();
}

}  // namespace
