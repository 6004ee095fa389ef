// The player facade, the user data, the login globals, the data helpers
// and the VIP limit as scripts use them, from Lua against the stub scripts:
// currencies, objects made on demand, the kept texts and the server clock,
// the one-shot login-user processors, the gift-code exchange.
#include "binding_fixture.h"
#include "loopback_server.h"
#include "tolua_fix.h"

namespace bindtest {
namespace {

class PlayerBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        login();
        // Cleared after login, so callLog() holds only the stub calls made by the test's own Lua,
        // not those from the login reply.
        stubs::clear();
    }
    // Pushes whatever the tolua ref table holds under the id and checks that it is still a
    // function. It pops that value, so the Lua stack keeps its height. A false answer means the
    // binding has let go of the handler.
    static bool handlerAlive(int handler) {
        lua_State* L = state();
        toluafix_get_function_by_refid(L, handler);
        const bool alive = lua_isfunction(L, -1);
        lua_pop(L, 1);
        return alive;
    }
};

TEST_F(PlayerBindingTest, CurrenciesLevelAndTeam) {
    // addGoldDelta returns nothing, so select('#') gives 0. Taking 5000 from 1000 leaves 0, not a
    // negative balance.
    EXPECT_EQ(lua("local gold = PlayerCore:getGoldValue() "
                  "return gold, select('#', PlayerCore:addGoldDelta(-5000)), PlayerCore:getGoldValue()"),
              "1000|0|0");
    // addPlayerExp returns nothing as well. Cash reads 43 after the -7 delta.
    EXPECT_EQ(lua("local n = select('#', PlayerCore:addPlayerExp(50)) PlayerCore:addCashDelta(-7) "
                  "return n, PlayerCore:getCashValue(), PlayerCore:getPlayerLevel(), PlayerCore:getPlayerVIP()"),
              "0|43|2|3");
    // A nil name clears the name to an empty string; it does not keep 'Liu Bei'.
    EXPECT_EQ(lua("PlayerCore:setPlayerName('Liu Bei') PlayerCore:setPlayerName(nil) return PlayerCore:getPlayerName()"),
              "");
    // The team JSON maps slot indexes to role ids, with 0 in an empty slot. Two slots hold roles
    // and getFightersCount answers 2.
    EXPECT_EQ(lua("return compact(PlayerCore:getPlayerTeamJson()), PlayerCore:isAssignRole(11), "
                  "PlayerCore:isRoleHelper(13), PlayerCore:getFightersCount()"),
              "{\"0\":12.0,\"1\":0.0,\"2\":11.0}|true|true|2");
    // Cleared so the next callLog() shows only what the team setter calls.
    stubs::clear();
    // The Lua key "1" lands in slot "0", and the setter calls teammemberChangedAPI exactly once.
    EXPECT_EQ(lua("PlayerCore:setPlayerTeamByJsonStr('{\"1\": 11}') return compact(PlayerCore:getPlayerTeamJson())"),
              "{\"0\":11.0}");
    EXPECT_EQ(callLog(), "teammemberChangedAPI()");
    // Only role 11 is left in the team, so the stubbed 11 * 2 gives a fight force of 22.
    stubs::setReturn("getRoleFightForceById", "function(id) return id * 2 end");
    EXPECT_EQ(lua("return PlayerCore:getPlayerFightForce()"), "22");
}

TEST_F(PlayerBindingTest, ObjectsOfThePlayer) {
    // Ids the player does not hold give nil, not an empty object. Held objects come back as their
    // own classes.
    EXPECT_EQ(lua("return PlayerCore:getRoleObjectByID(99), PlayerCore:getRoleCardObjectByID(99), "
                  "PlayerCore:getEquipObjectByID(99), PlayerCore:getSelfObject(), PlayerCore:getRoleObjectByID(12)"),
              "nil|nil|nil|<CGKSelfObject>|<CGKRoleObject>");
    // Gem and material stacks are made on demand, bound to no row, and kept.
    EXPECT_EQ(lua("local gem = PlayerCore:getGemObjectByID(2999) "
                  "return gem, gem:GetCount(), rawequal(gem, CGKObjectManager:GetInst():GetGKObject(2999, 5))"),
              "<CGKGemObject>|0|true");
    // An unknown material counts 0 and has an empty name, but asking leaves an object of type 4 in
    // the manager. A material in the table has its name.
    EXPECT_EQ(lua("return PlayerCore:getMaterialCount(5555), PlayerCore:getMaterialNameByID(5555), "
                  "CGKObjectManager:GetInst():GetGKObject(5555, 4) ~= nil, PlayerCore:getMaterialNameByID(101)"),
              "0||true|Ore");
    // Two known ids answer 2, and an id found nowhere answers 1.
    EXPECT_EQ(lua("return PlayerCore:getSoldierTypeByID(12), PlayerCore:getSoldierTypeByID(1001), "
                  "PlayerCore:getSoldierTypeByID(4242)"),
              "2|2|1");
}

