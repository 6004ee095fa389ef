// A Lua engine whose state carries the binding surface, the stub script
// tree, the tables of tests/fixtures/user, and an empty object manager and
// user data for each test. Chunks run through lua(), which answers their
// results as one text so that rows of cases read as they are written.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "CCFileUtils.h"
#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "CCUserDefault.h"
#include "LuaCocos2d.h"
#include "app/ClientServices.h"
#include "client_scope.h"
#include "core/json/CSJsonDictionary.h"
#include "core/script/ScriptEngine.h"
#include "data/GameDataMgr.h"
#include "data/global/GlobalData.h"
#include "data/object/GKGemObject.h"
#include "data/object/GKMaterialObject.h"
#include "data/object/GKObjectManager.h"
#include "data/object/GKRoleCardObject.h"
#include "data/player/VipProfile.h"
#include "data/user/Userdata.h"
#include "lua.hpp"
#include "script_stubs.h"
#include "test_support.h"
#include "tolua++.h"

namespace bindtest {

namespace stubs = testsupport::scriptstubs;

class BindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As the client's main does; installed before the stub scope makes
        // the engine, whose state registers the surface.
        ClientServices::setScriptBindings(&InstallScriptBindings, &UninstallScriptBindings);
        client.emplace(services());
        cocos2d::CCFileUtils::setCachesDirectory(caches.path());
        auto* files = cocos2d::CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(testsupport::fixture("user"));
        files->purgeCachedEntries();
        scripts.emplace();
        // compact(json): the text without its layout, for comparing.
        ASSERT_EQ(lua("function compact(text) return (text:gsub('%s+', '')) end"), "");
        stubs::clear();
    }
    void TearDown() override {
        client.reset();
        scripts.reset();
    }

    // The rows of the client's service table the fixture's tests need.
    virtual testsupport::ClientScope::Services services() const { return {"script bindings"}; }

    static lua_State* state() { return GetLuaState(); }

    // Runs a chunk. Its results joined by "|": strings as they are, other
    // values as tostring writes them, userdata as "<" + its tolua type +
    // ">"; a chunk that raises gives "error: " + the message.
    static std::string lua(const std::string& chunk) {
        lua_State* L = state();
        const int top = lua_gettop(L);
        if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
            std::string message = std::string("error: ") + lua_tostring(L, -1);
            lua_settop(L, top);
            return message;
        }
        std::string out;
        for (int i = top + 1; i <= lua_gettop(L); ++i) {
            if (i > top + 1) out += "|";
            if (lua_type(L, i) == LUA_TUSERDATA) {
                out += std::string("<") + tolua_typename(L, i) + ">";
                lua_pop(L, 1);
            } else {
                lua_getglobal(L, "tostring");
                lua_pushvalue(L, i);
                lua_call(L, 1, 1);
                out += lua_tostring(L, -1);
                lua_pop(L, 1);
            }
        }
        lua_settop(L, top);
        return out;
    }

    // What the main layer and the login flow do with a game-login reply
    // (tests/fixtures/user/login_reply.json): the objects and login values
    // of an earlier reply dropped, an empty stack for every material, gem
    // and hero-card row, a self object, then the reply's walk and its
    // server time.
    static void login(const std::string& fixtureName = "user/login_reply.json") {
        cs::CSJsonDictionary reply;
        ASSERT_TRUE(reply.initWithDescription(testsupport::readFile(testsupport::fixture(fixtureName)).c_str()));
        CGKObjectManager* objects = CGKObjectManager::GetInst();
        objects->ClearAllObject();
        CUserdata::GetInst()->ReLoadClearData();
        objects->CreateEmptyStacks();
        objects->CreateGKObject(0, OBJECT_TYPE_SELF);
        CUserdata::GetInst()->ParseJsonUserData(&reply);
        CUserdata::GetInst()->setServerTime(reply.getItemIntValue("serverTime", 0));
    }

    // Every recorded script call as "name(arg,arg)", in order.
    static std::string callLog() {
        std::string out;
        for (const auto& c : stubs::calls()) {
            if (!out.empty()) out += " ";
            out += c.name + "(";
            for (size_t i = 0; i < c.args.size(); ++i) out += (i ? "," : "") + c.args[i];
            out += ")";
        }
        return out;
    }

    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir caches;
    testsupport::LogCapture log;
    std::optional<testsupport::ScriptStubScope> scripts;
};

}  // namespace bindtest
