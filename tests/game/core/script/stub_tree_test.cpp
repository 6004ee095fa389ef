// The shared stub tree: every module loads, and calls made the way the
// program makes them are recorded for the tests to read back.
#include <gtest/gtest.h>

#include <filesystem>

#include "CCLuaEngine.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "script_stubs.h"
#include "test_support.h"

USING_NS_CC;
namespace stubs = testsupport::scriptstubs;

namespace {

class StubTreeTest : public ::testing::Test {
protected:
    // Only the recorded calls are cleared; the modules loaded by the stub scope stay loaded.
    void SetUp() override { stubs::clear(); }
    CCLuaEngine* engine() { return GetLuaEngine(); }

    testsupport::LogCapture log;
    testsupport::ScriptStubScope scripts;
};

TEST_F(StubTreeTest, StartupDefinesTheGlobalsTheProgramCallsDirectly) {
    // When a test begins, only the start-up module has been required; the globals called below
    // come from it.
    EXPECT_EQ(stubs::loadedModules(), std::vector<std::string>{"ceremony/launchers/startup"});
    executeVoidFunc("setLegionDataAPI", "s", "{\"id\":3}");
    // Methods called on global tables are recorded as "Table:method", in call order after the
    // helper call.
    engine()->executeString("ChatMainPanel:show() NewsManager:launchNews() redo_startup()");
    EXPECT_EQ(executeStringFunc("_getFilteredName", "s", "name"), "name");

    std::vector<testsupport::ScriptCall> calls = stubs::calls();
    // Five calls: the helper call, the three from the chunk, and _getFilteredName, which by
    // default answers its argument.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].name, "setLegionDataAPI");
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"{\"id\":3}"});
    EXPECT_EQ(calls[1].name, "ChatMainPanel:show");
    EXPECT_TRUE(calls[1].args.empty());
    EXPECT_EQ(calls[2].name, "NewsManager:launchNews");
    EXPECT_EQ(calls[3].name, "redo_startup");
    EXPECT_EQ(calls[4].name, "_getFilteredName");
    // The streamed text is only evaluated when the check fails, that is when lines is non-empty,
    // so [0] exists whenever it is read.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

TEST_F(StubTreeTest, ItemPoolNotificationsAreRecordedInOrder) {
    // Requiring bag_item_pool defines the three material item functions called next.
    engine()->executeString("require ('ceremony/panel/bag/bag_item_pool')");
    executeVoidFunc("createMaterialItemAPI", "d", 5);
    executeVoidFunc("updateMaterialItemAPI", "sd", "count", 5);
    executeVoidFunc("deleteMaterialItemAPI", "d", 5);
    // The tabs are only whitespace to Lua; checkBag and checkHero come from ceremony/checkStatus.
    engine()->executeString("require ('ceremony/checkStatus') \t\t\tcheckBag() \t\t\tcheckHero()");

    std::vector<testsupport::ScriptCall> calls = stubs::calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].name, "createMaterialItemAPI");
    EXPECT_EQ(calls[1].name, "updateMaterialItemAPI");
    // The "sd" arguments are recorded as text, so the number 5 appears as "5".
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"count", "5"}));
    EXPECT_EQ(calls[2].name, "deleteMaterialItemAPI");
    EXPECT_EQ(calls[3].name, "checkBag");
    EXPECT_EQ(calls[4].name, "checkHero");

    stubs::clear();
    EXPECT_TRUE(stubs::calls().empty());
}

