// The common row format, the registry's life cycle and its failure paths.
#include <cfloat>
#include <climits>

#include "data/GKTools.h"
#include "table_fixture.h"

using namespace tables;

namespace {
// Twenty-six paths under data/, each expected to produce exactly one missing-file log line;
// multilanguage.dat is among them although the file map leaves it out.
const char* const kAllFiles[] = {
    "multilanguage.dat", "local/localtext.dat", "battles.dat", "activitybattle.dat", "tower.dat",
    "buy.dat", "equips.dat", "equipextrastat.dat", "gem.dat", "global.dat", "level.dat",
    "gemopen.dat", "material.dat", "mine.dat", "monsters.dat", "open.dat", "role.dat",
    "rolelevel.dat", "skill.dat", "skilleffect.dat", "soldier.dat", "sound.dat",
    "local/resource.dat", "goldminePos.dat", "activities.dat", "local/serverlistplatform.dat"};
}  // namespace

// Keys sort by byte value, so "activities.dat" comes first, the "local/" paths fall between, and
// "tower.dat" is last; the 26 loaded paths less multilanguage.dat leave 25.
TEST_F(TablesTest, FileMapHoldsTwentyFiveTablesInByteOrder) {
    const auto& files = load()->GetFileMap();
    ASSERT_EQ(files.size(), 25u);
    EXPECT_EQ(files.begin()->first, "activities.dat");
    EXPECT_EQ(files.rbegin()->first, "tower.dat");
    EXPECT_EQ(files.count("multilanguage.dat"), 0u);
    // The map entry and the typed getter hand back the same container object.
    EXPECT_EQ(files.at("local/serverlistplatform.dat"), load()->GetServerListPaltformContainer());
}

TEST_F(TablesTest, MissingFilesGiveEmptyTablesAndOneLogLineEach) {
    CGameDataMgr* mgr = load();
    // The search text ends in the ")" that follows the path in the log line, and each file must be
    // reported exactly once.
    for (const char* name : kAllFiles) EXPECT_EQ(log.count(std::string("data/") + name + ")"), 1u) << name;
    EXPECT_EQ(mgr->GetRoleData(1), nullptr);
    EXPECT_EQ(mgr->GetLevelData(1), nullptr);
    EXPECT_EQ(mgr->GetSoldierData(1, 1), nullptr);
    EXPECT_EQ(mgr->getSoldierModelUrl(1, 1), nullptr);
    EXPECT_EQ(mgr->GetResourcePath("x"), "");
    EXPECT_EQ(mgr->GetServerListUrl(2), "");
    // Without tables, local text falls back to the key itself, the C-string helpers give "", the
    // int helpers give the caller's default, and CGameConfig gives -1, -1.0 and nullptr.
    EXPECT_EQ(mgr->GetLocalTextValue("E_STR_X"), "E_STR_X");
    EXPECT_STREQ(getGlobalStrValue("Embattle"), "");
    EXPECT_EQ(getGlobalIntValue("Embattle", -1), -1);
    EXPECT_EQ(CGameConfig::GetInst()->GetIntValue("Embattle"), -1);
    EXPECT_FLOAT_EQ(CGameConfig::GetInst()->GetFloatValue("Embattle"), -1.0f);
    EXPECT_EQ(CGameConfig::GetInst()->GetStrValue("Embattle"), nullptr);
}

TEST_F(TablesTest, NullKeysAreHarmless) {
    // A null key answers like an unknown key: "" for strings, the passed default for ints, nullptr
    // from CGameConfig.
    EXPECT_STREQ(getLocalStringValue(nullptr), "");
    EXPECT_STREQ(getResourcePath(nullptr), "");
    EXPECT_STREQ(getGlobalStrValue(nullptr), "");
    EXPECT_EQ(getGlobalIntValue(nullptr, 7), 7);
    EXPECT_EQ(CGameConfig::GetInst()->GetStrValue(nullptr), nullptr);
}

// CR LF line ends, no final line break, blank and one-cell lines.
TEST_F(TablesTest, LineEndsBlankLinesAndOneCellRows) {
    // Trace: "h1" and "h2" are the skipped headers, "lonely" has one cell and the blank line none,
    // so neither yields a row, leaving ids 1, 2 and 3.
    writeText("rolelevel.dat", "h1\r\nh2\r\n1\t10\t0\r\nlonely\r\n\r\n2\t20\r\n3\t30\t0");
    // The one-cell row "B" is dropped here too, so only A and C enter the map.
    writeText("local/localtext.dat", tableText({{"A", "alpha"}, {"B"}, {"C", "gamma"}}, "\r\n", false));
    // The last cell, model_a, must come back without the CR of the line end.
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
    // Without header lines, the first two data rows are consumed as headers, so ids 1 and 2 never
    // load.
    writeText("rolelevel.dat", "1\t10\t0\n2\t20\t0\n3\t30\t0\n");
    CGameDataMgr* mgr = load();
    EXPECT_EQ(mgr->GetRolelevelData(1), nullptr);
    EXPECT_EQ(mgr->GetRolelevelData(2), nullptr);
    ASSERT_NE(mgr->GetRolelevelData(3), nullptr);
}

// Integers read a leading number as atoi does, so "1.75" gives 1 and "  42x" gives 42, and
// "2147483648" is expected to wrap to INT_MIN; floats map nan and inf to 0 and clamp 1e300 to
// FLT_MAX.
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

// Reads past the cell count answer "" or 0 instead of failing; both trimming helpers turn "x\r\n"
// into "x", and a run made only of CRs and LFs trims to empty.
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
    // Loading role and monster names must not re-enter the registry, so the load counter rises by
    // exactly one and GetInst returns the same object.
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
    // The version directory is searched first, so copies written there later shadow the originals
    // once the tables are read again.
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
    // purge drops the cached registry; the next load() builds a new one from the files.
    CGameDataMgr::purge();

    SlevelCfg* fresh = load()->GetLevelData(1);
    EXPECT_EQ(CGameDataMgr::LoadCount(), loads + 1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->exp, 200);
    EXPECT_EQ(fresh->roleSeats, 5);
    EXPECT_STREQ(getLocalStringValue("E_STR_OK"), "new");
    // Records and texts handed out before the purge keep their old values.
    EXPECT_EQ(old->exp, 100);
    EXPECT_EQ(old->maxFighters, 2);
    EXPECT_STREQ(oldText, "old");
}

TEST_F(TablesTest, PurgeWithoutRegistryIsHarmless) {
    // A second purge with nothing loaded does nothing, and load still builds a registry.
    CGameDataMgr::purge();
    CGameDataMgr::purge();
    EXPECT_NE(load(), nullptr);
}
