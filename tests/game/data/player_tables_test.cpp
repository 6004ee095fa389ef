// Player levels, settings, stages, gold mines, purchases, sounds, texts,
// resource paths and server addresses.
#include <functional>

#include "table_fixture.h"

using namespace tables;

// Rows are written out of level order, with cells 5 and 6 filled only for level 2, so the lookup
// must go by the level cell, not by row position.
TEST_F(TablesTest, LevelRowAndFallbacks) {
    write("level.dat", {{"2", "500", "4", "800", "100", "105", "106", "1.25", "6"},
                        {"1", "100", "3", "600", "50", "", "", "1", "5"},
                        {"3", "900", "5", "900", "120", "", "", "1.5", "7"}});
    CGameDataMgr* mgr = load();
    const SlevelCfg* c = mgr->GetLevelData(2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->exp, 500);
    EXPECT_EQ(c->maxFighters, 4);
    EXPECT_EQ(c->foodCap, 800);
    EXPECT_EQ(c->foodPerHour, 100);
    EXPECT_EQ(c->cell5, 105);
    EXPECT_EQ(c->cell6, 106);
    EXPECT_FLOAT_EQ(c->goldFactor, 1.25f);
    EXPECT_EQ(c->roleSeats, 6);
    // Levels with no row, above the table, zero or negative, all fall back to the level-3 row.
    for (int level : {4, 0, -1, 1000}) EXPECT_EQ(mgr->GetLevelData(level)->level, 3) << level;
    EXPECT_EQ(mgr->GetLevelData(1)->level, 1);
}

// With no rows there is nothing to fall back to, so the lookup answers null.
TEST_F(TablesTest, LevelFallbackOnEmptyTableIsNull) {
    write("level.dat", {});
    EXPECT_EQ(load()->GetLevelData(1), nullptr);
}

// Rows hold id, name and value. Two spellings of Embattle, one padded with spaces, show the two
// lookups choose differently: the free functions answer the later row and CGameConfig the earlier
// one.
TEST_F(TablesTest, SettingsLookups) {
    write("global.dat", {{"1", "  Embattle  ", "12"},
                         {"2", "Embattle", "15"},
                         {"3", "PlaySpeed", "1.5"},
                         {"4", "Empty", ""},
                         {"5", "level", " st level "},
                         {"6", "   ", "blank-name"},
                         {"7", "Short"}});
    EXPECT_EQ(getGlobalIntValue("Embattle", -1), 15);             // last row
    EXPECT_EQ(CGameConfig::GetInst()->GetIntValue("Embattle"), 12);  // first row
    EXPECT_STREQ(CGameConfig::GetInst()->GetStrValue("Embattle"), "12");
    EXPECT_FLOAT_EQ(getGlobalFloatValue("PlaySpeed", 0.1f), 1.5f);
    EXPECT_FLOAT_EQ(CGameConfig::GetInst()->GetFloatValue("PlaySpeed"), 1.5f);
    // An empty value cell counts as missing for the free lookups, so their defaults come back.
    EXPECT_EQ(getGlobalIntValue("Empty", -1), -1);
    EXPECT_FLOAT_EQ(getGlobalFloatValue("Empty", 0.1f), 0.1f);
    EXPECT_STREQ(getGlobalStrValue("Empty"), "");
    EXPECT_EQ(CGameConfig::GetInst()->GetIntValue("Empty"), 0);  // row found, atoi("")
    EXPECT_EQ(getGlobalIntValue("Short", -1), -1);               // missing value cell
    EXPECT_EQ(getGlobalIntValue("Missing", 9), 9);
    EXPECT_FLOAT_EQ(getGlobalFloatValue("Missing", 0.1f), 0.1f);
    EXPECT_STREQ(getGlobalStrValue("level"), " st level ");  // value kept as written
    EXPECT_STREQ(getGlobalStrValue("   "), "blank-name");   // a blank-only name stays
    EXPECT_STREQ(getGlobalStrValue("embattle"), "");         // case-sensitive
}

