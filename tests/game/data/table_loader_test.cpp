// The common row format, the registry's life cycle and its failure paths.
#include <cfloat>
#include <climits>

#include "data/GKTools.h"
#include "table_fixture.h"

using namespace tables;

namespace {
const char* const kAllFiles[] = {
    "multilanguage.dat", "local/localtext.dat", "battles.dat", "activitybattle.dat", "tower.dat",
    "buy.dat", "equips.dat", "equipextrastat.dat", "gem.dat", "global.dat", "level.dat",
    "gemopen.dat", "material.dat", "mine.dat", "monsters.dat", "open.dat", "role.dat",
    "rolelevel.dat", "skill.dat", "skilleffect.dat", "soldier.dat", "sound.dat",
    "local/resource.dat", "goldminePos.dat", "activities.dat", "local/serverlistplatform.dat"};
}  // namespace

TEST_F(TablesTest, FileMapHoldsTwentyFiveTablesInByteOrder) {
    const auto& files = load()->GetFileMap();
    ASSERT_EQ(files.size(), 25u);
    EXPECT_EQ(files.begin()->first, "activities.dat");
    EXPECT_EQ(files.rbegin()->first, "tower.dat");
    EXPECT_EQ(files.count("multilanguage.dat"), 0u);
    EXPECT_EQ(files.at("local/serverlistplatform.dat"), load()->GetServerListPaltformContainer());
}

TEST_F(TablesTest, MissingFilesGiveEmptyTablesAndOneLogLineEach) {
    CGameDataMgr* mgr = load();
    for (const char* name : kAllFiles) EXPECT_EQ(log.count(std::string("data/") + name + ")"), 1u) << name;
    EXPECT_EQ(mgr->GetRoleData(1), nullptr);
    EXPECT_EQ(mgr->GetLevelData(1), nullptr);
    EXPECT_EQ(mgr->GetSoldierData(1, 1), nullptr);
    EXPECT_EQ(mgr->getSoldierModelUrl(1, 1), nullptr);
    EXPECT_EQ(mgr->GetResourcePath("x"), "");
    EXPECT_EQ(mgr->GetServerListUrl(2), "");
    EXPECT_EQ(mgr->GetLocalTextValue("E_STR_X"), "E_STR_X");
    EXPECT_STREQ(getGlobalStrValue("Embattle"), "");
    EXPECT_EQ(getGlobalIntValue("Embattle", -1), -1);
    EXPECT_EQ(CGameConfig::GetInst()->GetIntValue("Embattle"), -1);
    EXPECT_FLOAT_EQ(CGameConfig::GetInst()->GetFloatValue("Embattle"), -1.0f);
    EXPECT_EQ(CGameConfig::GetInst()->GetStrValue("Embattle"), nullptr);
}

TEST_F(TablesTest, NullKeysAreHarmless) {
    EXPECT_STREQ(getLocalStringValue(nullptr), "");
    EXPECT_STREQ(getResourcePath(nullptr), "");
    EXPECT_STREQ(getGlobalStrValue(nullptr), "");
    EXPECT_EQ(getGlobalIntValue(nullptr, 7), 7);
    EXPECT_EQ(CGameConfig::GetInst()->GetStrValue(nullptr), nullptr);
}

// CR LF line ends, no final line break, blank and one-cell lines.
TEST_F(TablesTest, LineEndsBlankLinesAndOneCellRows) {
    writeText("rolelevel.dat", "h1\r\nh2\r\n1\t10\t0\r\nlonely\r\n\r\n2\t20\r\n3\t30\t0");
    writeText("local/localtext.dat", tableText({{"A", "alpha"}, {"B"}, {"C", "gamma"}}, "\r\n", false));
    writeText("soldier.dat", tableText({{"1", "1", "", "", "", "", "", "", "", "", "", "Title", "model_a"}}, "\r\n"));
    CGameDataMgr* mgr = load();
    ASSERT_EQ(mgr->GetRolelevelCfgContainer()->m_list.size(), 3u);
    EXPECT_EQ(mgr->GetRolelevelData(1)->exp, 10);
    EXPECT_EQ(mgr->GetRolelevelData(2)->exp, 20);  // short row: missing cell reads as 0
    EXPECT_EQ(mgr->GetRolelevelData(3)->exp, 30);  // last line without a break
    EXPECT_EQ(mgr->GetLocaltextDataContainer()->m_map.size(), 2u);
    EXPECT_STREQ(getLocalStringValue("A"), "alpha");
    EXPECT_STREQ(getLocalStringValue("C"), "gamma");
    EXPECT_EQ(mgr->GetSoldierData(1, 1)->model, "model_a");
}

