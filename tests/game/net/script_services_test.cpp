// The request layer's default services reach the real scripts and data.
#include <gtest/gtest.h>

#include <string>

#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCHttpClient.h"
#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "CCUserDefault.h"
#include "core/script/ScriptEngine.h"
#include "data/global/GlobalData.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"
#include "loopback_server.h"
#include "lua.hpp"
#include "net/MessageMgr.h"
#include "net/RequestServices.h"
#include "script_stubs.h"
#include "test_support.h"
#include "tolua_fix.h"

USING_NS_CC;
namespace stubs = testsupport::scriptstubs;

namespace {

class ScriptServicesTest : public ::testing::Test {
protected:
    void SetUp() override { stubs::clear(); }
    void TearDown() override {
        cocos2d::extension::CCHttpClient::destroyInstance();
        CCDirector::purgeSharedDirector();
    }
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
    testsupport::ScriptStubScope scripts;
};

TEST_F(ScriptServicesTest, ServerErrorsGoToTheErrorPrompt) {
    RequestServices* services = GetRequestServices();
    services->showServerError(17, "no gold");
    services->showServerError(-1, nullptr);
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
    const int handler = handlerOf("function(text) REPLY_TEXT = text end");
    CMessageMgr* mgr = CMessageMgr::GetNewInst(false);
    mgr->RequestPost2(server.url("/game").c_str(), "get", "bag", "{}", handler);
    ASSERT_TRUE(cocos2d::extension::CCHttpClient::getInstance()->waitForResponses(1, 20.0));
    cocos2d::extension::CCHttpClient::getInstance()->dispatchResponses();

    EXPECT_EQ(global("REPLY_TEXT"), "{\n   \"code\" : 0,\n   \"n\" : 3\n}\n");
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
    global->setFeedbackUrl("http://127.0.0.1:1/fb");
    RequestServices* services = GetRequestServices();
    EXPECT_EQ(services->uid(), 1001);
    EXPECT_EQ(services->openId(), "oid");
    EXPECT_EQ(services->authKey(), "key");
    EXPECT_EQ(services->authTime(), 1700000000123ull);
    EXPECT_EQ(services->serverId(), 12);
    EXPECT_EQ(services->feedbackUrl(), "http://127.0.0.1:1/fb");
    CMessageMgr* mgr = CMessageMgr::GetNewInst(false);
    EXPECT_EQ(mgr->buildPostBody(3, "a", "m", "{}", 1700000000).substr(0, 76),
              "seq=3&uid=1001&openid=oid&act=a&auth_key=key&auth_time=1700000000123&mod=m&a");
    mgr->release();
}

TEST_F(ScriptServicesTest, ServerTimeGoesToTheUserDataClock) {
    GetRequestServices()->setServerTime(1700000000);
    EXPECT_EQ(CUserdata::GetInst()->getServerTime(), 1700000000);
    GetRequestServices()->setServerTime(1LL << 40);   // beyond the clock: ignored
    EXPECT_EQ(CUserdata::GetInst()->getServerTime(), 1700000000);
}

TEST_F(ScriptServicesTest, DayCheckWaitsForALoginDayFromARealServerTime) {
    testsupport::TempDir dir;
    CCFileUtils::setCachesDirectory(dir.path());   // the stored day lands in the temp folder
    CCUserDefault::purgeSharedUserDefault();
    PlayerCore::forgetServerLoginDay();
    RequestServices* services = GetRequestServices();
    CUserdata::GetInst()->setServerTime(0);
    services->markLoginDateDigital();   // the start-up mark
    CUserdata::GetInst()->setServerTime(1700000000);
    EXPECT_TRUE(services->isLoginOutOfDate());
    EXPECT_FALSE(services->hasServerLoginDay());
    services->markLoginDateDigital();   // the game-login reply
    EXPECT_TRUE(services->hasServerLoginDay());
    EXPECT_FALSE(services->isLoginOutOfDate());
    CUserdata::GetInst()->setServerTime(1700000000 + 86400);
    EXPECT_TRUE(services->isLoginOutOfDate());
    PlayerCore::forgetServerLoginDay();
    CCUserDefault::purgeSharedUserDefault();
}

}  // namespace
