// The script tree shipped under resources/ceremony, run in a Lua state with
// the binding surface: its start-up and every module load without an
// error, define every global the program calls, and answer those calls
// with values the program can use.
#include <gtest/gtest.h>

#include <json/json.h>
#include <optional>

#include <string>
#include <vector>

#include "CCFileUtils.h"
#include "CCLuaEngine.h"
#include "CCScriptSupport.h"
#include "LuaCocos2d.h"
#include "app/ClientServices.h"
#include "client_scope.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "data/GKTools.h"
#include "data/object/GKEquipObject.h"
#include "data/object/GKRoleObject.h"
#include "data/player/PlayerCore.h"
#include "formation/EmbattleMgr.h"
#include "lua.hpp"
#include "panel_stage.h"
#include "test_support.h"

USING_NS_CC;

namespace {

// The search root for scripts, and the base for the absolute paths the preload check builds.
const std::string kResources = CLIENT_SOURCE_DIR "/resources/";

// Every module the program requires, with the globals it calls after that
// require. Methods are written "Table:method".
struct ModuleCase {
    // The path handed to require.
    const char* module;
    // Names that must be functions once the module has loaded. "Table:method" is looked up as a
    // field of a global table.
    std::vector<const char*> globals;
};

// Required in this order within one state, with startup first. A second require of a module does
// nothing unless package.loaded is cleared, as redo_startup does.
const std::vector<ModuleCase> kContract = {
    {"ceremony/launchers/startup",
     {"__G__TRACKBACK__", "redo_startup", "setLegionDataAPI", "getLegionDataAPI", "ChatMainPanel_updateCloseBtnVis",
      "ChatMainPanel_closePanelAndHide", "getRoleFightForceById", "getEquipAttrById", "getGodOffset",
      "_getFilteredName", "loadVipProfileInt", "ChatMainPanel:show", "NewsManager:launchNews"}},
    {"ceremony/preload", {"getPreLoadDataAPI"}},
    {"ceremony/data/loading_text", {"getLoadingTextAllDatas"}},
    {"ceremony/panel/player_guide/first_login_panel", {}},
    {"ceremony/panel/update_notice_panel", {"genUpdateNoticePanel"}},
    {"ceremony/panel/mainscene/city",
     {"onClickGoldMine", "onClickRank", "onClickLegion", "onClickActivity", "onClickTavern", "onClickTower",
      "onClickTrain", "onClickRongLian", "onClickShop", "onClickDuplicate", "onClickTown"}},
    {"ceremony/checkStatus",
     {"checkBag", "checkHero", "checkDragonBall", "checkShopRole", "checkFood", "checkGold", "checkRongLian",
      "checkTower", "checkMine", "checkRank", "checkFreeSolicit", "checkTrain"}},
    {"ceremony/mcplugin/setup",
     {"installPlayerInfo", "installPlugIns", "installLeftBottom", "updateState_CurrencyFrame",
      "updateState_PlayerInfoFrame", "updateVisibilityByLevelRestrict_CurrencyFrame", "showGiftFlag", "hideGiftFlag",
      "showHookFlag", "hideHookFlag", "showSevenDaysFlag", "hideSevenDaysFlag", "showDailyTaskFlag",
      "hideDailyTaskFlag"}},
    {"ceremony/mcplugin/loudspeakpanel", {"createLoudSpeakPanel"}},
    {"ceremony/tools/collectFlyApi", {"playCollectFlyAni"}},
    {"ceremony/panel/rank/rank_mgr", {"RankMgr:sendMainRequest"}},
    {"ceremony/panel/duplicate/duplicate_mgr", {"DuplicateMgr:loginGetReward"}},
    {"ceremony/data/player_guide_data",
     {"setPlayerGuideStepIDAPI", "teammemberChangedAPI", "setUnrealBattleEndAPI", "mainsceneOnShowAPI",
      "closePlayerGuidePanelAPI"}},
    {"ceremony/panel/bag/bag_item_pool",
     {"createMaterialItemAPI", "updateMaterialItemAPI", "deleteMaterialItemAPI", "createGemItemAPI",
      "updateGemItemAPI", "deleteGemItemAPI", "createCardItemAPI", "updateCardItemAPI", "deleteCardItemAPI",
      "createEquipItemAPI", "updateEquipItemAPI", "deleteEquipItemAPI"}},
    {"ceremony/panel/role/role_list_item_pool", {"createRoleItemAPI", "updateRoleItemAPI", "deleteRoleItemAPI"}},
    {"ceremony/panel/role/equip/select_item_pool",
     {"createSelectEquipItemAPI", "updateSelectEquipItemAPI", "deleteSelectEquipItemAPI"}},
    {"ceremony/panel/bag/bag", {}},
    {"ceremony/panel/legion/red_bag_award_panel", {"redbagAwardPanel"}},
    {"ceremony/panel/legion/goldtree_panel", {"openGoldTreePanel"}},
    {"ceremony/data/user_data", {"getUserDataOneRideAPI", "isUserDataProtectFirstAPI"}},
    {"ceremony/data/battle_talk", {"getBattleTalkOneRideData", "getBattleTalkProtectData"}},
    {"ceremony/data/battle_data", {"isDuplicateFirstKill", "getBattleTalkDuplicateData"}},
    {"ceremony/panel/battle_result/battle_victory_panel", {"showBattleVictoryAPI"}},
    {"ceremony/panel/battle_result/battle_failed_panel", {"BattleFailedPanel:show"}},
    {"ceremony/error_msg", {"ErrorMsgPromptAPI"}},
};

class SampleScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As the client's main does; installed before the engine is made,
        // whose state registers the surface.
        ClientServices::setScriptBindings(&InstallScriptBindings, &UninstallScriptBindings);
        // Only the script-binding service is started; the tests draw nothing.
        client.emplace(testsupport::ClientScope::Services{"script bindings"});
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        files->setSearchPaths({kResources});
        // Purged so earlier lookups made under other search paths are not answered from the cache.
        files->purgeCachedEntries();
        // Set after the bindings are installed, so the engine's state gets the binding surface.
        CCScriptEngineManager::sharedManager()->setScriptEngine(CCLuaEngine::defaultEngine());
    }
    void TearDown() override {
        // What the scripts opened closes while their engine still runs.
        client.reset();
        // Stops the stage a test entered, if one did.
        testsupport::leavePanelStage(scene);
        CCScriptEngineManager::sharedManager()->removeScriptEngine();
    }

    // Runs a chunk; the error message, or "" when it ran.
    static std::string run(const std::string& chunk) {
        lua_State* L = GetLuaState();
        // The stack height is recorded before the chunk runs.
        const int top = lua_gettop(L);
        std::string error;
        // luaL_dostring gives nonzero on a load or runtime error, with the message on top. An
        // error value that is not a string becomes "?".
        if (luaL_dostring(L, chunk.c_str()) != 0) error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
        // Drops the chunk's results or error, so repeated calls leave the stack at the height they
        // found it.
        lua_settop(L, top);
        return error;
    }

    static bool isFunction(const std::string& name) {
        // A name is split at its first colon. For example, "ChatMainPanel:show" becomes
        // (_G['ChatMainPanel'] or {})['show'].
        const size_t colon = name.find(':');
        // The "or {}" turns a missing table into a nil field, not an indexing error. Either way
        // the assert fails and run() returns a message.
        const std::string expr = colon == std::string::npos
                                     ? "_G['" + name + "']"
                                     : "(_G['" + name.substr(0, colon) + "'] or {})['" + name.substr(colon + 1) + "']";
        return run("assert(type(" + expr + ") == 'function')").empty();
    }

    std::optional<testsupport::ClientScope> client;
    // Collects the log lines the scripts and the engine write; each test checks them for error
    // text.
    testsupport::LogCapture log;
    CCScene* scene = nullptr;   // a stage for the panels a test opens
};