TEST_F(TablesTest, HeaderRowsAreNeverRead) {
    writeText("rolelevel.dat", "1\t10\t0\n2\t20\t0\n3\t30\t0\n");
    CGameDataMgr* mgr = load();
    EXPECT_EQ(mgr->GetRolelevelData(1), nullptr);
    EXPECT_EQ(mgr->GetRolelevelData(2), nullptr);
    ASSERT_NE(mgr->GetRolelevelData(3), nullptr);
}

TEST(CfgNumbers, ConversionsFollowAtoiAndFloatsStayFinite) {
    struct Case {
        const char* cell;
        int asInt;
        float asFloat;
    } cases[] = {
        {"", 0, 0.0f},          {"abc", 0, 0.0f},      {"  42x", 42, 42.0f},     {"-7", -7, -7.0f},
        {"12\r", 12, 12.0f},    {"1.75", 1, 1.75f},    {"2147483648", INT_MIN, 2147483648.0f},
        {"nan", 0, 0.0f},       {"inf", 0, 0.0f},
        {"1e300", 1, FLT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cfgAtoi(c.cell), c.asInt) << c.cell;
        EXPECT_FLOAT_EQ(cfgAtof(c.cell), c.asFloat) << c.cell;
    }
}

TEST(CfgRowReader, CellsPastTheEndReadEmpty) {
    std::vector<std::string> cells = {"5", "x\r\n"};
    CfgRow row(cells);
    EXPECT_EQ(row.toInt(0), 5);
    EXPECT_EQ(row.str(7), "");
    EXPECT_EQ(row.toInt(1000), 0);
    EXPECT_EQ(row.endTrimmed(1), "x");
    EXPECT_EQ(row.cutAtCR(1), "x");
    EXPECT_EQ(trimLineEnd("\r\n\r"), "");
}

// Display-text cells are read without calling back into the registry, and
// GetTextForCfg answers the loaded registry: one load in all.
TEST_F(TablesTest, DisplayTextHookDuringLoadDoesNotReload) {
    Row role = numbered(55);
    role[0] = "1";
    role[1] = "Hero";
    write("role.dat", {role});
    write("monsters.dat", {{"1001", "Goblin"}});
    int before = CGameDataMgr::LoadCount();
    CGameDataMgr* mgr = load();
    EXPECT_EQ(CGameDataMgr::LoadCount(), before + 1);
    EXPECT_EQ(GK_TOOLS::GetTextForCfg("cell"), "cell");
    EXPECT_EQ(CGameDataMgr::GetInst(), mgr);
    EXPECT_EQ(CGameDataMgr::LoadCount(), before + 1);
    EXPECT_EQ(mgr->GetRoleData(1)->name, "Hero");
}

// After a purge, earlier records stay readable; new lookups read the files
// again and find an updated copy placed in the front search path.
TEST_F(TablesTest, PurgeReloadsThroughTheFrontSearchPath) {
    std::string version = dir.path() + "/version";
    cocos2d::CCFileUtils::sharedFileUtils()->setSearchPaths({version, ""});
    write("level.dat", {{"1", "100", "2", "", "", "", "", "1.5", "3"}});
    write("local/localtext.dat", {{"E_STR_OK", "old"}});
    SlevelCfg* old = load()->GetLevelData(1);
    const char* oldText = getLocalStringValue("E_STR_OK");
    ASSERT_NE(old, nullptr);

    dir.write("version/data/level.dat", tableText({{"1", "200", "4", "", "", "", "", "2.5", "5"}}));
    dir.write("version/data/local/localtext.dat", tableText({{"E_STR_OK", "new"}}));
    EXPECT_EQ(load()->GetLevelData(1)->exp, 100);  // nothing changes before the purge
    int loads = CGameDataMgr::LoadCount();
    CGameDataMgr::purge();

    SlevelCfg* fresh = load()->GetLevelData(1);
    EXPECT_EQ(CGameDataMgr::LoadCount(), loads + 1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->exp, 200);
    EXPECT_EQ(fresh->roleSeats, 5);
    EXPECT_STREQ(getLocalStringValue("E_STR_OK"), "new");
    EXPECT_EQ(old->exp, 100);
    EXPECT_EQ(old->maxFighters, 2);
    EXPECT_STREQ(oldText, "old");
}

