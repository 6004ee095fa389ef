// Player data functions beside PlayerCore and the UI entry points.
#include <gtest/gtest.h>

#include "CCDirector.h"
#include "CCLuaEngine.h"
#include "CCTouchDispatcher.h"
#include "core/script/ScriptEngine.h"
#include "data/GKTools.h"
#include "data/player/PlayerData.h"
#include "user_fixture.h"

using namespace usertest;
namespace stubs = testsupport::scriptstubs;

namespace {

// Adds nothing to UserTest; the tests rely on its makeStacks tables, log capture, recorded service
// calls and script stubs.
class PlayerDataTest : public UserTest {};

// getAward splits the text at its first dot into kind and sub, and a colon ends the sub and gives
// the count. With no dot, the whole text is the kind, colon included, as "gold:9" shows. Name,
// icon and colour come from the makeStacks tables, so unknown ids such as gem 9999 get count 0 and
// empty strings, while business keeps its count of 12 with no name.
TEST_F(PlayerDataTest, AwardTextsForEveryKind) {
    makeStacks();
    struct Case {
        const char* text;
        int count;
        const char* name;
        const char* icon;
        cocos2d::ccColor3B colour;
        const char* kind;
        const char* sub;
    } cases[] = {
        {"user.gold:500", 500, "Gold", "uires/icon/gold.png", GK_WHITE, "user", "gold"},
        {"user.honor:4", 4, "Honor", "", GK_WHITE, "user", "honor"},   // no resource row: empty path
        {"user.star:3", 0, "", "", GK_WHITE, "user", "star"},
        {"business.x:12", 12, "", "", GK_WHITE, "business", "x"},
        {"equip.weapon.5:1", 0, "", "", GK_WHITE, "equip", "weapon.5"},
        {"gem.9999:2", 0, "", "", GK_WHITE, "gem", "9999"},
        {"gem.2105:2", 2, "Ruby 5", "uires/ui_3rd/icon/gem2105.png", GK_PURPLE, "gem", "2105"},
        {"material.101:3", 3, "Ore", "uires/ui_3rd/icon/mat101.png", GK_BLUE, "material", "101"},
        {"card.12:1", 1, "Zhang", "uires/ui_3rd/icon/hero12_icon.png", GK_PURPLE, "card", "12"},
        {"other.1:7", 0, "", "", GK_WHITE, "other", "1"},
        {"plain", 0, "", "", GK_WHITE, "plain", ""},
        {"gold:9", 0, "", "", GK_WHITE, "gold:9", ""},
    };
    for (const Case& c : cases) {
        ST_Award award;
        // Stale values first, so each case shows getAward overwrites count and name even when it
        // finds nothing.
        award.count = 99;
        award.name = "stale";
        getAward(c.text, &award);
        EXPECT_EQ(award.count, c.count) << c.text;
        EXPECT_EQ(award.name, c.name) << c.text;
        EXPECT_EQ(award.icon, c.icon) << c.text;
        EXPECT_TRUE(cocos2d::ccc3BEqual(award.colour, c.colour)) << c.text;
        EXPECT_EQ(award.kind, c.kind) << c.text;
        EXPECT_EQ(award.sub, c.sub) << c.text;
    }
    // A null award pointer is accepted; the test asks only that the call returns.
    getAward("user.gold:1", nullptr);

    ST_Award byReference;   // the reference form fills the same way
    getAward("business.x:12", byReference);
    EXPECT_EQ(byReference.count, 12);
    EXPECT_EQ(byReference.kind, "business");
}

// _parseNo fills up to three numbers from dotted text: "2.13.7" gives 2, 13 and 7, checked as
// 2*10000 + 13*100 + 7 = 21307. For "3" b reads 0, and null text leaves a at its earlier 5.
TEST(PlayerDataVersions, ParseAndCompareWithTheBaseVersion) {
    int a = 0, b = 0, c = 0;
    _parseNo("2.13.7", &a, &b, &c);
    EXPECT_EQ(a * 10000 + b * 100 + c, 21307);
    a = b = c = 0;
    _parseNo("3", &a, &b, &c);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 0);
    a = 5;
    _parseNo(nullptr, &a, &b, &c);
    EXPECT_EQ(a, 5);
    a = 0;
    _parseNo((std::string(200, '1') + ".2").c_str(), &a, &b, &c);   // long text: only its first 127 characters

