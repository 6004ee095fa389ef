// The login road goes on into the city, in process against the local
// server: after the enter button and the login bar the city panel stands
// with its buildings, and a tap on the farm (once the farm's time has
// come) harvests food on the server and on the client alike. The news
// act hands chat lines back in the shape the client's news readers take.
//
// The road fixture (server_kit.h) steps the director and waits for the
// worker threads before each frame, so a lost reply fails instead of
// hanging.
#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <functional>

#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCLuaEngine.h"
#include "CCScriptSupport.h"
#include "CCTouchDispatcher.h"
#include "ContentStore.h"
#include "LuaCocos2d.h"
#include "app/AppDelegate.h"
#include "app/ClientServices.h"
#include "PlayerStore.h"
#include "battle/BattleMan.h"
#include "battle/CopySceneMgr.h"
#include "battle/SlayFieldPanel.h"
#include "chat/ChatMgr.h"
#include "city/MainSceneMgr.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"
#include "login/LoginPanels.h"
#include "panels/CUIManager.h"
#include "script_stubs.h"
#include "server_kit.h"
#include "widgets/UIButton.h"

using namespace cocos2d;

namespace {

class CityRoad : public servertest::ClientRoad {
protected:
    void SetUp() override {
        services.push_back("city services");
        ClientRoad::SetUp();
        pointAt(kit.url(), "farmer");
    }
    // The player's food as the server keeps it.
    long long storedFood(int uid) {
        Json::Value state;
        kit.server->store().transact([&] { return kit.server->store().loadPlayer(uid, state); });
        return state["status"]["food"].asInt64();
    }
};

TEST_F(CityRoad, EnterLeadsIntoTheCityAndTheFarmHarvestsOnBothSides) {
    // Enter: past the login bar the city stands in the login screen's place.
    ASSERT_NO_FATAL_FAILURE(enterCity());
    CMainScenePanel* city = CMainSceneMgr::GetInst()->getPanel();
    ASSERT_NE(city, nullptr) << tail();
    EXPECT_FALSE(log.contains("open main city (not connected yet)"));
    std::string top;
    CUIManager::GetInstance()->getOrder()->getTopMost(top);
    EXPECT_EQ(top, "CMainScenePanel");
    EXPECT_NE(city->GetFarmBtn(), nullptr);
    EXPECT_EQ(testsupport::scriptstubs::count("NewsManager:launchNews"), 1u);
    EXPECT_EQ(testsupport::scriptstubs::count("DuplicateMgr:loginGetReward"), 1u);
    EXPECT_TRUE(exits.empty());

    // The farm is not ready yet: a tap sends nothing.
    const int uid = PlayerCore::getPlayerUID();
    ASSERT_GT(uid, 0);
    const int food = PlayerCore::getFoodValue();
    const long long stored = storedFood(uid);
    EXPECT_EQ(stored, food);
    tap(city->GetFarmBtn());
    EXPECT_FALSE(city->isHarvestPending());

    // Seven minutes later on both clocks the tap harvests.
    kit.clock += 420;
    CUserdata::GetInst()->setServerTime(static_cast<int>(kit.clock.load()));
    tap(city->GetFarmBtn());
    EXPECT_TRUE(city->isHarvestPending());
    ASSERT_TRUE(until([&] { return !city->isHarvestPending(); })) << tail();
    const int harvested = PlayerCore::getFoodValue() - food;
    EXPECT_GT(harvested, 0);
    EXPECT_EQ(storedFood(uid), stored + harvested);
    EXPECT_EQ(CUserdata::GetInst()->getFarmTime(), static_cast<int>(kit.clock.load()));
    EXPECT_EQ(testsupport::scriptstubs::count("playCollectFlyAni"), 1u);
    EXPECT_TRUE(exits.empty());
}

TEST_F(CityRoad, NewsHandsChatLinesToTheReadersShape) {
    kit.login("reader");
    ASSERT_EQ(kit.request("legiontalk", "message", R"({"name":"reader","content":"hold the gate"})")
                  ->getItemIntValue("code", -1),
              0);
    ASSERT_EQ(kit.request("headline", "message", R"({"name":"reader","content":"<b>loud</b>"})")
                  ->getItemIntValue("code", -1),
              0);
    cs::DictPtr news = kit.request("news", "message", "{}");
    ASSERT_EQ(news->getItemIntValue("code", -1), 0);
    cs::DictPtr data(news->getSubDictionary("data"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getArrayItemCount("ims"), 0);
    EXPECT_EQ(data->getArrayItemCount("legiontalks"), 1);
    EXPECT_EQ(data->getArrayItemCount("headlines"), 1);
    const int last = data->getItemIntValue("last", 0);
    EXPECT_GT(last, 0);

    // The client's chat takes the batch into its channels as it comes.
    CChatMgr* chat = CChatMgr::getInst();
    chat->clearMessages();
    chat->onNewsUpdated(data.get());
    ASSERT_EQ(chat->incoming(kChatLegion).size(), 1u);
    EXPECT_EQ(chat->incoming(kChatLegion).front()->content, "hold the gate");
    ASSERT_EQ(chat->incoming(kChatLoudSpeaker).size(), 1u);
    EXPECT_EQ(chat->incoming(kChatLoudSpeaker).front()->content, "<b>loud</b>");
    EXPECT_GT(chat->incoming(kChatLoudSpeaker).front()->uid, 0);
    chat->clearMessages();

    // Asked again from the last line: nothing new; a bad "since" is refused.
    cs::DictPtr again = kit.request("news", "message", "{\"since\":" + std::to_string(last) + "}");
    cs::DictPtr rest(again->getSubDictionary("data"));
    EXPECT_EQ(rest->getArrayItemCount("legiontalks") + rest->getArrayItemCount("headlines"), 0);
    EXPECT_EQ(rest->getItemIntValue("last", 0), last);
    EXPECT_EQ(kit.request("news", "message", "{\"since\":\"x\"}")->getItemIntValue("code", -1), 3);
}

// The city road with the binding surface in every Lua state: the scripts
// drive the client through it.
class ScriptedCityRoad : public CityRoad {
protected:
    void SetUp() override {
        // As the client's main does; installed before the fixture makes the
        // script engine, whose state registers the surface.
        ClientServices::setScriptBindings(&InstallScriptBindings, &UninstallScriptBindings);
        services.push_back("script bindings");
        CityRoad::SetUp();
    }
    void TearDown() override {
        CityRoad::TearDown();
        // The engine a test made in place of the stub tree's.
        CCScriptEngineManager::sharedManager()->removeScriptEngine();
    }
    // Frames until done holds, for up to ten minutes of game time (a battle
    // takes longer than the fixture's one minute).
    static bool longUntil(const std::function<bool()>& done) {
        for (int minute = 0; minute < 10; ++minute)
            if (until(done)) return true;
        return false;
    }
};

// A session the scripts drive, after the native login road into the city:
// they change the bag through the object bindings, fetch a stored battle
// with their own request and play it as a dungeon battle, and send a
// request the server refuses. The stub log holds every script module and
// function the program called on the way, with the arguments the contract
// states, in order.
TEST_F(ScriptedCityRoad, AScriptedSessionMeetsTheScriptContractInOrder) {
    namespace stubs = testsupport::scriptstubs;
    // A battle some other player fought, stored on the server.
    kit.login("robber");
    int battleId = 0;
    bool won = false;
    ASSERT_NO_FATAL_FAILURE(kit.robAPit(battleId, won));
    InstallBattleEntry();
    ASSERT_NO_FATAL_FAILURE(enterCity());
    CCLuaEngine* lua = CCLuaEngine::defaultEngine();

    // The bag: a material stack grows, empties and comes back; a gem stack
    // grows.
    stubs::setReturn("isDuplicateFirstKill", "1");
    ASSERT_EQ(lua->executeString(R"(
        local cjson = require('cjson')
        local function firstHeld(kind, get)
            local ids = {}
            for _, id in pairs(cjson.decode(CGKObjectManager:GetInst():GetGKObjectsIDJson(kind))) do
                ids[#ids + 1] = id
            end
            table.sort(ids)
            for _, id in ipairs(ids) do
                local o = get(PlayerCore, id)
                if o:GetCount() > 0 and (kind ~= OBJECT_TYPE_MATERIAL or o:showInBag()) then return o end
            end
        end
        local material = firstHeld(OBJECT_TYPE_MATERIAL, PlayerCore.getMaterialObjectByID)
        material:Add()
        material:Dec(material:GetCount())
        material:Add(2)
        firstHeld(OBJECT_TYPE_GEM, PlayerCore.getGemObjectByID):Add(3)
    )"), 0);
    const std::string material = "1", gem = "101";   // the lowest held ids of the login reply
    EXPECT_EQ(stubs::count("__G__TRACKBACK__"), 0u) << tail();

    // Seven minutes later the farm harvests: the food flies to its frame.
    CMainScenePanel* city = CMainSceneMgr::GetInst()->getPanel();
    ASSERT_NE(city, nullptr);
    kit.clock += 420;
    CUserdata::GetInst()->setServerTime(static_cast<int>(kit.clock.load()));
    tap(city->GetFarmBtn());
    ASSERT_TRUE(until([&] { return !city->isHarvestPending(); })) << tail();

    // The battle: the scripts ask for it and play it as a dungeon battle.
    ASSERT_EQ(lua->executeString(("local url = CGlobalData:GetInst():getGameServerUrl() "
                                  "CMessageMgr:GetInst():RequestPost2(url, 'get', 'replay', "
                                  "'{\"place\":\"mine\",\"id\":" + std::to_string(battleId) +
                                  "}', function(text) "
                                  "  local reply = require('cjson').decode(text) "
                                  "  sessionReport = reply.data.battle "
                                  "  LoadBattleForLuaPlay(reply.data.battle, 0, 0) "
                                  "end)").c_str()),
              0);
    const char* const result = won ? "showBattleVictoryAPI" : "BattleFailedPanel:show";
    ASSERT_TRUE(longUntil([&] { return stubs::count(result) > 0; })) << tail();
    EXPECT_TRUE(BattleMan::GetInst()->IsLastBattleFromCopyScene());

    // A refused request: the error prompt, then the script's own handler.
    ASSERT_TRUE(until([] { return CCDirector::sharedDirector()->getTouchDispatcher()->isDispatchEvents(); }));
    ASSERT_EQ(lua->executeString("CMessageMgr:GetInst():RequestPost2(CGlobalData:GetInst():getGameServerUrl(), "
                                 "'get', 'replay', '{}', function(text) "
                                 "  require('ceremony/stubs/recorder').record('session.reply', text) end)"),
              0);
    ASSERT_TRUE(until([] { return stubs::count("session.reply") > 0; })) << tail();

    // The same report from a ride (origin 4) and a protection (origin 5) asks
    // for those talk lines; without an origin it plays as a battle of the
    // default origin 8, no dungeon battle.
    stubs::setReturn("getUserDataOneRideAPI", "'{\"progress\":0}'");
    stubs::setReturn("isUserDataProtectFirstAPI", "1");
    ASSERT_EQ(lua->executeString("LoadBattleForLuaPlay(sessionReport, 0, 4) LoadBattleForLuaPlay(sessionReport, 0, 5) "
                                 "LoadBattleForLuaPlay(sessionReport, 0)"),
              0);
    ASSERT_NE(BattleMan::GetInst()->GetPanel(), nullptr);
    EXPECT_EQ(BattleMan::GetInst()->GetPanel()->getFromPlace(), 8);
    EXPECT_FALSE(BattleMan::GetInst()->IsLastBattleFromCopyScene());
    // The scripts leave the battle: the city is on top again.
    ASSERT_EQ(lua->executeString("BattleMan:GetInst():HideBattleFieldPanel()"), 0);
    ASSERT_TRUE(until([] {
        std::string top;
        CUIManager::GetInstance()->getOrder()->getTopMost(top);
        return top == "CMainScenePanel";
    })) << tail();

    // Everything, in order, as "name(args)"; the contract's calls are
    // found among them in this order.
    std::vector<std::string> all;
    for (const auto& c : stubs::calls()) {
        std::string line = c.name + "(";
        for (size_t i = 0; i < c.args.size(); ++i) line += (i ? "," : "") + c.args[i];
        all.push_back(line + ")");
    }
    // A robbery's report names no stage: battle id 0.
    const std::string talk = "getBattleTalkDuplicateData(0,";
    const std::vector<std::string> contract = {
        // the login road
        "getPreLoadDataAPI()", "getLoadingTextAllDatas()", "setPlayerGuideStepIDAPI(10)", "createEquipItemAPI(501)",
        "createSelectEquipItemAPI(501)", "createRoleItemAPI(1)", "createCardItemAPI(2)", "teammemberChangedAPI()",
        "createMaterialItemAPI(" + material + ")", "createGemItemAPI(" + gem + ")",
        // the city opens
        "installPlayerInfo(userdata:UIWidget,_mainCityPlayerInfo,true,1)",
        "installPlugIns(userdata:UIWidget,_mainCityPlugin1,true)",
        "installLeftBottom(userdata:UIWidget,_mainCityLeftBottom)", "createLoudSpeakPanel(userdata:UIWidget)",
        "ChatMainPanel:show()", "ChatMainPanel_closePanelAndHide()",
        "updateState_CurrencyFrame(_mainCityPlugin1,false,false,false,true)",
        "updateState_PlayerInfoFrame(_mainCityPlayerInfo,false,false,false)", "checkFood()", "checkRongLian()",
        "checkBag()", "checkHero()", "checkDragonBall()", "checkShopRole()", "ChatMainPanel_updateCloseBtnVis()",
        "updateVisibilityByLevelRestrict_CurrencyFrame(_mainCityPlugin1)", "mainsceneOnShowAPI()",
        "NewsManager:launchNews()", "DuplicateMgr:loginGetReward()",
        // the bag changes
        "updateMaterialItemAPI(count," + material + ")", "deleteMaterialItemAPI(" + material + ")",
        "createMaterialItemAPI(" + material + ")", "updateGemItemAPI(count," + gem + ")",
        // the farm
        "updateState_CurrencyFrame(_mainCityPlugin1,false,false,false,true)",
        "playCollectFlyAni(*",
        // the battle: its talk lines per round, then round 0, then the result
        "hideGiftFlag()", "hideHookFlag()", "hideSevenDaysFlag()", "hideDailyTaskFlag()", "isDuplicateFirstKill()",
        talk + "1)", "isDuplicateFirstKill()", talk + "2)", talk + "0)", "closePlayerGuidePanelAPI()",
        "ChatMainPanel_closePanelAndHide()", won ? "showBattleVictoryAPI(0)" : "BattleFailedPanel:show()",
        // the refused request: the prompt, then the script's own handler
        "ErrorMsgPromptAPI(3,arguments need \"place\" (text) and \"id\" (number))",
        // the ride's and the protection's talk lines
        "getUserDataOneRideAPI()", "getBattleTalkOneRideData(1)", "getBattleTalkOneRideData(0)",
        "isUserDataProtectFirstAPI()", "getBattleTalkProtectData(1)", "getBattleTalkProtectData(0)",
    };
    // An entry ending in "*" matches a call that starts with the rest.
    auto matches = [](const std::string& line, const std::string& want) {
        if (!want.empty() && want.back() == '*') return line.compare(0, want.size() - 1, want, 0, want.size() - 1) == 0;
        return line == want;
    };
    size_t at = 0;
    for (const std::string& call : contract) {
        while (at < all.size() && !matches(all[at], call)) ++at;
        ASSERT_LT(at, all.size()) << call << " not found in order; the log:\n" << [&] {
            std::string text;
            for (const std::string& line : all) text += line + "\n";
            return text;
        }();
        ++at;
    }
    // The refused request's own handler ran after its prompt, with the reply.
    auto firstOf = [&](const std::string& prefix) {
        size_t i = 0;
        while (i < all.size() && all[i].rfind(prefix, 0) != 0) ++i;
        return i;
    };
    const size_t reply = firstOf("session.reply(");
    ASSERT_LT(reply, all.size());
    EXPECT_LT(firstOf("ErrorMsgPromptAPI("), reply);
    EXPECT_NE(all[reply].find("\"code\" : 3"), std::string::npos) << all[reply];

    // The flight starts at the farm: the currency frame (none here, the
    // stubs install no frames), "food" and the start point.
    const auto fly = stubs::callsTo("playCollectFlyAni");
    ASSERT_EQ(fly.size(), 1u);
    ASSERT_EQ(fly[0].args.size(), 4u);
    EXPECT_EQ(fly[0].args[1], "food");
    EXPECT_EQ(fly[0].chunk, "");

    // The chunks name the modules as the contract writes them.
    EXPECT_EQ(stubs::callsTo(won ? "showBattleVictoryAPI" : "BattleFailedPanel:show")[0].chunk,
              won ? "" : "require 'ceremony/panel/battle_result/battle_failed_panel' BattleFailedPanel:show()");
    const std::vector<std::string> modules = stubs::loadedModules();
    const std::vector<std::string> wanted = {
        "ceremony/launchers/startup", "ceremony/preload", "ceremony/data/loading_text",
        "ceremony/data/player_guide_data", "ceremony/panel/bag/bag_item_pool",
        "ceremony/panel/role/equip/select_item_pool", "ceremony/panel/role/role_list_item_pool",
        "ceremony/mcplugin/setup", "ceremony/mcplugin/loudspeakpanel", "ceremony/checkStatus",
        "ceremony/tools/collectFlyApi", "ceremony/data/battle_data", "ceremony/data/battle_talk",
        won ? "ceremony/panel/battle_result/battle_victory_panel" : "ceremony/panel/battle_result/battle_failed_panel",
        "ceremony/error_msg", "ceremony/data/user_data",
    };
    at = 0;
    for (const std::string& module : wanted) {
        while (at < modules.size() && modules[at] != module) ++at;
        ASSERT_LT(at, modules.size()) << module << " not loaded in order: " << ::testing::PrintToString(modules);
        ++at;
    }
    EXPECT_EQ(stubs::count("__G__TRACKBACK__"), 0u);
}

// With no script tree at all the native road still reaches the city: each
// chunk that requires a module fails once through the engine's log, each
// call finds no function and says so, and nothing else goes wrong.
TEST_F(ScriptedCityRoad, WithoutScriptsTheRoadReachesTheCityAndLogsOnlyWhatIsMissing) {
    // The shipped resources without their script tree.
    testsupport::TempDir bare;
    for (const auto& entry : std::filesystem::directory_iterator(CLIENT_SOURCE_DIR "/resources/")) {
        const std::string name = entry.path().filename().string();
        if (name != "ceremony") std::filesystem::create_symlink(entry.path(), bare.path() + "/" + name);
    }
    scripts.reset();   // the stub tree and its engine go
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    files->setDefaultResourceRootPath(bare.path() + "/");
    files->setSearchPaths({bare.path() + "/"});
    AppDelegate::setupSearchPath();
    files->purgeCachedEntries();
    CCScriptEngineManager::sharedManager()->setScriptEngine(CCLuaEngine::defaultEngine());
    CCLuaEngine::defaultEngine()->executeString("require 'ceremony/launchers/startup'");

    kit.login("robber");
    int battleId = 0;
    bool won = false;
    ASSERT_NO_FATAL_FAILURE(kit.robAPit(battleId, won));
    InstallBattleEntry();
    ASSERT_NO_FATAL_FAILURE(enterCity());
    for (int i = 0; i < 46; ++i) frame();   // a city second: its ticks run their checks
    EXPECT_TRUE(exits.empty());
    std::string top;
    CUIManager::GetInstance()->getOrder()->getTopMost(top);
    EXPECT_EQ(top, "CMainScenePanel");

    // A replay plays to its end without talk lines or a result screen.
    CCopySceneMgr::getInst()->doReplay("mine", battleId);
    const char* const result = won ? "showBattleVictoryAPI is not a function. Error."
                                   : "module 'ceremony/panel/battle_result/battle_failed_panel' not found";
    ASSERT_TRUE(longUntil([&] { return log.contains(result); })) << tail();
    EXPECT_EQ(BattleMan::GetInst()->GetPanel()->getState(), BattlePlayback::kFinished);
    BattleMan::GetInst()->HideBattleFieldPanel();

    // The lines the scripts' absence explains, and no other script line:
    // modules not found, functions not found, and chunks that use what the
    // start-up module would have defined.
    auto startupGlobal = [](const std::string& line) {
        for (const char* name : {"redo_startup", "ChatMainPanel", "ChatMainPanel_updateCloseBtnVis",
                                 "ChatMainPanel_closePanelAndHide", "NewsManager"}) {
            for (const char* use : {"attempt to call global '", "attempt to index global '"})
                if (line.find(std::string(use) + name + "' (a nil value)") != std::string::npos) return true;
        }
        return false;
    };
    size_t missingModules = 0, missingFunctions = 0, missingGlobals = 0;
    for (const std::string& line : log.lines()) {
        if (line.find("module 'ceremony/") != std::string::npos && line.find("not found") != std::string::npos) {
            ++missingModules;
        } else if (startupGlobal(line)) {
            ++missingGlobals;
        } else if (line.find(" is not a function. Error.") != std::string::npos ||
                   line.find("Error trying get ") != std::string::npos) {
            ++missingFunctions;
        } else {
            EXPECT_EQ(line.find("LUA"), std::string::npos) << line;
            EXPECT_EQ(line.find("Error executing"), std::string::npos) << line;
            EXPECT_EQ(line.find("attempt to"), std::string::npos) << line;
        }
    }
    EXPECT_GT(missingModules, 0u);
    EXPECT_GT(missingFunctions, 0u);
    EXPECT_GT(missingGlobals, 0u);
    EXPECT_TRUE(log.contains("installPlayerInfo is not a function. Error.")) << tail();
    EXPECT_TRUE(log.contains("module 'ceremony/launchers/startup' not found")) << tail();
}

}  // namespace