TEST_F(SampleScriptsTest, EveryModuleLoadsAndDefinesWhatTheProgramCalls) {
    for (const ModuleCase& c : kContract) {
        // An empty answer means the require ran; otherwise the failing module is named.
        EXPECT_EQ(run(std::string("require '") + c.module + "'"), "") << c.module;
        for (const char* name : c.globals) EXPECT_TRUE(isFunction(name)) << name << " after " << c.module;
    }
    // These modules return a table with open rather than defining globals. require hands back the
    // cached table.
    EXPECT_EQ(run("local ui = require ('ceremony/panel/player_guide/first_login_panel') "
                  "assert(type(ui.open) == 'function')"),
              "");
    EXPECT_EQ(run("local ui = require('ceremony/panel/bag/bag') assert(type(ui.open) == 'function')"), "");
    EXPECT_FALSE(log.contains("LUA ERROR")) << log.lines()[0];
}

TEST_F(SampleScriptsTest, AnswersAreWhatTheProgramParses) {
    // startup is required first so later modules find its globals.
    ASSERT_EQ(run("require 'ceremony/launchers/startup'"), "");
    for (const ModuleCase& c : kContract) ASSERT_EQ(run(std::string("require '") + c.module + "'"), "") << c.module;

    // The preload list: groups of entries whose files exist.
    Json::Value preload;
    // An empty format passes no arguments; the string result must parse as JSON.
    ASSERT_TRUE(Json::Reader().parse(executeStringFunc("getPreLoadDataAPI", ""), preload));
    ASSERT_TRUE(preload.isObject());
    int entries = 0;
    // The object holds one array per group, and each entry's url is relative to the resources
    // folder.
    for (const std::string& group : preload.getMemberNames()) {
        for (const Json::Value& entry : preload[group]) {
            const std::string url = entry["url"].asString();
            EXPECT_TRUE(CCFileUtils::sharedFileUtils()->isFileExist(kResources + url)) << url;
            ++entries;
        }
    }
    // Requires at least one entry, so the file checks above cannot pass on an empty list.
    EXPECT_GT(entries, 0);
    Json::Value tips;
    ASSERT_TRUE(Json::Reader().parse(executeStringFunc("getLoadingTextAllDatas", ""), tips));
    ASSERT_TRUE(tips.isArray());
    EXPECT_GT(tips.size(), 0u);
    // The tips are a non-empty array whose first item is a string.
    EXPECT_TRUE(tips[0u].isString());

    // The legion: none until the login reply names one.
    EXPECT_EQ(executeStringFunc("getLegionDataAPI", ""), "{\"id\":-1}");
    // The text is set and read back unchanged.
    executeVoidFunc("setLegionDataAPI", "s", "{\"id\":12}");
    EXPECT_EQ(executeStringFunc("getLegionDataAPI", ""), "{\"id\":12}");

    // Unknown objects give 0; talk texts are empty; VIP keys answer numbers.
    EXPECT_EQ(executeIntegerFunc("getRoleFightForceById", "d", 999), 0);
    EXPECT_EQ(executeIntegerFunc("getEquipAttrById", "ds", 999, "attack"), 0);
    EXPECT_EQ(executeStringFunc("getGodOffset", "bi", true, 3), "");
    EXPECT_EQ(executeStringFunc("_getFilteredName", "s", "Ann Lee"), "Ann Lee");
    EXPECT_EQ(executeIntegerFunc("isUserDataProtectFirstAPI", ""), 0);
    EXPECT_EQ(executeIntegerFunc("isDuplicateFirstKill", ""), 0);
    EXPECT_EQ(executeStringFunc("getBattleTalkOneRideData", "d", 1), "");
    EXPECT_EQ(executeStringFunc("getBattleTalkDuplicateData", "dd", 101, 0), "");
    Json::Value ride;
    ASSERT_TRUE(Json::Reader().parse(executeStringFunc("getUserDataOneRideAPI", ""), ride));
    // The ride data must carry a non-zero progress.
    EXPECT_NE(ride["progress"].asInt(), 0);

    // Calls whose results are ignored run without an error, bindings missing or not.
    executeVoidFunc("ErrorMsgPromptAPI", "ds", 7, "Not enough gold");
    executeVoidFunc("ErrorMsgPromptAPI", "ds", 9, "");
    executeVoidFunc("genUpdateNoticePanel", "s", "Welcome to the sample server");
    executeVoidFunc("createMaterialItemAPI", "d", 5);
    executeVoidFunc("updateRoleItemAPI", "sd", "weapon", 2);
    // The plugin name comes first, then the four flags.
    executeVoidFunc("updateState_CurrencyFrame", "sbbbb", "_mainCityPlugin1", false, false, false, true);
    executeVoidFunc("showBattleVictoryAPI", "d", 4);
    executeVoidFunc("onClickShop", "");
    // The panels are opened directly, as the program does.
    EXPECT_EQ(run("require('ceremony/panel/player_guide/first_login_panel').open() "
                  "BattleFailedPanel:show() ChatMainPanel:show() NewsManager:launchNews()"),
              "");
    // createMaterialItemAPI(5) above put id 5 first in the material pool.
    EXPECT_EQ(run("assert(bagItemPoolIds('material')[1] == 5)"), "");
    // Runs outside run(), so any error shows only in the log checked below.
    CCLuaEngine::defaultEngine()->executeScriptFile("ceremony/launchers/runnotification.lua");
    // The prompt's text reaches the log.
    EXPECT_TRUE(log.contains("Not enough gold"));
    EXPECT_FALSE(log.contains("LUA ERROR"));
    EXPECT_FALSE(log.contains("is not a function"));
    EXPECT_FALSE(log.contains("Error executing"));
}

