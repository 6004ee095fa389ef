// The game-login reply walk: every object kind, the team lists, the kept
// texts and the processors, in the walk's fixed order; a second login
// clears and rebuilds.
#include <gtest/gtest.h>

#include <memory>

#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "core/script/ScriptEngine.h"
#include "data/GKTools.h"
#include "data/object/GKEquipObject.h"
#include "data/object/GKRoleObject.h"
#include "data/player/PlayerCore.h"
#include "lua.hpp"
#include "tolua_fix.h"
#include "user_fixture.h"

using namespace usertest;
namespace stubs = testsupport::scriptstubs;

namespace {

// The fixture replays a game-login reply the way the login flow does and records which script
// hooks fired.
class LoginReplyTest : public UserTest {
protected:
    // What the login flow does with a game-login reply.
    void login(const char* fixtureName) {
        // The reply is read from a JSON fixture, and the unique_ptr frees the dictionary when
        // login returns.
        std::unique_ptr<cs::CSJsonDictionary> reply(
            dict(testsupport::readFile(testsupport::fixture(fixtureName))));
        // Objects and user data are cleared first, so a second login rebuilds from nothing rather
        // than adding to the first.
        CGKObjectManager::GetInst()->ClearAllObject();
        CUserdata::GetInst()->ReLoadClearData();
        makeStacks();
        // The self object, id 0, exists before the walk so the walk has a player record to fill.
        CGKObjectManager::GetInst()->CreateGKObject(0, OBJECT_TYPE_SELF);
        CUserdata::GetInst()->ParseJsonUserData(reply.get());
        // The server time is taken after the walk, and a reply without serverTime sets 0.
        CUserdata::GetInst()->setServerTime(reply->getItemIntValue("serverTime", 0));
    }
    // A script handler that records its text under name.
    int recordingHandler(const char* name) {
        // Compiles a one-line chunk that returns a function recording its text under name, then
        // registers that function with toluafix_ref_function to get a handler id.
        lua_State* L = GetLuaEngine()->getLuaStack()->getLuaState();
        const int top = lua_gettop(L);
        std::string chunk = std::string("return function(text) require('ceremony/stubs/recorder').record('") + name +
                            "', text) end";
        EXPECT_EQ(luaL_dostring(L, chunk.c_str()), 0);
        const int id = toluafix_ref_function(L, -1, 0);
        // Resetting the top drops the compiled function from the Lua stack; the reference keeps it
        // alive.
        lua_settop(L, top);
        return id;
    }
    static bool handlerAlive(int handler) {
        cocos2d::CCLuaStack* stack = GetLuaEngine()->getLuaStack();
        const int top = lua_gettop(stack->getLuaState());
        // pushFunctionByHandler fails once the handler's reference has been removed, and the
        // settop undoes the push when it succeeds.
        bool alive = stack->pushFunctionByHandler(handler);
        lua_settop(stack->getLuaState(), top);
        return alive;
    }
    // The recorded call names, without the stat queries that sorting makes.
    static std::vector<std::string> callNames() {
        std::vector<std::string> names;
        for (const auto& call : stubs::calls()) {
            if (call.name == "getEquipAttrById" || call.name == "getRoleFightForceById") continue;
            names.push_back(call.name);
        }
        return names;
    }
};

TEST_F(LoginReplyTest, FullReplyFillsEveryKindInOrder) {
    CUserdata* user = CUserdata::GetInst();
    // Two processors are registered: one for the reply's legion member and one for a member the
    // reply lacks.
    const int legion = recordingHandler("legionProcessor");
    const int absent = recordingHandler("absentProcessor");
    user->registerLoginUserProcessor("legion", legion);
    user->registerLoginUserProcessor("nothing_here", absent);
    login("user/login_reply.json");

    // Self object.
    CGKSelfObject* self = PlayerCore::getSelfObject();
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(PlayerCore::getPlayerName(), "Cao Cao");
    EXPECT_EQ(PlayerCore::getPlayerLevel(), 2);
    EXPECT_EQ(PlayerCore::getGoldValue(), 1000);
    EXPECT_EQ(PlayerCore::getPlayerVIP(), 3);
    EXPECT_EQ(self->GetPlayerMark()->tutorial, 7);
    EXPECT_EQ(self->GetEquipBagInfo()->size, 60);
    EXPECT_EQ(self->GetTavernInfo()->cash_count, 2);
    EXPECT_EQ(self->getRoleTrainMap()->at(1).level, 2);
    EXPECT_EQ(PlayerCore::getGoldMineOccupiedTimes(), 2);
    EXPECT_EQ(PlayerCore::getCashAccumulated(), 60);
    EXPECT_EQ(PlayerCore::getActiveMonthPlayerLeftDays(), 9);
    EXPECT_EQ(PlayerCore::getSignData()->count, 5);
    EXPECT_EQ(PlayerCore::getLoginData()->count, 4);

    // User data.
    EXPECT_EQ(PlayerCore::getPlayerUID(), 424242);
    EXPECT_EQ(user->getFarmTime(), 1700000100);
    EXPECT_EQ(user->getServerOpenTime(), 1699900000);   // a numeric text
    EXPECT_EQ(user->getServerTime(), 1700000000);
    EXPECT_EQ(user->GetTeamList(), (std::vector<unsigned int>{12, 0, 11}));   // names "1", "10", "2"
    // The back team keeps slot 2 at 0, and hero 0 is not counted as a helper.
    EXPECT_EQ(user->GetBackTeamMap(), (std::map<int, int>{{1, 13}, {2, 0}}));
    EXPECT_TRUE(PlayerCore::isAssignRole(12));
    EXPECT_TRUE(PlayerCore::isRoleHelper(13));
    EXPECT_FALSE(PlayerCore::isRoleHelper(0));

    // Objects.
    EXPECT_EQ(PlayerCore::getRoleCount(), 2);
    ASSERT_NE(PlayerCore::getRoleObjectByID(11), nullptr);
    EXPECT_EQ(PlayerCore::getRoleObjectByID(11)->GetRoleLevel(), 3);
    EXPECT_EQ(PlayerCore::getRoleObjectByID(11)->getEquipIdByType("weapon"), 502);
    EXPECT_EQ(PlayerCore::getFightersCount(), 2);
    ASSERT_NE(PlayerCore::getEquipObjectByID(502), nullptr);
    // Hero 11 wears equipment 502, so 502's owner is 11.
    EXPECT_EQ(PlayerCore::getEquipObjectByID(502)->GetOwnerID(), 11);
    EXPECT_EQ(PlayerCore::getEquipObjectByID(501)->GetTableID(), 3002);
    // Only 501 and 502 exist; 503 has no equipment object.
    EXPECT_EQ(PlayerCore::getEquipObjectByID(503), nullptr);
    EXPECT_EQ(CGKObjectManager::GetInst()->GetEquipList().size(), 2u);
    EXPECT_EQ(PlayerCore::getRoleCardObjectByID(12)->GetCount(), 3);
    EXPECT_EQ(PlayerCore::getRoleCardObjectByID(13)->GetCount(), 1);
    EXPECT_EQ(PlayerCore::getMaterialCount(101), 3);
    EXPECT_EQ(PlayerCore::getMaterialCount(102), 0);      // not a number
    // 70000 minus 65536 is 4464, so a 16-bit cut would have filed the stack under material 4464.
    EXPECT_EQ(PlayerCore::getMaterialCount(4464), 0);     // 70000 is not cut to 16 bits
    EXPECT_EQ(PlayerCore::getGemObjectByID(2105)->GetCount(), 2);
    // 65548 minus 65536 is 12, yet card 12 keeps its count of 3.
    EXPECT_EQ(PlayerCore::getRoleCardObjectByID(12)->GetCount(), 3);   // 65548 does not reach card 12
    // The record without an id is skipped with one log line instead of making an object.
    EXPECT_EQ(log.count("has no id, skipped"), 1u);

    // Kept texts, in the facade's styled layout.
    auto styled = [](const char* json) {
        cs::CSJsonDictionary d;
        d.initWithDescription(json);
        return d.getDescription();
    };
    EXPECT_EQ(user->getSignInJsonData(),
              styled(R"({"first": 1, "records": 6, "count": 5, "current": 2, "got": {"1": 1}})"));
    EXPECT_EQ(user->getLoginJsonData(), styled(R"({"count": 4, "got": {"1": 1}})"));
    EXPECT_EQ(user->getSystemRewardJsonData(), styled(R"({"1": 1, "2": 0})"));
    EXPECT_EQ(user->getChallengeTowerJsonData(), styled(R"({"floor": 3, "best": 12})"));

    // Scripts, in the walk's order: the mark, the processors, the equipment,
    // the heroes, the cards, the team, the items, the legion.
    const std::vector<std::string> expected = {
        "setPlayerGuideStepIDAPI",                                                  // mark
        "legionProcessor",                                                          // processors
        "createEquipItemAPI", "createSelectEquipItemAPI", "createSelectEquipItemAPI",  // equipment
        "createRoleItemAPI", "createRoleItemAPI",                                   // heroes
        "createCardItemAPI", "createCardItemAPI",                                   // hero cards
        "teammemberChangedAPI",                                                     // team
        "createMaterialItemAPI", "createGemItemAPI",                                // inventory
        "setLegionDataAPI",                                                         // legion
    };
    EXPECT_EQ(callNames(), expected);
    // The processor receives its member's value as JSON text, the same text setLegionDataAPI gets.
    EXPECT_EQ(stubs::callsTo("legionProcessor")[0].args[0], styled(R"({"id": 77, "name": "Wolves"})"));
    // The processor for the absent member never runs.
    EXPECT_EQ(stubs::count("absentProcessor"), 0u);
    EXPECT_EQ(stubs::count("teammemberChangedAPI"), 1u);
    ASSERT_EQ(stubs::count("setLegionDataAPI"), 1u);
    EXPECT_EQ(stubs::callsTo("setLegionDataAPI")[0].args[0], styled(R"({"id": 77, "name": "Wolves"})"));
    // The mark's tutorial step reaches the script as the text "7".
    EXPECT_EQ(stubs::callsTo("setPlayerGuideStepIDAPI")[0].args[0], "7");

    // Processors fire once and are released, present or not.
    EXPECT_TRUE(user->GetLoginUserProcessors().empty());
    EXPECT_FALSE(handlerAlive(legion));
    EXPECT_FALSE(handlerAlive(absent));
}

TEST_F(LoginReplyTest, SecondLoginClearsAndRebuilds) {
    CUserdata* user = CUserdata::GetInst();
    // The first login builds hero 11 and equipment 502, and the second reply contains neither.
    login("user/login_reply.json");
    CGKObject* oldHero = PlayerCore::getRoleObjectByID(11);
    ASSERT_NE(oldHero, nullptr);
    // Clearing the recorded calls makes the counts below cover the second login only.
    stubs::clear();
    login("user/login_reply_second.json");

    // Clearing at login removes hero 11 and equipment 502, since the second reply does not bring
    // them back.
    EXPECT_EQ(PlayerCore::getRoleObjectByID(11), nullptr);
    EXPECT_EQ(PlayerCore::getRoleCount(), 1);
    EXPECT_EQ(PlayerCore::getEquipObjectByID(502), nullptr);
    EXPECT_TRUE(CGKObjectManager::GetInst()->GetEquipList().empty());
    EXPECT_EQ(PlayerCore::getPlayerLevel(), 3);
    EXPECT_EQ(PlayerCore::getMaterialCount(101), 0);   // fresh stacks, not added to the old ones
    EXPECT_EQ(PlayerCore::getMaterialCount(102), 1);
    EXPECT_EQ(PlayerCore::getRoleCardObjectByID(12)->GetCount(), 1);
    EXPECT_EQ(user->GetTeamList(), std::vector<unsigned int>{13});
    // The farm and open times that the second reply lacks go back to 0.
    EXPECT_EQ(user->getFarmTime(), 0);
    EXPECT_EQ(user->getServerOpenTime(), 0);
    EXPECT_EQ(user->getServerTime(), 1700086400);
    // Members the second reply lacks: the back team and the tower text stay,
    // the system reward text empties.
    EXPECT_EQ(user->GetBackTeamMap().size(), 2u);
    EXPECT_FALSE(user->getChallengeTowerJsonData().empty());
    EXPECT_EQ(user->getSystemRewardJsonData(), "");
    // The second reply has no legion member, so there is no legion call; the team hook still fires
    // once.
    EXPECT_EQ(stubs::count("setLegionDataAPI"), 0u);
    EXPECT_EQ(stubs::count("teammemberChangedAPI"), 1u);
}

TEST_F(LoginReplyTest, ReplyWithoutDataChangesNothing) {
    CUserdata* user = CUserdata::GetInst();
    const int handler = recordingHandler("waiting");
    user->registerLoginUserProcessor("legion", handler);
    makeSelf();
    // Three replies carry no data object: one without it, one with a scalar data value, and a null
    // pointer; each leaves the player and the processor queue untouched.
    std::unique_ptr<cs::CSJsonDictionary> reply(dict(R"({"code": 0, "_id": 5})"));
    user->ParseJsonUserData(reply.get());
    std::unique_ptr<cs::CSJsonDictionary> scalar(dict(R"({"code": 0, "data": 5})"));
    user->ParseJsonUserData(scalar.get());
    user->ParseJsonUserData(nullptr);
    EXPECT_EQ(PlayerCore::getPlayerUID(), 0);
    EXPECT_EQ(user->GetLoginUserProcessors().size(), 1u);   // still queued
    EXPECT_TRUE(handlerAlive(handler));
    EXPECT_EQ(stubs::count("waiting"), 0u);
}

TEST_F(LoginReplyTest, TwoProcessorsForOneMemberRunInOrderOnce) {
    CUserdata* user = CUserdata::GetInst();
    // Two processors for the same member queue in registration order.
    user->registerLoginUserProcessor("legion", recordingHandler("first"));
    user->registerLoginUserProcessor("legion", recordingHandler("second"));
    user->registerDuplicateProcessor("duplicate", recordingHandler("never"));
    makeSelf();
    std::unique_ptr<cs::CSJsonDictionary> reply(dict(R"({"data": {"legion": {"id": 1}, "duplicate": {"1": 2}}})"));
    user->ParseJsonUserData(reply.get());
    // Parsing the same reply twice runs each processor once, because the first walk consumes and
    // releases them.
    user->ParseJsonUserData(reply.get());
    std::vector<std::string> fired;
    for (const std::string& name : callNames()) {
        if (name == "first" || name == "second" || name == "never") fired.push_back(name);
    }
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(user->GetDuplicateProcessors().size(), 1u);   // queued, never dispatched
}

TEST_F(LoginReplyTest, KeptTextsFromTheScripts) {
    CUserdata* user = CUserdata::GetInst();
    EXPECT_EQ(user->getMarkJsonData(), "");   // no self object
    CGKSelfObject* self = makeSelf();
    EXPECT_EQ(user->getMarkJsonData(), "");   // no mark record
    // The kept mark text is re-read through a dictionary: first_login is not among its ten items,
    // and tutorial_open, unset here, reads -1 rather than the default 0.
    user->setMarkJsonData(R"({"tutorial": 4, "first_login": 1, "login_days": 2})");
    cs::CSJsonDictionary mark;
    ASSERT_TRUE(mark.initWithDescription(user->getMarkJsonData().c_str()));
    EXPECT_EQ(mark.getItemIntValue("tutorial", -1), 4);
    EXPECT_EQ(mark.getItemIntValue("tutorial_open", 0), -1);
    EXPECT_EQ(mark.getItemIntValue("login_days", -1), 2);
    EXPECT_EQ(mark.getItemCount(), 10);
    EXPECT_FALSE(mark.isKeyValidate("first_login"));

    user->setSignInJsonData(R"({"count": 2, "current": 1})");
    EXPECT_EQ(self->GetSign()->count, 2);
    // Text that does not parse as JSON leaves the sign record unchanged.
    user->setSignInJsonData("not json");
    EXPECT_EQ(self->GetSign()->count, 2);
    user->setLoginJsonData(R"({"count": 8})");
    EXPECT_EQ(PlayerCore::getLoginData()->count, 8);
    user->setSystemRewardJsonData("{\"a\":1}");
    // A kept text comes back in the dictionary's layout: a three-space indent, " : " between name
    // and value, and a final line break.
    EXPECT_EQ(user->getSystemRewardJsonData(), "{\n   \"a\" : 1\n}\n");
    user->setChallengeTowerJsonData("floor=3; not json");
    // Tower text that is not JSON is kept as given.
    EXPECT_EQ(user->getChallengeTowerJsonData(), "floor=3; not json");

    // The legion record goes to the scripts as JSON text, borrowed.
    std::unique_ptr<cs::CSJsonDictionary> legion(dict(R"({"id": 3})"));
    // The first call sends the record's text once, and the null call sends nothing.
    user->ParseLegionData(legion.get());
    user->ParseLegionData(nullptr);
    ASSERT_EQ(stubs::count("setLegionDataAPI"), 1u);
    EXPECT_EQ(stubs::callsTo("setLegionDataAPI")[0].args[0], legion->getDescription());
    // The caller's dictionary is still whole after the call.
    EXPECT_EQ(legion->getItemIntValue("id", 0), 3);
}

TEST_F(LoginReplyTest, OneHeroFromJson) {
    makeSelf();
    // createRoleByJson creates hero 12 on first sight and updates its level on the second.
    GK_TOOLS::createRoleByJson(R"({"id": 12, "level": 4})");
    ASSERT_NE(PlayerCore::getRoleObjectByID(12), nullptr);
    EXPECT_EQ(PlayerCore::getRoleObjectByID(12)->GetRoleLevel(), 4);
    GK_TOOLS::createRoleByJson(R"({"id": 12, "level": 6})");   // refreshed, not doubled
    EXPECT_EQ(PlayerCore::getRoleCount(), 1);
    EXPECT_EQ(PlayerCore::getRoleObjectByID(12)->GetRoleLevel(), 6);
    // checkHero runs once per accepted record, so twice here.
    EXPECT_EQ(stubs::count("checkHero"), 2u);
    // A record without an id logs one line and adds nothing; text that is not JSON adds nothing
    // either.
    GK_TOOLS::createRoleByJson(R"({"level": 1})");
    GK_TOOLS::createRoleByJson("not json");
    EXPECT_EQ(PlayerCore::getRoleCount(), 1);
    EXPECT_EQ(log.count("hero record without an id"), 1u);
}

// Each hero takes the first member, in name order, whose name reads as its
// id, which need not be the member that named the hero.
TEST_F(LoginReplyTest, HeroesTakeTheFirstMemberNamedByTheirId) {
    makeSelf();
    // Members walk in name order "05", "10", "5", "8", "9"; hero 5 comes from both "05" and "5"
    // but is made once and takes "05" (level 2), the first member reading as 5; hero 9 takes
    // member "9" (id 8, level 6), hero 8 takes "8" (level 4), and hero 11 finds no member.
    std::unique_ptr<cs::CSJsonDictionary> reply(dict(R"({"data": {"role": {
        "05": {"id": 5, "level": 2}, "5": {"id": 5, "level": 3},
        "8": {"id": 9, "level": 4}, "9": {"id": 8, "level": 6},
        "10": {"id": 11, "level": 7}}}})"));
    CUserdata::GetInst()->ParseJsonUserData(reply.get());
    // The reply is freed before the checks, so the heroes must not rely on it.
    reply.reset();
    EXPECT_EQ(PlayerCore::getRoleCount(), 4);   // 5 (once), 9, 8, 11
    EXPECT_EQ(PlayerCore::getRoleObjectByID(5)->GetRoleLevel(), 2);
    EXPECT_EQ(PlayerCore::getRoleObjectByID(9)->GetRoleLevel(), 6);
    EXPECT_EQ(PlayerCore::getRoleObjectByID(9)->GetID(), 8);
    EXPECT_EQ(PlayerCore::getRoleObjectByID(8)->GetRoleLevel(), 4);
    EXPECT_EQ(PlayerCore::getRoleObjectByID(11)->GetID(), -1);   // no member "11": no record
    // Three records are found, for heroes 5, 9 and 8; hero 11 has none.
    EXPECT_EQ(stubs::count("createRoleItemAPI"), 3u);
}

}  // namespace