// numbered fills cell i with 100 + i, so each expected value names the cell a field reads: cell2
// is 102, cells5to16 runs 105 to 116, and the map position comes from cells 20 and 21.
TEST_F(TablesTest, StageRows) {
    Row b = numbered(25);
    b[0] = "11";
    b[1] = "Pass";
    b[4] = "bg_pass.png";
    b[19] = "nineteen";
    b[20] = "300";
    b[21] = "-40.9";
    b[22] = "twentytwo";
    write("battles.dat", {b});
    // Activity rows are 27 cells wide and take their star rounds from cells 25 and 26, not 17 and
    // 18 as stages do.
    Row a = numbered(27);
    a[0] = "12";
    a[4] = "bg_act.png";
    write("activitybattle.dat", {a});
    // Tower rows hold the background in cell 2 and fifteen numbers in cells 3 to 17.
    Row t = numbered(18);
    t[0] = "13";
    t[2] = "bg_tower.png";
    write("tower.dat", {t});
    CGameDataMgr* mgr = load();

    const SbattlesCfg* c = mgr->getBattlesData(11);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "Pass");
    EXPECT_EQ(c->cell2, 102);
    EXPECT_EQ(c->cell3, 103);
    EXPECT_EQ(c->background, "bg_pass.png");
    EXPECT_EQ(c->cells5to16[0], 105);
    EXPECT_EQ(c->cells5to16[11], 116);
    EXPECT_EQ(c->starRounds1, 117);
    EXPECT_EQ(c->starRounds2, 118);
    EXPECT_EQ(c->cell19, "nineteen");
    EXPECT_FLOAT_EQ(c->mapPos.x, 300.0f);
    EXPECT_FLOAT_EQ(c->mapPos.y, -40.0f);  // read as an integer
    EXPECT_EQ(c->cell22, "twentytwo");
    EXPECT_EQ(c->cell23, 123);
    EXPECT_EQ(c->cell24, 124);

    const SactivityBattlesCfg* ac = mgr->getActivityBattleData(12);
    ASSERT_NE(ac, nullptr);
    EXPECT_EQ(ac->background, "bg_act.png");
    EXPECT_EQ(ac->cells5to16[11], 116);
    EXPECT_EQ(ac->starRounds1, 125);
    EXPECT_EQ(ac->starRounds2, 126);

    const StowerCfg* tc = mgr->getTowerData(13);
    ASSERT_NE(tc, nullptr);
    EXPECT_EQ(tc->cell1, 101);
    EXPECT_EQ(tc->background, "bg_tower.png");
    EXPECT_EQ(tc->cells3to17[0], 103);
    EXPECT_EQ(tc->cells3to17[14], 117);
}

TEST_F(TablesTest, MineBuySoundOpenAndActivityRows) {
    // Mine cells: id, base output, cost rate, a text key kept as written, and the truce in
    // seconds.
    write("mine.dat", {{"1", "500", "25", "E_STR_MINE_1", "3600"}});
    write("goldminePos.dat", {{"4", "120", "-80"}});
    // The numbered row has id 100 and a cash price of 103 from cell 3; the second row's price cell
    // holds 0.
    write("buy.dat", {numbered(10), {"2", "x", "x", "0"}});
    // Sound rows keep the file in cell 2, after a cell the loader skips; the two-cell row still
    // loads.
    write("sound.dat", {{"7", "skip", "click.mp3"}, {"8", "only-two"}});
    write("open.dat", {{"3", "t1", "t2", "t3", "9"}});
    // Activities are keyed by the text in cell 0; cells 2 to 4 and 11 hold text and the rest
    // numbers.
    Row act = numbered(13);
    act[0] = "newyear";
    act[2] = "two";
    act[3] = "three";
    act[4] = "four";
    act[11] = "eleven";
    write("activities.dat", {act});
    CGameDataMgr* mgr = load();

    const SmineCfg* mine = mgr->GetGoldmineData(1);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->baseOutput, 500);
    EXPECT_EQ(mine->costRate, 25);
    EXPECT_EQ(mine->cell3, "E_STR_MINE_1");
    EXPECT_EQ(mine->truceSeconds, 3600);

    const SGoldminePos* pos = mgr->GetGoldminePosData(4);
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->x, 120);
    EXPECT_EQ(pos->y, -80);

    const SbuyCfg* buy = mgr->GetBuyData(100);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->cashPrice, 103);
    EXPECT_EQ(buy->cell7, 107);
    EXPECT_EQ(buy->cell8, 108);
    EXPECT_EQ(buy->cell9, 109);
    EXPECT_EQ(buy->cell6, 106);
    EXPECT_EQ(mgr->GetBuyData(2)->cashPrice, 0);  // not offered

    EXPECT_EQ(mgr->GetSoundCfg(7)->file, "click.mp3");
    EXPECT_EQ(mgr->GetSoundCfg(8)->file, "");  // two cells: the file cell reads empty

    // The open and activity rows are read straight from their containers' maps; at throws if the
    // key did not load.
    const SopenCfg* open = mgr->GetOpenCfgContainer()->m_map.at(3);
    EXPECT_EQ(open->text1, "t1");
    EXPECT_EQ(open->text3, "t3");
    EXPECT_EQ(open->cell4, 9);

    const SActivityCfg* a = mgr->GetActivityCfgContainer()->m_map.at("newyear");
    EXPECT_EQ(a->cell1, 101);
    EXPECT_EQ(a->cell2, "two");
    EXPECT_EQ(a->cell3, "three");
    EXPECT_EQ(a->cell4, "four");
    EXPECT_EQ(a->cells5to10[0], 105);
    EXPECT_EQ(a->cells5to10[5], 110);
    EXPECT_EQ(a->cell11, "eleven");
    EXPECT_EQ(a->cell12, 112);
}