TEST_F(SampleScriptsTest, RedoStartupRunsTheModulesAgain) {
    ASSERT_EQ(run("require 'ceremony/launchers/startup'"), "");
    ASSERT_EQ(run("require 'ceremony/preload'"), "");
    // The legion is set to 12 so a reset is visible afterwards.
    executeVoidFunc("setLegionDataAPI", "s", "{\"id\":12}");
    // Run through the engine, as the program runs it.
    CCLuaEngine::defaultEngine()->executeString("redo_startup()");
    EXPECT_TRUE(isFunction("__G__TRACKBACK__"));
    // The legion is back to -1, so the module state was rebuilt.
    EXPECT_EQ(executeStringFunc("getLegionDataAPI", ""), "{\"id\":-1}");
    // redo_startup clears the cached preload module, so the next require runs the file again.
    EXPECT_EQ(run("assert(package.loaded['ceremony/preload'] == nil)"), "");
    EXPECT_EQ(run("require 'ceremony/preload'"), "");
    // A script error reaches the message handler, which logs it.
    CCLuaEngine::defaultEngine()->executeString("error('sample failure')");
    EXPECT_TRUE(log.contains("sample failure"));
}

}  // namespace

// The program's hero fight force and equipment stats ask the scripts; the
// scripts' answers must not ask the program's same getters back.
TEST_F(SampleScriptsTest, FightForceAndEquipmentStatsDoNotAskThemselvesBack) {
    // Sets the default root so the sample content's tables load.
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(kResources);   // the tables of the sample content
    ASSERT_EQ(run("require 'ceremony/launchers/startup'"), "");
    GK_TOOLS::ParseEquipsJson("{\"501\":{\"id\":3001,\"role\":0,\"strength\":2}}", false);
    // Creates a hero for the script-backed fight force to answer.
    GK_TOOLS::createRoleByJson("{\"id\":1,\"level\":5,\"xp\":0}");
    CGKEquipObject* sword = PlayerCore::getEquipObjectByID(501);
    CGKRoleObject* hero = PlayerCore::getRoleObjectByID(1);
    ASSERT_NE(sword, nullptr);
    ASSERT_NE(hero, nullptr);
    // Attack is checked against the sword's own level; for example, level 2 gives 12 * 4 = 48.
    EXPECT_EQ(sword->GetAttack(), 12 * (sword->GetLevel() + 2));
    EXPECT_GT(hero->GetFightForce(), 0);
    // A script answer that asked the program's getter back would recurse until the Lua stack
    // overflowed.
    EXPECT_FALSE(log.contains("stack overflow"));
    EXPECT_FALSE(log.contains("Error executing"));
}

