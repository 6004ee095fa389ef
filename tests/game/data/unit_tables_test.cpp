// Heroes, hero levels, monsters, soldiers, skills and skill effects.
#include "table_fixture.h"

using namespace tables;

TEST_F(TablesTest, RoleRowFieldByField) {
    // Cells left from numbered hold 100 plus their index, as the expectations show, so an expected
    // 105 means cell 5.
    Row r = numbered(55);
    r[0] = "7";
    r[1] = "Hero";
    r[2] = "purple";
    r[22] = "hero_big.png";
    r[30] = "god_res";
    // Cells 31 to 44 are advance levels 1 to 14 and cells 45 to 54 are strengthening levels 1 to
    // 10; each cell holds comma-separated name:value pieces.
    r[31] = "attack:5,defence:6";              // advance level 1
    r[32] = "\"attack\":1,\"health\":2";        // quotes ignored
    r[33] = "";                                 // empty map
    r[34] = "attack:1,attack:9, health:3,bad";  // first value kept, names not trimmed
    r[45] = "mdefence:4";                       // strengthening level 1
    r[54] = "health:10\r";                      // strengthening level 10, CR LF
    write("role.dat", {r});
    const SroleCfg* c = load()->GetRoleData(7);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "Hero");
    EXPECT_EQ(c->quality, 2);
    EXPECT_EQ(c->soldierType, 103);
    EXPECT_EQ(c->cell4, 104);
    EXPECT_EQ(c->baseHealth, 105);
    EXPECT_EQ(c->healthGrowth, 106);
    EXPECT_EQ(c->baseAttack, 107);
    EXPECT_EQ(c->attackGrowth, 108);
    EXPECT_EQ(c->baseDefence, 109);
    EXPECT_EQ(c->defenceGrowth, 110);
    EXPECT_EQ(c->baseMDefence, 111);
    EXPECT_EQ(c->mdefenceGrowth, 112);
    EXPECT_EQ(c->block, 113);
    EXPECT_EQ(c->fortitude, 114);
    EXPECT_EQ(c->hit, 115);
    EXPECT_EQ(c->unblock, 116);
    EXPECT_EQ(c->critDamage, 117);
    EXPECT_EQ(c->miss, 118);
    EXPECT_EQ(c->attackTrainFactor, 119);
    EXPECT_EQ(c->defenceTrainFactor, 120);
    EXPECT_EQ(c->healthTrainFactor, 121);
    EXPECT_EQ(c->image, "hero_big.png");
    // cells23to28 holds cells 23 to 28 at indexes 0 to 5.
    EXPECT_EQ(c->cells23to28[0], 123);
    EXPECT_EQ(c->cells23to28[5], 128);
    EXPECT_EQ(c->god, 129);
    EXPECT_EQ(c->godRes, "god_res");

    // All 14 advance maps and all 10 strengthening maps exist even when a cell is empty or cannot
    // be parsed.
    ASSERT_EQ(c->advanceStats.size(), 14u);
    ASSERT_EQ(c->strengthStats.size(), 10u);
    EXPECT_EQ(c->advanceStats.at(1), (StatMap{{"attack", 5}, {"defence", 6}}));
    EXPECT_EQ(c->advanceStats.at(2), (StatMap{{"attack", 1}, {"health", 2}}));
    EXPECT_TRUE(c->advanceStats.at(3).empty());
    EXPECT_EQ(c->advanceStats.at(4), (StatMap{{"attack", 1}, {" health", 3}}));
    EXPECT_EQ(c->advanceStats.at(14), (StatMap{}));  // "144" has no colon
    EXPECT_EQ(c->strengthStats.at(1), (StatMap{{"mdefence", 4}}));
    EXPECT_EQ(c->strengthStats.at(10), (StatMap{{"health", 10}}));
}

TEST_F(TablesTest, RoleRowsWithIdZeroAreSkippedAndShortRowsReadDefaults) {
    // "0" and "abc" both read as id 0 and are skipped; the short row reads its missing cells as 0
    // or "" but still gets every level map.
    write("role.dat", {{"0", "Nobody"}, {"abc", "Nobody"}, {"3", "Short", "red"}});
    CGameDataMgr* mgr = load();
    EXPECT_EQ(mgr->GetRoleCfgContainer()->m_list.size(), 1u);
    const SroleCfg* c = mgr->GetRoleData(3);
    ASSERT_NE(c, nullptr);
    // Cell 2, "red", maps to quality 4 through the quality word table.
    EXPECT_EQ(c->quality, 4);
    EXPECT_EQ(c->baseAttack, 0);
    EXPECT_EQ(c->image, "");
    EXPECT_EQ(c->advanceStats.size(), 14u);
    EXPECT_TRUE(c->strengthStats.at(10).empty());
}

TEST_F(TablesTest, RoleLevelAndMonsterRows) {
    // The cells are id, exp and cell2.
    write("rolelevel.dat", {{"5", "1200", "9"}});
    Row m = numbered(22);
    m[0] = "1001";
    m[1] = "Goblin";
    m[18] = "goblin_big.png";
    m[20] = "god_m";
    // A trailing CR is cut before the word is matched, so this still reads as red, 4.
    m[21] = "red\r";
    Row m2 = numbered(22);
    m2[0] = "1002";
    m2[21] = "\rred";  // a leading CR is kept: unknown word
    write("monsters.dat", {m, m2});
    CGameDataMgr* mgr = load();
    const SrolelevelCfg* lv = mgr->GetRolelevelData(5);
    ASSERT_NE(lv, nullptr);
    EXPECT_EQ(lv->exp, 1200);
    EXPECT_EQ(lv->cell2, 9);

    const SmonsterCfg* c = mgr->GetMonsterData(1001);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "Goblin");
    EXPECT_EQ(c->level, 102);
    EXPECT_EQ(c->soldierType, 103);
    EXPECT_EQ(c->soldierLevel, 104);
    EXPECT_EQ(c->skillLevel, 105);
    // cells6to17 has twelve entries, for cells 6 to 17.
    EXPECT_EQ(c->cells6to17[0], 106);
    EXPECT_EQ(c->cells6to17[11], 117);
    EXPECT_EQ(c->image, "goblin_big.png");
    EXPECT_EQ(c->god, 119);
    EXPECT_EQ(c->godRes, "god_m");
    EXPECT_EQ(c->quality, 4);
    EXPECT_EQ(mgr->GetMonsterData(1002)->quality, -1);
}