TEST_F(PlayerBindingTest, UserDataTextsAndTheServerClock) {
    // After login, GetCurrentTime answers the same value as getServerTime.
    EXPECT_EQ(lua("local u = CUserdata:GetInst() return u, u:getServerTime(), u:getServerOpenTime(), "
                  "u:getFarmTime(), GK_TOOLS:GetCurrentTime()"),
              "<CUserdata>|1700000000|1699900000|1700000100|1700000000");
    // The tower text is stored as given, even when it is not JSON. The login JSON is the one the
    // login reply held.
    EXPECT_EQ(lua("local u = CUserdata:GetInst() u:setChallengeTowerJsonData('not json') "
                  "return u:getChallengeTowerJsonData(), compact(u:getLoginJsonData())"),
              "not json|{\"count\":4,\"got\":{\"1\":1}}");
    // Storing mark data with a tutorial key also moves the self object's guide step and reports
    // the step to the scripts, as the call log below shows.
    EXPECT_EQ(lua("local u = CUserdata:GetInst() u:setMarkJsonData('{\"tutorial\": 4}') "
                  "return PlayerCore:getSelfObject():GetGuideStepID(), compact(u:getMarkJsonData()):find('\"tutorial\":4') ~= nil"),
              "4|true");
    EXPECT_EQ(callLog(), "setPlayerGuideStepIDAPI(4)");
}

TEST_F(PlayerBindingTest, DataHelpers) {
    // For a key with no text, two values come back, both the key itself.
    EXPECT_EQ(lua("return GK_TOOLS:GetTextForCfg('E_STR_CELL')"), "E_STR_CELL|E_STR_CELL");
    // Two three-byte characters plus "ab" give 4, so the length counts characters, not the 8
    // bytes.
    EXPECT_EQ(lua("return GK_TOOLS:getNameLen('\xe4\xb8\xad\xe6\x96\x87" "ab'), GK_TOOLS:getGemLevel(2105), "
                  "GK_TOOLS:getGemLevel(0), GK_TOOLS:getMaxRoleSeatCount()"),
              "4|5|0|6");
    const std::string hero = "{\"id\": 13, \"level\": 2, \"xp\": 150}";
    // createRoleByJson returns the JSON it was given and registers role 13 at the level it names.
    EXPECT_EQ(lua("return GK_TOOLS:createRoleByJson('" + hero + "'), PlayerCore:getRoleObjectByID(13):GetRoleLevel()"),
              hero + "|2");
    // createRoleItemAPI is called before checkHero.
    EXPECT_EQ(callLog(), "createRoleItemAPI(13) checkHero()");
    stubs::clear();
    // The gold award turns 1000 into 1005. The month card's left_days is stored as given.
    EXPECT_EQ(lua("GK_TOOLS:ParseAwardJson('[[\"material\", \"101\", 2], [\"user\", \"gold\", 5]]') "
                  "GK_TOOLS:ParseMonthCard('{\"got_day\": 20231114, \"left_days\": 4}') "
                  "return PlayerCore:getMaterialCount(101), PlayerCore:getGoldValue(), "
                  "PlayerCore:getActiveMonthPlayerLeftDays()"),
              "5|1005|4");
    // Only the material award reaches a stub API; the gold award and the month card call none.
    EXPECT_EQ(callLog(), "updateMaterialItemAPI(count,101)");
}