// The city's training ground opens the formation screen through the bound
// root function; the scripts reach its buttons through the manager.
TEST_F(SampleScriptsTest, TheTrainingGroundOpensTheFormationScreen) {
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(kResources);
    ASSERT_EQ(run("require 'ceremony/launchers/startup'"), "");
    ASSERT_EQ(run("require 'ceremony/panel/mainscene/city'"), "");
    // The scene is kept in the fixture so TearDown leaves the stage.
    scene = testsupport::enterPanelStage(nullptr);

    // No formation screen is open before the tap.
    EXPECT_EQ(run("assert(IsEmbattleUiInAction() == false)"), "");
    executeVoidFunc("onClickTrain", "");
    // The bound root function opens the panel through the manager.
    EXPECT_NE(CEmbattleMgr::GetInst()->getPanel(), nullptr);
    // GetWidget answers nil for a name the panel lacks, and the quick-embattle button runs without
    // an error.
    EXPECT_EQ(run("assert(CEmbattleMgr:GetInst():GetWidget('close_btn') ~= nil) "
                  "assert(CEmbattleMgr:GetInst():GetWidget('other') == nil) "
                  "CEmbattleMgr:GetInst():ClickQuickEmbattle()"),
              "");
    EXPECT_FALSE(log.contains("LUA ERROR"));
}
