// The page store, the page <-> type mapping, one pit's parse and the
// player's occupation state.
#include "city/CityGoldMine.h"
#include "data/player/PlayerCore.h"
#include "goldman_fixture.h"
#include "goldmine/GoldMineServices.h"
#include "goldmine/GoldMineTypes.h"
#include "goldmine/GoldmineApi.h"
#include "goldmine/GoldmineData.h"

namespace goldminetest {
namespace {

// Pages 1 to 4 map to the type of the same number and every other page, including 0, negatives and
// 7 to 11, maps to type 5; back the other way, types 1 to 5 give the page of the same number and
// any other type gives page 1. So page 7 gives type 5, and type 5 gives page 5, not 7.
TEST(GoldMineTypes, PageToTypeAndTypeToFirstPage) {
    const struct {
        int page;
        int type;
    } pages[] = {{-1, 5}, {0, 5}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 5}, {10, 5}, {11, 5}};
    for (const auto& row : pages) EXPECT_EQ(row.type, getGoldMineTypeFromPageID(row.page)) << "page " << row.page;

    const struct {
        int type;
        int page;
    } types[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 1}, {7, 1}, {-3, 1}};
    for (const auto& row : types)
        EXPECT_EQ(row.page, getFirstPageIDFromType(static_cast<EN_Goldmine_type>(row.type))) << "type " << row.type;
}

// Absent fields read as owner -1, zero numbers and empty text. A name or headpic given as a number
// is read as empty text, and markup in a name is kept as written.
TEST(GoldMineTypes, PitParseReadsDefaultsAndKeepsNamesAsText) {
    const struct {
        const char* json;
        int owner, level, timer, output;
        const char* name;
        const char* head;
    } rows[] = {
        {R"({"owner":7,"owner_level":32,"timer":99,"output":15,"name":"Ann","headpic":"12"})", 7, 32, 99, 15, "Ann",
         "12"},
        {"{}", -1, 0, 0, 0, "", ""},
        {R"({"owner":3,"name":42,"headpic":7})", 3, 0, 0, 0, "", ""},
        {R"({"owner":3,"name":"<b>x</b>"})", 3, 0, 0, 0, "<b>x</b>", ""},
    };
    for (const auto& row : rows) {
        cs::CSJsonDictionary d;
        ASSERT_TRUE(d.initWithDescription(row.json));
        ST_OccupyInfo info;
        info.parseOccupyInfo(&d);
        EXPECT_EQ(row.owner, info.owner) << row.json;
        EXPECT_EQ(row.level, info.owner_level) << row.json;
        EXPECT_EQ(row.timer, info.timer) << row.json;
        EXPECT_EQ(row.output, info.output) << row.json;
        EXPECT_EQ(row.name, info.name) << row.json;
        EXPECT_EQ(row.head, info.headpic) << row.json;
    }

    ST_OccupyInfo kept;
    kept.owner = 9, kept.owner_level = 9, kept.timer = 5, kept.name = "Bo";
    // A null dictionary resets only owner to -1 and owner_level to 0; timer and name keep their
    // earlier values 5 and "Bo".
    kept.parseOccupyInfo(nullptr);
    EXPECT_EQ(-1, kept.owner);
    EXPECT_EQ(0, kept.owner_level);
    EXPECT_EQ(5, kept.timer);
    EXPECT_EQ("Bo", kept.name);
}

class GoldmineDataTest : public GoldManTest {};

TEST_F(GoldmineDataTest, PageReplyReplacesNamedPitsOnly) {
    // The store takes the released dictionaries. The second reply rewrites pit 2 and adds pit 7,
    // read from "7x". Pits 1 and 13 survive from the first reply, and pit 5, never named, stays
    // absent.
    EXPECT_TRUE(store()->parseGoldmine_mines(3, dict(R"({"1":{"owner":4},"2":{"owner":5},"13":{"owner":6}})").release()));
    EXPECT_TRUE(store()->parseGoldmine_mines(3, dict(R"({"2":{"owner":-1},"7x":{"owner":8}})").release()));
    EXPECT_EQ(4, store()->getOccupyInfo(3, 1)->owner);
    EXPECT_EQ(-1, store()->getOccupyInfo(3, 2)->owner);
    EXPECT_EQ(6, store()->getOccupyInfo(3, 13)->owner);
    EXPECT_EQ(8, store()->getOccupyInfo(3, 7)->owner);  // leading digits of the member name
    EXPECT_EQ(nullptr, store()->getOccupyInfo(3, 5));
    // Nothing stored for page 4, and pages 0 and 11 lie outside the mine, so each lookup is null.
    EXPECT_EQ(nullptr, store()->getOccupyInfo(4, 1));
    EXPECT_EQ(nullptr, store()->getOccupyInfo(0, 1));
    EXPECT_EQ(nullptr, store()->getOccupyInfo(11, 1));
}