TEST_F(TablesTest, TextResourceAndServerRows) {
    // tableText joins cells with tabs and rows with line breaks, so "OK\r\n\r" ends its own line
    // and leaves a one-cell line after it, and "a\tb" becomes two cells; the checks below show how
    // each is trimmed.
    write("local/localtext.dat", {{"E_STR_OK", "OK\r\n\r"}, {"E_STR_TAB", "a\tb"}});
    writeText("multilanguage.dat", tableText({{"E_STR_HI", "hello"}}, "\r\n"));
    // The path keeps a trailing CR that the lookup trims, and the third cell is cut at its CR,
    // giving "Logo".
    write("local/resource.dat", {{"logo", "ui/logo.png\r", "Logo\rjunk"}});
    // Server rows need at least four cells; row 3's empty fourth cell still counts, since the
    // trailing tab makes it a cell.
    write("local/serverlistplatform.dat", {{"1", "http://list.one", "http://res.one", "x"},
                                           {"2", "http://list.two", "http://res.two"},  // three cells
                                           {"3", "http://list.three", "http://res.three", ""}});
    CGameDataMgr* mgr = load();

    EXPECT_STREQ(getLocalStringValue("E_STR_OK"), "OK");
    EXPECT_STREQ(getLocalStringValue("E_STR_TAB"), "a");  // a tab ends the cell
    const char* missing = "E_STR_NOT_THERE";
    // A missing key returns the very pointer passed in, so the result lives only as long as the
    // caller's text.
    EXPECT_EQ(getLocalStringValue(missing), missing);  // the caller's own pointer
    EXPECT_EQ(mgr->GetLocalTextValue(missing), missing);
    EXPECT_EQ(mgr->GetMultiLanguageCfgContainer()->m_map.at("E_STR_HI")->text, "hello");

    EXPECT_STREQ(getResourcePath("logo"), "ui/logo.png");
    EXPECT_EQ(mgr->GetResourcePath("logo"), "ui/logo.png");
    EXPECT_EQ(mgr->GetResourceCfgContainer()->m_map.at("logo")->cell2, "Logo");
    EXPECT_STREQ(getResourcePath("nothing"), "");

    EXPECT_EQ(mgr->GetServerListUrl(1), "http://list.one");
    EXPECT_EQ(mgr->GetResourceUri(1), "http://res.one");
    EXPECT_EQ(mgr->GetServerListUrl(2), "");  // fewer than four cells: skipped
    EXPECT_EQ(mgr->GetResourceUri(3), "http://res.three");
    EXPECT_EQ(mgr->GetServerListPaltformContainer()->m_map.at(3)->cell3, "");
}

// Which of two rows with the same key a lookup answers.
TEST_F(TablesTest, DuplicateKeyRules) {
    // Each table gets two rows with the same key and different text, so each lookup shows whether
    // the first or the later row wins.
    write("local/localtext.dat", {{"K", "first"}, {"K", "second"}});
    write("local/resource.dat", {{"R", "first"}, {"R", "second"}});
    write("battles.dat", {{"1", "first"}, {"1", "second"}});
    write("equips.dat", {{"1", "first"}, {"1", "second"}});
    write("monsters.dat", {{"1", "first"}, {"1", "second"}});
    // The soldier, skill and skill-effect lookups take two or three keys, all 1 here, and read
    // their text from the last cell written.
    write("soldier.dat", {{"1", "1", "", "", "", "", "", "", "", "", "", "first"},
                          {"1", "1", "", "", "", "", "", "", "", "", "", "second"}});
    write("skill.dat", {{"1", "1", "", "", "", "first"}, {"1", "1", "", "", "", "second"}});
    write("skilleffect.dat", {{"1", "1", "", "1", "", "first"}, {"1", "1", "", "1", "", "second"}});
    // The settings rows differ in id but share the name S, matching the two lookup rules seen in
    // SettingsLookups.
    write("global.dat", {{"1", "S", "first"}, {"2", "S", "second"}});
    CGameDataMgr* mgr = load();

    struct Case {
        const char* what;
        std::function<std::string()> read;
        const char* expected;
    } cases[] = {
        {"text key", [] { return std::string(getLocalStringValue("K")); }, "second"},
        {"resource name", [] { return std::string(getResourcePath("R")); }, "second"},
        {"stage id (map only)", [&] { return mgr->getBattlesData(1)->name; }, "second"},
        {"equipment id (list and map)", [&] { return mgr->GetEquipsData(1)->name; }, "second"},
        {"monster id (list and map)", [&] { return mgr->GetMonsterData(1)->name; }, "second"},
        {"soldier type and level", [&] { return mgr->GetSoldierData(1, 1)->title; }, "first"},
        {"skill", [&] { return mgr->GetSkillData(1, 1)->name; }, "first"},
        {"skill effect", [&] { return mgr->GetSkillEffectData(1, 1, 1)->effectKind; }, "first"},
        {"setting, free lookup", [] { return std::string(getGlobalStrValue("S")); }, "second"},
        {"setting, CGameConfig", [] { return std::string(CGameConfig::GetInst()->GetStrValue("S")); }, "first"},
    };
    // Id-keyed and text-keyed tables answer the later row; the soldier, skill and skill-effect
    // lookups answer the first, and CGameConfig also keeps the first setting.
    for (const Case& c : cases) EXPECT_EQ(c.read(), c.expected) << c.what;
    // The list of a list-and-map table keeps both rows.
    EXPECT_EQ(mgr->GetEquipsCfgContainer()->m_list.size(), 2u);
}
