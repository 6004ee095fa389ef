// The companion table "data/girl.dat".
#include "table_fixture.h"

using namespace tables;

namespace {
// The expectations below read an unset cell i as the number 100 + i; for example, cell 5 gives
// text "105".
Row girlRow(const std::string& id, size_t cells = 48) {
    Row r = numbered(cells);
    r[0] = id;
    return r;
}
}  // namespace

TEST_F(TablesTest, GirlRowFieldByField) {
    Row r = girlRow("5");
    r[1] = "hit";
    r[2] = "charm";  // not an attribute: name kept, no code
    r[3] = "block";
    r[4] = "Lia";
    r[9] = "nine";
    r[10] = "1.5";
    r[11] = "-2";
    // A trailing "\r" on the last cell still reads as 147.
    r[47] = "147\r";
    write("girl.dat", {r});
    const auto& rows = GirlDb::sharedDb()->elements();
    ASSERT_EQ(rows.count(5), 1u);
    const GirlElement* g = &rows.at(5);
    // Only "hit" (code 8) and "block" (code 6) give codes, so the count is 2 and attrs[2] stays 0.
    // attrNames keeps all three names.
    EXPECT_EQ(g->attrCount, 2);
    EXPECT_EQ(g->attrs[0], 8);
    EXPECT_EQ(g->attrs[1], 6);
    EXPECT_EQ(g->attrs[2], 0);
    EXPECT_EQ(g->attrNames, (std::vector<std::string>{"hit", "charm", "block"}));
    EXPECT_EQ(g->texts[0], "Lia");
    // The texts come from cells 4 to 9, and the two values from cells 10 and 11.
    EXPECT_EQ(g->texts[1], "105");
    EXPECT_EQ(g->texts[5], "nine");
    EXPECT_FLOAT_EQ(g->values[0], 1.5f);
    EXPECT_FLOAT_EQ(g->values[1], -2.0f);
    // Group g, item k: level from cell 12 + 12g + 2k, value from the next.
    EXPECT_EQ(g->levels[0].level, 112);
    EXPECT_EQ(g->levels[0].value, 113);
    // Group 1, item 2 is levels[8], read from cell 12 + 12 + 4 = 28, which holds 128. levels[17]
    // is group 2, item 5, read from cells 46 and 47.
    EXPECT_EQ(g->levels[6 + 2].level, 12 + 12 + 4 + 100);
    EXPECT_EQ(g->levels[17].level, 146);
    EXPECT_EQ(g->levels[17].value, 147);
}

TEST_F(TablesTest, GirlRowsNeedExactlyFortyEightCellsAndFirstIdStays) {
    Row empty = girlRow("3");
    empty[20] = "";
    Row first = girlRow("4");
    first[4] = "first";
    Row second = girlRow("4");
    second[4] = "second";
    // The 47-cell and 49-cell rows are dropped, while row 3 with an empty cell 20 is kept. Id 4
    // keeps its first row.
    write("girl.dat", {girlRow("1", 47), girlRow("2", 49), empty, first, second});
    const auto& rows = GirlDb::sharedDb()->elements();
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.count(3), 1u);
    EXPECT_EQ(rows.at(4).texts[0], "first");
}

TEST(GirlAttributeCodes, NamesToCodes) {
    const char* names[] = {"attack", "defence", "mdefence", "health", "miss",
                           "block", "unblock", "hit", "critdamage", "fortitude"};
    // The ten names map to codes 1 to 10 in order. Lookup is case-sensitive, and an empty name
    // gives no attribute.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(GirlAttribute(names[k]).code(), k + 1) << names[k];
    EXPECT_FALSE(GirlAttribute("Attack"));
    EXPECT_FALSE(GirlAttribute(""));
    GirlElement e;
    for (int k = 0; k < 8; ++k) e.addAttr(GirlAttribute("hit"));  // never past its six slots
    EXPECT_EQ(e.attrCount, 6);
}

TEST_F(TablesTest, AnyGirlPresentIsFalseAndReloadsAfterPurge) {
    write("girl.dat", {girlRow("1")});
    // IsAnyGirlPresent is false even though a row is loaded.
    EXPECT_FALSE(IsAnyGirlPresent());
    EXPECT_EQ(GirlDb::sharedDb()->elements().size(), 1u);
    write("girl.dat", {girlRow("1"), girlRow("2")});
    EXPECT_EQ(GirlDb::sharedDb()->elements().size(), 1u);  // loaded once
    GirlDb::purge();
    EXPECT_FALSE(IsAnyGirlPresent());
    EXPECT_EQ(GirlDb::sharedDb()->elements().size(), 2u);
}

TEST_F(TablesTest, GirlTableMissingOrTooShortIsEmpty) {
    EXPECT_TRUE(GirlDb::sharedDb()->elements().empty());
    // A single line is only a header, so loadText leaves the table empty.
    GirlDb::sharedDb()->loadText("only one line");
    EXPECT_TRUE(GirlDb::sharedDb()->elements().empty());
}