TEST_F(StubTreeTest, AnswersCanBeSetPerFunction) {
    engine()->executeString("require ('ceremony/preload')");
    // With no answer set, getPreLoadDataAPI returns the text "{}".
    EXPECT_EQ(executeStringFunc("getPreLoadDataAPI", ""), "{}");
    // setReturn takes Lua source, so the quotes make the answer a Lua string.
    stubs::setReturn("getPreLoadDataAPI", "'{\"ui\":[{\"url\":\"a.png\"}]}'");
    EXPECT_EQ(executeStringFunc("getPreLoadDataAPI", ""), "{\"ui\":[{\"url\":\"a.png\"}]}");

    // An answer can be a function that computes from the arguments: 3 * 10 + #"hit" gives 33.
    stubs::setReturn("getEquipAttrById", "function(id, attr) return id * 10 + #attr end");
    EXPECT_EQ(executeIntegerFunc("getEquipAttrById", "ds", 3, "hit"), 33);

    stubs::clear();  // answers go back to the defaults
    EXPECT_EQ(executeStringFunc("getPreLoadDataAPI", ""), "{}");
}

TEST_F(StubTreeTest, TheNotificationScriptRunsAsAFileEachTime) {
    engine()->executeScriptFile("ceremony/launchers/runnotification.lua");
    engine()->executeScriptFile("ceremony/launchers/runnotification.lua");
    // Unlike require, which loads a module once, executeScriptFile runs the file each time, so two
    // runs record two calls.
    EXPECT_EQ(stubs::count("runnotification"), 2u);
}

TEST_F(StubTreeTest, ModuleTablesAndMethodsRecordUnderTheirLabels) {
    // Functions on the table that require returns are recorded as module.function, and methods on
    // globals as Table:method.
    engine()->executeString("local ui = require ('ceremony/panel/player_guide/first_login_panel') ui.open()");
    engine()->executeString("local ui = require('ceremony/panel/bag/bag') ui.open(2)");
    engine()->executeString("require ('ceremony/panel/rank/rank_mgr') RankMgr:sendMainRequest()");
    // require without parentheses is the same call in Lua.
    engine()->executeString("require 'ceremony/panel/battle_result/battle_failed_panel' BattleFailedPanel:show()");
    std::vector<testsupport::ScriptCall> calls = stubs::calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].name, "first_login_panel.open");
    EXPECT_EQ(calls[1].name, "bag.open");
    EXPECT_EQ(calls[1].args, std::vector<std::string>{"2"});
    EXPECT_EQ(calls[2].name, "RankMgr:sendMainRequest");
    EXPECT_EQ(calls[3].name, "BattleFailedPanel:show");
}

// Later stubs must load too: require every module file of the tree.
TEST_F(StubTreeTest, EveryModuleOfTheTreeLoads) {
    namespace fs = std::filesystem;
    const fs::path root = stubs::root();
    size_t modules = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "ceremony")) {
        if (entry.path().extension() != ".lua") continue;
        // The module name is the path relative to the stub root, without .lua and with forward
        // slashes, which is the form require takes.
        std::string name = fs::relative(entry.path(), root).replace_extension().generic_string();
        if (name == "ceremony/launchers/runnotification") continue;  // a file, not a module
        engine()->executeString(("require '" + name + "'").c_str());
        ++modules;
    }
    // More than twenty modules guards against the walk finding nothing.
    EXPECT_GT(modules, 20u);
    // A module that failed to load would reach __G__TRACKBACK__, so zero calls there means every
    // require succeeded.
    EXPECT_EQ(stubs::count("__G__TRACKBACK__"), 0u);
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

TEST_F(StubTreeTest, AMissingModuleReachesTheTracebackHandlerAndTheCallIsLogged) {
    // require of an unknown module raises inside executeString, and the error reaches the
    // traceback handler with the module name in its message.
    engine()->executeString("require ('ceremony/no_such_module')");
    ASSERT_EQ(stubs::count("__G__TRACKBACK__"), 1u);
    EXPECT_NE(stubs::callsTo("__G__TRACKBACK__")[0].args[0].find("no_such_module"), std::string::npos);
    executeVoidFunc("noSuchFunctionAPI", "");
    EXPECT_EQ(log.count("noSuchFunctionAPI is not a function. Error."), 1u);
}

}  // namespace
