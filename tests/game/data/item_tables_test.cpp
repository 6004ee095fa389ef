// Equipment, extra stats, gems, gem level caps and materials.
#include "table_fixture.h"

using namespace tables;

// Every cell not set by hand holds 100 plus its index. A field that reads 10N therefore came from
// cell N: reqLevel 103 is cell 3, and sortKey comes from cell 20.
TEST_F(TablesTest, EquipRowFieldByField) {
    Row e = numbered(21);
    e[0] = "301";
    e[1] = "Sword";
    // The soldier-type list sets flags for kinds 1 and 3, at positions 0 and 2.
    e[2] = "1,3";
    e[5] = "weapon";
    e[7] = "attack:10;defence:5;health:7";
    e[8] = "1.5";
    e[10] = "-3.9";
    e[17] = "seventeen";
    e[18] = "sword.png";
    e[19] = "nineteen";
    // The trailing carriage return is dropped when the number is read, so sortKey is 120.
    e[20] = "120\r";
    write("equips.dat", {e});
    const SequipsCfg* c = load()->GetEquipsData(301);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "Sword");
    EXPECT_EQ(std::vector<int>(c->soldierTypes, c->soldierTypes + 5), (std::vector<int>{1, 0, 1, 0, 0}));
    EXPECT_EQ(c->reqLevel, 103);
    EXPECT_EQ(c->level, 104);
    EXPECT_EQ(c->slot, "weapon");
    EXPECT_EQ(c->cell6, 106);
    // Cell 7 becomes a map of stat name to value.
    EXPECT_EQ(c->stats, (std::map<std::string, int>{{"attack", 10}, {"defence", 5}, {"health", 7}}));
    EXPECT_FLOAT_EQ(c->extraFactor, 1.5f);
    EXPECT_EQ(c->cell9, 109);
    EXPECT_EQ(c->cell10, -3);  // truncated toward zero
    EXPECT_EQ(c->cells11to13[0], 111);
    EXPECT_EQ(c->cells11to13[2], 113);
    EXPECT_EQ(c->gemSlots, 114);
    EXPECT_EQ(c->cell15, 115);
    EXPECT_EQ(c->cell16, 116);
    EXPECT_EQ(c->cell17, "seventeen");
    EXPECT_EQ(c->image, "sword.png");
    EXPECT_EQ(c->cell19, "nineteen");
    EXPECT_EQ(c->sortKey, 120);
}