TEST_F(TablesTest, PurgeWithoutRegistryIsHarmless) {
    CGameDataMgr::purge();
    CGameDataMgr::purge();
    EXPECT_NE(load(), nullptr);
}

// The one reader under both rule sets: the registry's tables take any line
// of two cells or more after two header lines; the fixed-width tables
// (battle, companion) take exactly their width after their header lines.
TEST(TableReader, BothRuleSetsSideBySide) {
    const std::string text =
        "header\n"
        "h\t1\t2\n"        // second header line: a row only when one header line is skipped
        "one\n"            // a single cell: never a row
        "two\t2\n"
        "three\t3\t3\n"
        "four\t4\t4\t4\r\n"
        "\n"
        "three-cr\t3\t3\r\n"
        "last\t5\t5";      // no final line break
    struct Case {
        const char* name;
        TableRules rules;
        std::vector<std::string> firstCells;
    } cases[] = {
        {"registry", TableRules::AtLeast(2), {"two", "three", "four", "three-cr", "last"}},
        {"server platforms", TableRules::AtLeast(4), {"four"}},
        {"exactly 3, two headers", TableRules::Exactly(2, 3), {"three", "three-cr", "last"}},
        {"exactly 3, one header", TableRules::Exactly(1, 3), {"h", "three", "three-cr", "last"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> seen;
        forEachTableRow(text, c.rules, [&seen](const CfgRow& row) { seen.emplace_back(row.str(0)); });
        EXPECT_EQ(seen, c.firstCells) << c.name;
    }
    // A registry row shorter than its table reads empty past its end; the
    // last cell of a CR LF line keeps its "\r" until a reader strips it.
    std::vector<std::string> past;
    std::vector<std::string> lastCells;
    forEachTableRow(text, TableRules::AtLeast(2), [&](const CfgRow& row) {
        past.emplace_back(row.str(7));
        lastCells.emplace_back(row.str(row.size() - 1));
    });
    EXPECT_EQ(past, std::vector<std::string>(5, ""));
    EXPECT_EQ(lastCells, (std::vector<std::string>{"2", "3", "4\r", "3\r", "5"}));
}

// Cells are views into the table text, not NUL-terminated strings: a
// number stops at the cell's end, and the conversions keep the C
// library's answers.
TEST(TableReader, CellConversionsStopAtTheCellEnd) {
    const std::string buffer = "1234\t1.5e3";
    EXPECT_EQ(cfgAtoi(std::string_view(buffer).substr(0, 2)), 12);
    EXPECT_FLOAT_EQ(cfgAtof(std::string_view(buffer).substr(5, 3)), 1.5f);
    EXPECT_EQ(cfgAtoi(std::string_view(buffer).substr(4, 0)), 0);

    const char* const ints[] = {"0", "-0", "+7", " \t\v\f\r\n42", "--1", "+-1", "- 1", "12abc", "2147483647",
                                "2147483648", "-2147483649", "4294967295", "9223372036854775807",
                                "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
                                "99999999999999999999999", "-99999999999999999999999", "\xC2\xA0" "5"};
    for (const char* s : ints) EXPECT_EQ(cfgAtoi(s), std::atoi(s)) << s;
    const std::string longCell = std::string(80, '0') + "12.5";
    const char* const reals[] = {"", "1.5", " -2.25x", ".5", "1e-400", "0x1p3", "1e300", longCell.c_str()};
    for (const char* s : reals) EXPECT_EQ(cfgAtod(s), std::strtod(s, nullptr)) << s;

    // Floats stay finite: words that are not numbers read as 0, numbers
    // too large for a float (or a double) clamp.
    struct Case {
        const char* cell;
        float value;
    } floats[] = {{"inf", 0.0f}, {"-Infinity", 0.0f}, {"nan", 0.0f}, {"1e39", FLT_MAX}, {"-1e999", -FLT_MAX}};
    for (const Case& c : floats) EXPECT_EQ(cfgAtof(c.cell), c.value) << c.cell;
}