TEST_F(PlayerBindingTest, LoginUserProcessorsRunOnceAtTheNextReply) {
    // Each processor is keyed by a member of the login reply and gets that member as text. The
    // second key names a member the stub reply lacks.
    EXPECT_EQ(lua("got = {} local u = CUserdata:GetInst() "
                  "u:registerLoginUserProcessor('legion', function(text) got[#got + 1] = compact(text) end) "
                  "u:registerLoginUserProcessor('no_such_member', function() got[#got + 1] = 'never' end)"),
              "");
    // The handler ids are copied now so they can be checked after the processors have run.
    const std::vector<CUserdata::Processor> kept = CUserdata::GetInst()->GetLoginUserProcessors();
    ASSERT_EQ(kept.size(), 2u);
    // Only 'legion' fires, with its member; 'no_such_member' is never called.
    login();
    EXPECT_EQ(lua("return table.concat(got, ' ')"), "{\"id\":77,\"name\":\"Wolves\"}");
    // A second reply calls nothing more, because the processors run once.
    login();
    EXPECT_EQ(lua("return #got"), "1");
    // Both refs are released, including the one that was never called.
    for (const auto& p : kept) EXPECT_FALSE(handlerAlive(p.handler)) << p.name;
    // The second list keeps what it is given; nothing calls it.
    EXPECT_EQ(lua("CUserdata:GetInst():registerDuplicateProcessor('1', function() got[#got + 1] = 'dup' end)"), "");
    // A login reply calls no duplicate processor, and its handler stays referenced.
    login();
    EXPECT_EQ(lua("return #got"), "1");
    ASSERT_EQ(CUserdata::GetInst()->GetDuplicateProcessors().size(), 1u);
    EXPECT_TRUE(handlerAlive(CUserdata::GetInst()->GetDuplicateProcessors()[0].handler));
}

TEST_F(PlayerBindingTest, LoginGlobalsAndTheVipLimit) {
    EXPECT_EQ(lua("return CGlobalData:GetInst():getGameServerUrl()"), "");
    CGlobalData::GetInst()->m_strGameServer = "https://game.example/api";
    // The getter reads m_strGameServer itself, so setting the field is enough.
    EXPECT_EQ(lua("return CGlobalData:GetInst():getGameServerUrl()"), "https://game.example/api");

    // Cash answers 10 up to level 6 and 0 above it, giving a maximum of 6.
    stubs::setReturn("loadVipProfileInt", "function(level, key) return key == 'Cash' and level <= 6 and 10 or 0 end");
    EXPECT_EQ(lua("return VipProfile:getMaxVipLevel()"), "6");
    // A profile that answers 1 for every level still gives 6.
    stubs::setReturn("loadVipProfileInt", "1");
    EXPECT_EQ(lua("return VipProfile:getMaxVipLevel()"), "6");
}

TEST_F(PlayerBindingTest, GiftCodeExchange) {
    testsupport::LoopbackServer server;
    // The handler echoes the cdkey and uid query parameters back as JSON, so the reply shows
    // exactly what the client sent.
    server.server().Get("/cdkey", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("{\"code\":0,\"cdkey\":\"" + req.get_param_value("cdkey") + "\",\"uid\":" +
                            req.get_param_value("uid") + "}",
                        "application/json");
    });
    ASSERT_TRUE(server.start());
    // parseServerListData points the exchange at the loopback handler.
    ASSERT_TRUE(CUserdata::GetInst()->parseServerListData("{\"cdkey\":\"" + server.url("/cdkey") + "\"}"));
    // The key comes back with its space intact, and uid is the logged-in player's id.
    EXPECT_EQ(lua("return CUserdata:GetInst():getExchangeCDKey('GIFT 1')"),
              "{\"code\":0,\"cdkey\":\"GIFT 1\",\"uid\":424242}");
    // A failed transfer is an empty answer, never a script error.
    testsupport::RefusingPort refusing;
    // A URL on a port that refuses connections, so the transfer fails.
    const std::string closed = refusing.url() + "/cdkey";
    ASSERT_TRUE(CUserdata::GetInst()->parseServerListData("{\"cdkey\":\"" + closed + "\"}"));
    // The failed transfer answers an empty string.
    EXPECT_EQ(lua("return CUserdata:GetInst():getExchangeCDKey('GIFT 1')"), "");
}

}  // namespace
}  // namespace bindtest