// Each listed number n from 1 to 5 sets flags[n-1] to 1. Empty pieces between commas are skipped,
// and numbers outside the range change nothing.
TEST(EquipCells, SoldierKindLists) {
    struct Case {
        const char* cell;
        std::vector<int> flags;
    } cases[] = {
        {"", {0, 0, 0, 0, 0}},          {"1,3", {1, 0, 1, 0, 0}}, {"5", {0, 0, 0, 0, 1}},
        {"0,6,-1,99", {0, 0, 0, 0, 0}},  // outside 1-5: ignored
        {"2,,4,", {0, 1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        // The flags start zeroed for every case, so the expected list shows only what this cell
        // set.
        int flags[5] = {0, 0, 0, 0, 0};
        parseEquipSoldierTypes(c.cell, flags);
        EXPECT_EQ(std::vector<int>(flags, flags + 5), c.flags) << c.cell;
    }
}

// The cell is split on ';' into "name:value" pieces. A trailing separator adds nothing, a repeated
// name keeps its last value, and a piece without a colon is dropped. The name is kept as written,
// spaces included, and a value that is not a number reads 0.
TEST(EquipCells, StatLists) {
    using Stats = std::map<std::string, int>;
    struct Case {
        const char* cell;
        Stats stats;
    } cases[] = {
        {"", {}},
        {"a:1;b:2;c:3", {{"a", 1}, {"b", 2}, {"c", 3}}},
        {"a:1;b:2;c:3;", {{"a", 1}, {"b", 2}, {"c", 3}}},
        {"a:1;a:4", {{"a", 4}}},                      // later value kept
        {"a:1;broken;b:2", {{"a", 1}, {"b", 2}}},     // a piece without colon is ignored
        {" a:x", {{" a", 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseEquipStatCell(c.cell), c.stats) << c.cell;
}

TEST_F(TablesTest, ExtraStatGemGemOpenAndMaterialRows) {
    write("equipextrastat.dat", {numbered(6)});
    Row g = numbered(11);
    g[0] = "2105";
    g[1] = "Ruby";
    g[2] = "red";
    g[4] = "attack";
    g[7] = "ruby.png";
    g[8] = "A red gem";
    write("gem.dat", {g});
    // The gem-open rows are written with id 2 first, so the map order and the list order can be
    // told apart below.
    write("gemopen.dat", {{"2", "6", "30"}, {"1", "3", "0"}});
    Row m = numbered(16);
    m[0] = "40";
    m[1] = "Pill";
    m[2] = "two";
    m[3] = "blue";
    m[6] = "pill.png";
    m[7] = "Heals";
    // The kind text is cut at the carriage return, so only "pill" is kept.
    m[11] = "pill\rjunk";
    m[12] = "2.5";
    write("material.dat", {m});
    CGameDataMgr* mgr = load();

    // The numbered row's first cell is 100, which makes it the row's id.
    const SequipextrastatCfg* x = mgr->GetEquipExtraStatData(100);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->cell1, 101);
    EXPECT_EQ(x->extra1, 102);
    EXPECT_EQ(x->extra2, 103);
    EXPECT_EQ(x->extra3, 104);
    EXPECT_EQ(x->cell5, 105);

    // at() throws if gem 2105 was not loaded, which fails the test instead of reading through a
    // null pointer.
    const SgemCfg* gem = mgr->GetGemCfgContainer()->m_map.at(2105);
    EXPECT_EQ(gem->name, "Ruby");
    EXPECT_EQ(gem->qualityWord, "red");
    EXPECT_EQ(gem->qualityLevel, 103);
    EXPECT_EQ(gem->attr, "attack");
    EXPECT_EQ(gem->attrValue, 105);
    EXPECT_EQ(gem->cell6, 106);
    EXPECT_EQ(gem->image, "ruby.png");
    EXPECT_EQ(gem->desc, "A red gem");
    EXPECT_EQ(gem->sellPrice, 109);
    EXPECT_EQ(gem->cell10, 110);

    const auto& caps = mgr->GetGemOpenCfgContainer()->m_map;
    ASSERT_EQ(caps.size(), 2u);
    // The map walks ids in ascending order, so id 1, with cap 3, comes first.
    EXPECT_EQ(caps.begin()->second->maxGemLevel, 3);  // walked in id order
    EXPECT_EQ(caps.rbegin()->second->openDay, 30);
    EXPECT_EQ(mgr->GetGemOpenCfgContainer()->m_list.front()->id, 2);  // list in file order

    const SmaterialCfg* mat = mgr->GetMaterialData(40);
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->name, "Pill");
    EXPECT_EQ(mat->cell2, "two");
    EXPECT_EQ(mat->qualityWord, "blue");
    EXPECT_EQ(mat->sellPrice, 104);
    EXPECT_EQ(mat->cell5, 105);
    EXPECT_EQ(mat->image, "pill.png");
    EXPECT_EQ(mat->desc, "Heals");
    EXPECT_EQ(mat->canUse, 108);
    EXPECT_EQ(mat->canSell, 109);
    EXPECT_EQ(mat->showInBag, 110);
    EXPECT_EQ(mat->kind, "pill");
    EXPECT_FLOAT_EQ(mat->useEffect, 2.5f);
    EXPECT_EQ(mat->mergeNum, 113);
    EXPECT_EQ(mat->cell14, 114);
    EXPECT_EQ(mat->cell15, 115);
}