// More members than a page has pits: only the pits named 1 to 13 are
// looked up (the others are never read), with one log line; the page still
// counts as taken. Through the page reply, the rest of it applies as usual.
TEST_F(GoldmineDataTest, OversizedPageKeepsItsThirteenPits) {
    player(R"({"status":{"level":30,"gold":100}})");
    // Sixteen members in all: twelve real pits (1 to 13 without 4) plus "0", "7x", "14" and
    // "20000".
    std::string mines = R"({"0":{"owner":90},"7x":{"owner":91},"14":{"owner":92},"20000":{"owner":93})";
    for (int pos = 1; pos <= kGoldMinePitCount; ++pos)
        if (pos != 4) mines += ",\"" + std::to_string(pos) + "\":{\"owner\":" + std::to_string(pos) + "}";
    reply(&GoldMan2::onGoldUserInfoCb,
          R"({"code":0,"data":{"page":3,"gold":5,"lefts":{"3":2},"mines":)" + mines + "}}}");
    EXPECT_EQ(1u, log.count("only the pits named 1 to 13 are kept"));
    for (int pos = 1; pos <= kGoldMinePitCount; ++pos) {
        if (pos == 4) {
            EXPECT_EQ(nullptr, store()->getOccupyInfo(3, pos));
        } else {
            ASSERT_NE(nullptr, store()->getOccupyInfo(3, pos)) << pos;
            EXPECT_EQ(pos, store()->getOccupyInfo(3, pos)->owner);
        }
    }
    for (int pos : {0, 14, 20000}) EXPECT_EQ(nullptr, store()->getOccupyInfo(3, pos)) << pos;
    // Pit 7 holds owner 7 from the member "7", not 91 from "7x".
    EXPECT_EQ(7, store()->getOccupyInfo(3, 7)->owner);  // "7x" was not read
    // 100 gold held plus 5 from the reply.
    EXPECT_EQ(105, PlayerCore::getGoldValue());
    // The "lefts" key "3" with count 2 lands at index 2 of the type info, so index = key - 1.
    EXPECT_EQ(2, man()->GetGoldMineTypeInfo()[2]);
}

TEST_F(GoldmineDataTest, MissingMinesOrPageOutsideTheMineChangesNothing) {
    // A missing mines field fails and is logged; pages 0 and 11 fail even with a valid dictionary.
    EXPECT_FALSE(store()->parseGoldmine_mines(2, nullptr));
    EXPECT_TRUE(log.contains("No mines field !!!"));
    // The store owns what it is given on every path (the leak checker sees it).
    EXPECT_FALSE(store()->parseGoldmine_mines(0, dict(R"({"1":{"owner":4}})").release()));
    EXPECT_FALSE(store()->parseGoldmine_mines(11, dict(R"({"1":{"owner":4}})").release()));
    for (int page = 0; page <= 11; ++page) EXPECT_EQ(nullptr, store()->getOccupyInfo(page, 1));
}

TEST_F(GoldmineDataTest, OccupationStateFromTheRecord) {
    // No self object: the fallback record holds nothing.
    EXPECT_FALSE(isNowOccupying());
    player(R"({"status":{"level":27,"vip":2},"mine":{"occupied":1,"cash_occ":1,
               "occupying":{"id":6,"pos":4,"level":41}}})");
    EXPECT_TRUE(isNowOccupying());
    EXPECT_EQ(41, getPossibleGoldMineLevel());
    // Free occupations are 3 plus vip minus occupied: 3 + 2 - 1 = 4.
    EXPECT_EQ(3 + 2 - 1, getOccFreeLeftTime());
    // With vip 2 and cash_occ 1, one bought occupation is left.
    EXPECT_EQ(2 - 1, getOccBuyTimeLeft());

    player(R"({"status":{"level":27,"vip":0},"mine":{"occupied":5,"occupying":{"id":0,"pos":0,"level":-1}}})");
    EXPECT_FALSE(isNowOccupying());
    // Without an occupation the level falls back to the player's level, 27.
    EXPECT_EQ(27, getPossibleGoldMineLevel());
    EXPECT_EQ(3 - 5, getOccFreeLeftTime());  // may go below 0
}

TEST_F(GoldmineDataTest, TheCityReachesTheControllerOnceInstalled) {
    player(R"({"mine":{"occupying":{"id":2,"pos":7}}})");
    // Before InstallGoldMine the city's object answers false although the record names mine 2, pit
    // 7.
    EXPECT_FALSE(GetCityGoldMine()->isNowOccupying());  // the logging stand-in
    InstallGoldMine();
    SetGoldMinePanels(&rec);
    EXPECT_TRUE(GetCityGoldMine()->isNowOccupying());
    // After installation the harvest time set through the city reaches the controller, and -1
    // counts as harvested.
    GetCityGoldMine()->setHarvestTime(-1);
    EXPECT_EQ(-1, man()->getHarvestTime());
    EXPECT_TRUE(man()->isHarvested());
    UninstallGoldMine();
    // After UninstallGoldMine the city answers false again.
    EXPECT_FALSE(GetCityGoldMine()->isNowOccupying());
}

}  // namespace
}  // namespace goldminetest