    struct Case {
        const char* version;
        bool greater;
    } cases[] = {{"1.1.0", true}, {"2.0", true}, {"1.0.99", false}, {"0.9.9", false},
                 {"1.0.00", false}, {"1.1", true}, {"", false}, {"abc", false}};
    // These cases place the base version at or above 1.0.99 and below 1.1: "1.0.99" and "1.0.00"
    // are not greater, "1.1" is. Empty and non-numeric text are not greater.
    for (const Case& v : cases) EXPECT_EQ(isGreaterThanMe(v.version), v.greater) << v.version;
}

// getFilteredName calls the script function _getFilteredName and turns its answer into text: a
// string as returned, a number as its digits, a table as empty text. A script error or an
// undefined function gives "invalid" and logs a line of its own.
TEST_F(PlayerDataTest, FilteredNamesFromTheScripts) {
    EXPECT_EQ(getFilteredName("Cao Cao"), "Cao Cao");
    stubs::setReturn("_getFilteredName", "function(t) return '**' end");
    EXPECT_EQ(getFilteredName("bad word"), "**");
    stubs::setReturn("_getFilteredName", "function(t) return 12 end");
    EXPECT_EQ(getFilteredName("x"), "12");
    stubs::setReturn("_getFilteredName", "function(t) return {} end");
    EXPECT_EQ(getFilteredName("x"), "");
    stubs::setReturn("_getFilteredName", "function(t) error('boom') end");
    EXPECT_EQ(getFilteredName("x"), "invalid");
    EXPECT_TRUE(log.contains("error running this"));
    executeScriptChunk("_getFilteredName = nil");
    EXPECT_EQ(getFilteredName("x"), "invalid");
    EXPECT_TRUE(log.contains("Invalid lua function"));
}

// Monster id 1001 is in the fixture's tables and id 5 is not; for the unknown id each getter
// answers null or an empty string. The second getMonsterRes argument picks the image: 0 the icon,
// 1 the large one.
TEST_F(PlayerDataTest, MonsterTipsAndTableValues) {
    ASSERT_NE(getMonsterCfgByID(1001), nullptr);
    EXPECT_EQ(getMonsterCfgByID(1001)->name, "Bandit");
    EXPECT_EQ(getMonsterSkillName(1001), "Spear Rush");
    EXPECT_EQ(getMosterSoldierTitle(1001), "Pikeman");
    EXPECT_EQ(getMonsterRes(1001, 0), "uires/ui_3rd/icon/bandit_icon.png");
    EXPECT_EQ(getMonsterRes(1001, 1), "uires/ui_3rd/icon/bandit_big.png");
    EXPECT_EQ(getMonsterCfgByID(5), nullptr);
    EXPECT_EQ(getMonsterSkillName(5), "");
    EXPECT_EQ(getMosterSoldierTitle(5), "");
    EXPECT_EQ(getMonsterRes(5, 0), "");
    EXPECT_EQ(getUniqueDeviceID(), "");
    EXPECT_EQ(getResourceServerUri(1), "");   // no platform table here
}

TEST_F(PlayerDataTest, EntryPointsReachTheirScreens) {
    auto* touches = cocos2d::CCDirector::sharedDirector()->getTouchDispatcher();
    ASSERT_NE(touches, nullptr);
    // Switched off first so the last check can show that one of the entry points turns dispatch
    // back on.
    touches->setDispatchEvents(false);

    OpenMainCity();
    UpdateMainCity();
    UpdateMainCityPlayerInfo();
    UpdateMainCityFunctionOpened();
    OpenLogin();
    OpenFirst();
    popGamePrompt("Saved");
    popGamePrompt(nullptr);
    showBusinessPanel();

    // Every service call in the order made: the second login and name panels follow a "close all",
    // and each prompt, the null one recorded as empty text, is followed by a white show-prompts
    // call.
    const std::vector<std::string> expected = {
        "city", "city status 0001", "city player info", "city functions",
        "login panel 0", "name panel",
        "close all", "login panel 0", "name panel",
        "prompt Saved", "show prompts 255,255,255", "prompt ", "show prompts 255,255,255",
    };
    EXPECT_EQ(services.calls, expected);
    EXPECT_TRUE(touches->isDispatchEvents());
}

}  // namespace