TEST_F(TablesTest, SoldierRowsFirstMatchWins) {
    Row s = numbered(13);
    s[0] = "2";
    s[1] = "3";
    s[6] = "six";
    s[7] = "seven";
    s[10] = "ten";
    s[11] = "Archer";
    s[12] = "archer_model\r";
    // later repeats key (2, 3) with another title, and the row written first must win; the short
    // row {"2", "4"} gets an empty model.
    Row later = s;
    later[11] = "Later";
    write("soldier.dat", {s, later, {"2", "4"}});
    CGameDataMgr* mgr = load();
    const SsoldierCfg* c = mgr->GetSoldierData(2, 3);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->cell2, 102);
    EXPECT_EQ(c->cell3, 103);
    EXPECT_EQ(c->cell4, 104);
    EXPECT_EQ(c->cell6, "six");
    EXPECT_EQ(c->cell7, "seven");
    EXPECT_EQ(c->cell8, 108);
    EXPECT_EQ(c->cell10, "ten");
    EXPECT_EQ(c->title, "Archer");
    EXPECT_EQ(c->model, "archer_model");
    // getSoldierModelUrl answers the model text of the found row, or nullptr when no row has the
    // pair.
    EXPECT_STREQ(mgr->getSoldierModelUrl(2, 3), "archer_model");
    EXPECT_EQ(mgr->GetSoldierData(2, 4)->model, "");
    // The key is an ordered pair, so (3, 2) does not match row (2, 3).
    EXPECT_EQ(mgr->GetSoldierData(3, 2), nullptr);
    EXPECT_EQ(mgr->getSoldierModelUrl(9, 9), nullptr);
}

TEST_F(TablesTest, SkillAndSkillEffectRows) {
    // The second row repeats key (2, 3) and is ignored; "1\r" reads as 1.
    write("skill.dat", {{"2", "3", "20", "103", "four", "Volley", "six", "1\r"},
                        {"2", "3", "99", "0", "", "Later", "", "0"}});
    Row e = numbered(13);
    e[0] = "2";
    e[1] = "5";
    // The effect key is cells 0, 1 and 3; cell 2 is plain data, left at 102.
    e[3] = "1";
    e[5] = "rehurt";
    e[8] = "eight";
    e[11] = "eleven";
    Row other = e;
    other[3] = "2";  // another variant
    other[5] = "hurt";
    // The rows are written out of variant order, and lookup still goes by key rather than by row
    // position.
    write("skilleffect.dat", {other, e});
    CGameDataMgr* mgr = load();
    const SskillCfg* s = mgr->GetSkillData(2, 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->openLevel, 20);
    EXPECT_EQ(s->cell3, 103);
    EXPECT_EQ(s->cell4, "four");
    EXPECT_EQ(s->name, "Volley");
    EXPECT_EQ(s->cell6, "six");
    EXPECT_EQ(s->screenEffect, 1);
    EXPECT_EQ(mgr->GetSkillData(3, 2), nullptr);

    const SskilleffectCfg* c = mgr->GetSkillEffectData(2, 5, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->effectKind, "rehurt");
    EXPECT_EQ(c->cell2, 102);
    EXPECT_EQ(c->cell4, 104);
    EXPECT_EQ(c->cell6, 106);
    EXPECT_EQ(c->cell7, 107);
    EXPECT_EQ(c->cell8, "eight");
    EXPECT_EQ(c->cell9, 109);
    EXPECT_EQ(c->cell10, 110);
    EXPECT_EQ(c->cell11, "eleven");
    EXPECT_EQ(c->cell12, 112);
    EXPECT_EQ(mgr->GetSkillEffectData(2, 5, 2)->effectKind, "hurt");
    EXPECT_EQ(mgr->GetSkillEffectData(2, 102, 1), nullptr);  // key 3 is cell 3, not cell 2
}

// Quotes are dropped wherever they stand, before the cell is cut; the
// parser cuts first and drops them piece by piece, to the same answers.
TEST(RoleStatCells, QuotesAnywhereAndOddPieces) {
    // Each case maps a raw cell to the stat map expected once quotes are dropped and pieces are
    // split at commas.
    struct Case {
        const char* cell;
        StatMap stats;
    } cases[] = {
        {"\"at\"tack\":\"1\"2", {{"attack", 12}}},
        {"a:1:2,b", {{"a", 1}}},          // the value ends at a second colon; a piece without one is ignored
        {"a:1,a:2", {{"a", 1}}},          // a repeated name keeps its first value
        {":5,\"\"", {{"", 5}}},
        {"a:\"x\",b:3\"", {{"a", 0}, {"b", 3}}},
    };
    // Traces: the first cell without its quotes reads attack:12; in the last, "x" reads as 0 and
    // the stray quote after 3 vanishes; in the fourth, "\"\"" becomes an empty piece with no colon
    // and is ignored.
    for (const Case& c : cases) EXPECT_EQ(parseRoleStatCell(c.cell), c.stats) << c.cell;
}
