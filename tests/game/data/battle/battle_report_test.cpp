// Battle report parsing: fields, teams, rounds, statuses, dialogue lines
// (from the report and from the scripts), and malformed input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/json/CSJsonDictionary.h"
#include "data/battle/BattleReport.h"
#include "script_stubs.h"
#include "test_support.h"

namespace {

using testsupport::ScriptStubScope;
namespace stubs = testsupport::scriptstubs;

// With origin 8, no script is consulted (see ClosedGatesAndOtherOriginsAddNothing), so parses
// using it depend on the JSON alone.
const int kNoScriptOrigin = 8;

// Fills a fresh report through FillData, so each call starts from defaults. The last argument is
// false in every test here.
CBattleReport parse(const std::string& json, int origin = kNoScriptOrigin) {
    cs::CSJsonDictionary dict;
    dict.initWithDescription(json.c_str());
    CBattleReport report;
    report.FillData(&dict, origin, false);
    return report;
}

// Reads one round record on its own; side decides which value of "atk" counts as attacking (see
// RecordFlagsAndSide).
SSingleAtkInfo record(const std::string& json, int side = 0) {
    cs::CSJsonDictionary dict;
    dict.initWithDescription(json.c_str());
    SSingleAtkInfo info;
    CBattleReport::RetrieveSingleAtkInfo(&dict, side, info);
    return info;
}

// atk_pos of every record of every round, to compare orders at a glance;
// a record holding only a line shows as its content.
std::vector<std::vector<std::string>> shape(const CBattleReport& report) {
    std::vector<std::vector<std::string>> out;
    for (const auto& round : report.rounds) {
        out.emplace_back();
        for (const SSingleAtkInfo& r : round) {
            out.back().push_back(r.talks.empty() ? std::to_string(r.atk_pos) : r.talks[0].content);
        }
    }
    return out;
}

TEST(BattleReportTest, ReadsEveryReportField) {
    // Every field gets a non-default value, with hero slot "4" and round "1", so each member read
    // can be told apart from its default.
    CBattleReport r = parse(R"({
        "over_rounds": 1, "success": true, "guide": 0, "battleId": 1203,
        "atk_name": "Hero", "atk_headpic": "17", "atk_team_health": 5000,
        "def_headpic": 1001, "def_name": "E_BOSS", "def_team_health": 7000, "boss_blood": 90000,
        "atk_team": {"4": {"id": 5, "level": 300, "soldier_level": 3, "power": 200, "health": 1200,
                           "skill": 2, "awake": 1}},
        "def_team": {"1": {"id": 1002, "visible": 0}},
        "rounds": {"1": [{"atk": 0, "atk_pos": 4, "skill": 0, "def_pos": [1],
                          "atk_status": {"4": [0, -1, 1200, 0, 300, 0, 0, 0]},
                          "def_status": {"1": [0, -1, 900, -100, 250, 0, -100, 0]}}]}
    })");
    EXPECT_TRUE(r.over_rounds);
    EXPECT_TRUE(r.success);  // a boolean counts as a number
    EXPECT_FALSE(r.guide);
    EXPECT_EQ(r.battleId, 1203);
    EXPECT_EQ(r.atk_name, "Hero");
    EXPECT_EQ(r.atk_headpic, "17");
    EXPECT_EQ(r.atk_team_health, 5000);
    // def_headpic is numeric and also reads the leading digits of a text, while atk_headpic takes
    // only a JSON string (see the next test).
    EXPECT_EQ(r.def_headpic, 1001);
    EXPECT_EQ(r.def_name, "E_BOSS");
    EXPECT_EQ(r.def_team_health, 7000);
    EXPECT_EQ(r.boss_blood, 90000);

    ASSERT_EQ(r.atk_team.size(), 1u);
    const SBattleTeam& hero = r.atk_team.at(4);
    EXPECT_EQ(hero.id, 5);
    EXPECT_EQ(hero.level, 300);  // full width, not cut to 8 bits
    EXPECT_EQ(hero.soldier_level, 3);
    EXPECT_EQ(hero.power, 200);
    EXPECT_EQ(hero.health, 1200);
    EXPECT_EQ(hero.skill, 2);
    EXPECT_EQ(hero.awake, 1);
    EXPECT_EQ(hero.visible, 1);  // default
    EXPECT_EQ(r.def_team.at(1).id, 1002);
    // A key absent from a member object defaults level to 0 but visible to 1.
    EXPECT_EQ(r.def_team.at(1).visible, 0);
    EXPECT_EQ(r.def_team.at(1).level, 0);

    ASSERT_EQ(r.rounds.size(), 1u);
    ASSERT_EQ(r.rounds[0].size(), 1u);
    const SSingleAtkInfo& a = r.rounds[0][0];
    EXPECT_TRUE(a.atk);
    EXPECT_EQ(a.atk_pos, 4);
    EXPECT_EQ(a.def_pos, std::vector<int>{1});
    // Each status array maps value by value onto UnitStatus's eight fields.
    EXPECT_EQ(a.atk_status.at(4), (UnitStatus{0, -1, 1200, 0, 300, 0, 0, 0}));
    EXPECT_EQ(a.def_status.at(1), (UnitStatus{0, -1, 900, -100, 250, 0, -100, 0}));
    EXPECT_EQ(a.visible, 1);
    EXPECT_TRUE(a.talks.empty());
}

TEST(BattleReportTest, MissingKeysAndWrongTypesReadAsDefaults) {
    // An empty object leaves every text empty, every number 0 and every container empty.
    CBattleReport empty = parse("{}");
    EXPECT_EQ(empty.atk_name, "");
    EXPECT_EQ(empty.atk_headpic, "");
    EXPECT_EQ(empty.def_headpic, 0);
    EXPECT_TRUE(empty.atk_team.empty());
    EXPECT_TRUE(empty.rounds.empty());

    struct Case {
        const char* json;
        std::string atkHeadpic;
        int defHeadpic;
        std::string atkName;
        int battleId;
    };
    // Worked rows: a number where text is expected reads as "", "12ab" gives its leading digits
    // 12, and an array for def_headpic or a number for atk_name falls back to the default.
    // battleId, unlike def_headpic, does not read the numeric text "7".
    const Case cases[] = {
        {R"({"def_headpic": 1203, "atk_headpic": "1203"})", "1203", 1203, "", 0},
        {R"({"def_headpic": "1203", "atk_headpic": 1203})", "", 1203, "", 0},  // numeric text; number as text: empty
        {R"({"def_headpic": "12ab"})", "", 12, "", 0},
        {R"({"def_headpic": [1], "atk_name": 5, "battleId": "7"})", "", 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        CBattleReport r = parse(c.json);
        EXPECT_EQ(r.atk_headpic, c.atkHeadpic);
        EXPECT_EQ(r.def_headpic, c.defHeadpic);
        EXPECT_EQ(r.atk_name, c.atkName);
        EXPECT_EQ(r.battleId, c.battleId);
    }
}

TEST(BattleReportTest, RoundsFollowTheirNumbersNotTheTextOrderOfNames) {
    // Rounds "1" to "10" are written in text order, where sorting the names as strings would put
    // "10" before "2". Round 2 gets a second record with atk_pos 22.
    std::string rounds;
    for (int k = 1; k <= 10; ++k) {
        rounds += (k > 1 ? "," : "") + ("\"" + std::to_string(k) + "\": [{\"atk_pos\": " + std::to_string(k) + "}");
        if (k == 2) rounds += ", {\"atk_pos\": 22}";
        rounds += "]";
    }
    CBattleReport r = parse("{\"rounds\": {" + rounds + "}}");
    // The number of rounds equals the number of members, and round k lands at index k-1.
    ASSERT_EQ(r.rounds.size(), 10u);
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        ASSERT_FALSE(r.rounds[k - 1].empty());
        EXPECT_EQ(r.rounds[k - 1][0].atk_pos, k);
    }
    ASSERT_EQ(r.rounds[1].size(), 2u);
    EXPECT_EQ(r.rounds[1][1].atk_pos, 22);
}

// Member names are read as decimal numbers, leading part only, so a
// non-numeric name stands for slot 0; numbers outside 0-8 have no slot.
TEST(BattleReportTest, TeamSlotNamesReadAsNumbers) {
    struct Case {
        const char* name;
        int slot;  // -1: skipped
    };
    // Leading whitespace and digits are read and trailing text is ignored. "9", "-1" and a value
    // out of int range have no slot and are skipped.
    const Case cases[] = {
        {"0", 0}, {"8", 8}, {"2", 2}, {"03", 3}, {"4x", 4}, {" 5", 5}, {"abc", 0}, {"", 0},
        {"9", -1}, {"10", -1}, {"-1", -1}, {"99999999999", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBattleReport r = parse(std::string(R"({"atk_team": {")") + c.name + R"(": {"id": 7}}})");
        if (c.slot < 0) {
            EXPECT_TRUE(r.atk_team.empty());
        } else {
            ASSERT_EQ(r.atk_team.size(), 1u);
            EXPECT_EQ(r.atk_team.begin()->first, c.slot);
            EXPECT_EQ(r.atk_team.begin()->second.id, 7);
        }
    }
    // Values that are not objects are skipped.
    EXPECT_TRUE(parse(R"({"atk_team": {"5": 7, "6": [1, 2], "7": null}})").atk_team.empty());
}

// FillTeamMap rewrites every field of a named slot, using defaults for keys the JSON lacks, so the
// earlier power of 99 becomes 0. Slots the JSON does not name keep their contents.
TEST(BattleReportTest, ExistingTeamEntriesAreOverwrittenFieldByField) {
    cs::CSJsonDictionary dict;
    dict.initWithDescription(R"({"t": {"3": {"id": 4, "health": 10}}, "u": 1})");
    std::map<int, SBattleTeam> team;
    team[3].power = 99;
    team[5].id = 55;
    CBattleReport::FillTeamMap(&dict, "t", team);
    EXPECT_EQ(team[3].id, 4);
    EXPECT_EQ(team[3].health, 10);
    EXPECT_EQ(team[3].power, 0);
    EXPECT_EQ(team[5].id, 55);
    CBattleReport::FillTeamMap(&dict, "missing", team);  // no member: untouched
    CBattleReport::FillTeamMap(&dict, "u", team);         // not an object: untouched
    EXPECT_EQ(team.size(), 2u);
}

TEST(BattleReportTest, RecordFlagsAndSide) {
    struct Case {
        const char* json;
        int side;
        bool atk;
        bool isself;
        int visible;
    };
    // atk is compared with side. With side 0, a missing atk or atk 0 counts as attacking; with
    // side 1, atk 1 does. isself is true for 1 or true, but not for 2 or the text "1". visible is
    // copied as given and defaults to 1.
    const Case cases[] = {
        {R"({})", 0, true, false, 1},
        {R"({"atk": 0, "isself": 1})", 0, true, true, 1},
        {R"({"atk": 1, "isself": 2})", 0, false, false, 1},
        {R"({"atk": 1, "isself": "1", "visible": 0})", 1, true, false, 0},
        {R"({"atk": 2, "isself": true, "visible": 2})", 0, false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        SSingleAtkInfo info = record(c.json, c.side);
        EXPECT_EQ(info.atk, c.atk);
        EXPECT_EQ(info.isself, c.isself);
        EXPECT_EQ(info.visible, c.visible);
    }
    // In def_pos, a text element reads as 0 and 7.9 is cut to 7.
    SSingleAtkInfo info = record(R"({"atk_pos": 3, "skill": 5, "bomb": 1, "atk_succ": 2, "def_succ": 4,
                                     "def_pos": [2, "x", 7.9, 0]})");
    EXPECT_EQ(info.atk_pos, 3);
    EXPECT_EQ(info.skill, 5);
    EXPECT_EQ(info.bomb, 1);
    EXPECT_EQ(info.atk_succ, 2);
    EXPECT_EQ(info.def_succ, 4);
    EXPECT_EQ(info.def_pos, (std::vector<int>{2, 0, 7, 0}));
}

TEST(BattleReportTest, StatusArraysAndTheirDefaults) {
    // Short arrays are padded with defaults, and the second value's default depends on the side:
    // -1 for atk_status, 0 for def_status. Values past the eighth are dropped, and slot names
    // follow the team rule.
    SSingleAtkInfo info = record(R"({
        "atk_status": {"3": [1], "4": [0, -1, 1, 2, 3, 4, 5, 6, 7, 8], "5": [], "6": [2, "x", null, 9],
                       "9": [1], "x": [7], "02": [8], "1": {"0": 5}},
        "def_status": {"3": [1], "0": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]}})");
    EXPECT_EQ(info.atk_status.at(3), (UnitStatus{1, -1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(info.atk_status.at(4), (UnitStatus{0, -1, 1, 2, 3, 4, 5, 6}));  // first eight kept
    EXPECT_EQ(info.atk_status.at(5), (UnitStatus{0, -1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(info.atk_status.at(6), (UnitStatus{2, -1, 0, 9, 0, 0, 0, 0}));  // non-numbers: defaults
    EXPECT_EQ(info.atk_status.at(1), (UnitStatus{0, -1, 0, 0, 0, 0, 0, 0}));  // not an array: defaults
    EXPECT_EQ(info.atk_status.at(0), (UnitStatus{7, -1, 0, 0, 0, 0, 0, 0}));  // "x" reads as slot 0
    EXPECT_EQ(info.atk_status.at(2), (UnitStatus{8, -1, 0, 0, 0, 0, 0, 0}));  // "02" is slot 2
    EXPECT_EQ(info.atk_status.count(9), 0u);
    // The seven slots are 3, 4, 5, 6, 1, 0 and 2; "9" is the only name dropped.
    EXPECT_EQ(info.atk_status.size(), 7u);
    EXPECT_EQ(info.def_status.at(3), (UnitStatus{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(info.def_status.at(0), (UnitStatus{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(BattleReportTest, ReportDialogueLines) {
    // A line object without a direction reads as 1; the role texts default to empty and shown
    // starts at 0.
    SSingleAtkInfo one = record(R"({"talk": {"1": {"content": "hi"}}})");
    ASSERT_EQ(one.talks.size(), 1u);
    EXPECT_EQ(one.talks[0].direction, 1);
    EXPECT_EQ(one.talks[0].role_url, "");
    EXPECT_EQ(one.talks[0].role_name, "");
    EXPECT_EQ(one.talks[0].content, "hi");
    EXPECT_EQ(one.talks[0].shown, 0);

    // Lines go by number; a name outside "1".."m" or a non-object value
    // leaves its line at the defaults (direction 0, empty texts).
    SSingleAtkInfo many = record(R"({"talk": {
        "2": {"direction": 2, "role_url": "u.png", "role_name": "Ann", "content": "second"},
        "1": {"direction": 1, "content": "first"},
        "4": {"content": "out of range"}, "0": {"content": "zero"}, "3": "not an object",
        "06": {"content": "sixth"}}})");
    ASSERT_EQ(many.talks.size(), 6u);
    EXPECT_EQ(many.talks[5].content, "sixth");  // "06" is line 6
    EXPECT_EQ(many.talks[0].content, "first");
    EXPECT_EQ(many.talks[1].direction, 2);
    EXPECT_EQ(many.talks[1].role_url, "u.png");
    EXPECT_EQ(many.talks[1].role_name, "Ann");
    EXPECT_EQ(many.talks[1].content, "second");
    EXPECT_EQ(many.talks[3].content, "out of range");
    for (int i : {2, 4}) {
        EXPECT_EQ(many.talks[i].direction, 0) << i;
        EXPECT_EQ(many.talks[i].content, "") << i;
    }
    // A talk array instead of an object gives no lines.
    EXPECT_TRUE(record(R"({"talk": [{"content": "array"}]})").talks.empty());
}

TEST(BattleReportTest, MalformedRoundsAreSkippedWithinTheirLists) {
    testsupport::LogCapture log;
    // n = 4 members: "1" and "4" fit; "0" and "5" would fall outside the list.
    CBattleReport r = parse(R"({"rounds": {"1": [{"atk_pos": 1}, 5, "x", null, {"atk_pos": 2}],
                                           "0": [{"atk_pos": 9}], "5": [{"atk_pos": 9}],
                                           "4": {"a": {"atk_pos": 3}, "b": 1}}})");
    ASSERT_EQ(r.rounds.size(), 4u);
    // Non-object elements still take their place as all-zero records, so the records after them
    // keep their positions.
    ASSERT_EQ(r.rounds[0].size(), 5u);
    EXPECT_EQ(r.rounds[0][0].atk_pos, 1);
    for (int i : {1, 2, 3}) {
        EXPECT_EQ(r.rounds[0][i].visible, 0) << i;  // non-object elements stay all zero
        EXPECT_FALSE(r.rounds[0][i].atk) << i;
    }
    EXPECT_EQ(r.rounds[0][4].atk_pos, 2);
    // No members exist for rounds 2 and 3, so those rounds stay empty.
    EXPECT_TRUE(r.rounds[1].empty());
    EXPECT_TRUE(r.rounds[2].empty());
    ASSERT_EQ(r.rounds[3].size(), 2u);  // an object round: all-zero records
    EXPECT_EQ(r.rounds[3][0].atk_pos, 0);
    // The count of 2 matches the two out-of-range rounds, "0" and "5".
    EXPECT_EQ(log.count("battle report: skipped 2 entries"), 1u);  // one line per report
    log.clear();
    // Empty objects for a line, a status and a team member are accepted without a skip message.
    parse(R"({"rounds": {"1": [{"talk": {"1": {}}, "atk_status": {"8": []}}]}, "atk_team": {"0": {}}})");
    EXPECT_FALSE(log.contains("battle report: skipped"));

    // A rounds member that is not an object, is empty, or has names that read as 0 or negative
    // leaves every round empty.
    for (const char* json : {R"({"rounds": 5})", R"({"rounds": "x"})", R"({"rounds": null})", R"({"rounds": {}})",
                             R"({"rounds": {"a": [{}], "-1": [{}]}})"}) {
        SCOPED_TRACE(json);
        CBattleReport bad = parse(json);
        for (const auto& round : bad.rounds) EXPECT_TRUE(round.empty());
    }
    // Round names are numbers too: "01" is round 1.
    CBattleReport padded = parse(R"({"rounds": {"01": [{"atk_pos": 5}], "x": [{}]}})");
    // Two members give two rounds; "x" reads as 0 and is dropped, so round 2 stays empty.
    ASSERT_EQ(padded.rounds.size(), 2u);
    ASSERT_EQ(padded.rounds[0].size(), 1u);
    EXPECT_EQ(padded.rounds[0][0].atk_pos, 5);
    EXPECT_TRUE(padded.rounds[1].empty());

    CBattleReport none;
    // A null dictionary leaves the rounds empty rather than sized.
    none.FillRoundsData(nullptr, 0, false);
    EXPECT_TRUE(none.rounds.empty());
}

// ---- scripted dialogue lines ----

class ScriptedLinesTest : public ::testing::Test {
protected:
    // Stub answers and recorded calls persist between tests, so each test starts from a clean
    // state; after clear, every gate answers 0.
    void SetUp() override { stubs::clear(); }

    testsupport::LogCapture m_log;
    ScriptStubScope m_scripts;
};

// Report 77 with two rounds: records 1 and 2 in round 1, record 3 in round 2.
const char* const kTwoRounds = R"({"battleId": 77, "rounds": {
    "1": [{"atk_pos": 1}, {"atk_pos": 2}],
    "2": [{"atk_pos": 3}]}})";

// Lines per round number: [x, y] before round 1, [z] after the battle.
const char* const kLinesByRound =
    "function(...) local r = select(select('#', ...), ...)"
    " if r == 1 then return '[{\"content\":\"x\",\"url\":\"x.png\",\"name\":\"X\",\"direction\":2},"
    "{\"content\":\"y\"}]' end"
    " if r == 0 then return '[{\"content\":\"z\"}, 3, \"w\"]' end"
    " return '' end";

TEST_F(ScriptedLinesTest, DungeonFirstKillLinesFrameTheRounds) {
    stubs::setReturn("isDuplicateFirstKill", "1");
    stubs::setReturn("getBattleTalkDuplicateData", kLinesByRound);
    // Origin 0 gates on isDuplicateFirstKill; once it answers 1, the report asks
    // getBattleTalkDuplicateData for the lines of each round.
    CBattleReport r = parse(kTwoRounds, 0);
    using Shape = std::vector<std::vector<std::string>>;
    // Lines for round r go before that round's records. Round 0's lines go after the last round's
    // records, and the non-object entries 3 and "w" are dropped.
    EXPECT_EQ(shape(r), (Shape{{"x", "y", "1", "2"}, {"3", "z"}}));

    // Each line is a record of its own, all zero but for that one line.
    const SSingleAtkInfo& x = r.rounds[0][0];
    ASSERT_EQ(x.talks.size(), 1u);
    EXPECT_EQ(x.talks[0].direction, 2);
    EXPECT_EQ(x.talks[0].role_url, "x.png");
    EXPECT_EQ(x.talks[0].role_name, "X");
    EXPECT_EQ(x.talks[0].shown, 0);
    EXPECT_EQ(x.visible, 0);
    EXPECT_FALSE(x.atk);
    // The "y" line has no direction and so reads as 1.
    EXPECT_EQ(r.rounds[0][1].talks[0].direction, 1);

    // The gate is asked for every round and once more for round 0.
    EXPECT_EQ(stubs::count("isDuplicateFirstKill"), 3u);
    auto asked = stubs::callsTo("getBattleTalkDuplicateData");
    ASSERT_EQ(asked.size(), 3u);
    // Arguments reach the script as texts: battleId, then the round number, with 0 last for the
    // after-battle lines.
    EXPECT_EQ(asked[0].args, (std::vector<std::string>{"77", "1"}));
    EXPECT_EQ(asked[1].args, (std::vector<std::string>{"77", "2"}));
    EXPECT_EQ(asked[2].args, (std::vector<std::string>{"77", "0"}));
    // The dungeon path loads both script modules.
    auto modules = stubs::loadedModules();
    EXPECT_NE(std::find(modules.begin(), modules.end(), "ceremony/data/battle_data"), modules.end());
    EXPECT_NE(std::find(modules.begin(), modules.end(), "ceremony/data/battle_talk"), modules.end());
}

TEST_F(ScriptedLinesTest, ClosedGatesAndOtherOriginsAddNothing) {
    stubs::setReturn("getBattleTalkDuplicateData", kLinesByRound);
    stubs::setReturn("getBattleTalkProtectData", kLinesByRound);
    stubs::setReturn("getBattleTalkOneRideData", kLinesByRound);
    using Shape = std::vector<std::vector<std::string>>;
    const Shape plain{{"1", "2"}, {"3"}};
    EXPECT_EQ(shape(parse(kTwoRounds, 0)), plain);  // isDuplicateFirstKill answers 0
    EXPECT_EQ(shape(parse(kTwoRounds, 5)), plain);  // isUserDataProtectFirstAPI answers 0
    EXPECT_EQ(shape(parse(kTwoRounds, 4)), plain);  // progress 1
    // Each gate is still asked three times (rounds 1 and 2, then after the battle) while closed,
    // but no data function is called.
    EXPECT_EQ(stubs::count("isDuplicateFirstKill"), 3u);
    EXPECT_EQ(stubs::count("isUserDataProtectFirstAPI"), 3u);
    EXPECT_EQ(stubs::count("getUserDataOneRideAPI"), 3u);
    EXPECT_EQ(stubs::count("getBattleTalkDuplicateData"), 0u);
    EXPECT_EQ(stubs::count("getBattleTalkProtectData"), 0u);
    EXPECT_EQ(stubs::count("getBattleTalkOneRideData"), 0u);

    stubs::clear();
    stubs::setReturn("isDuplicateFirstKill", "1");
    stubs::setReturn("isUserDataProtectFirstAPI", "1");
    stubs::setReturn("getUserDataOneRideAPI", "'{\"progress\":0}'");
    // Only origins 0, 4 and 5 consult scripts; with every gate open, the other origins make no
    // script call at all.
    for (int origin : {1, 2, 3, 6, 7, 8, -1}) {
        EXPECT_EQ(shape(parse(kTwoRounds, origin)), plain) << origin;
    }
    EXPECT_TRUE(stubs::calls().empty());
}

TEST_F(ScriptedLinesTest, ProtectFirstAndOneRideLines) {
    using Shape = std::vector<std::vector<std::string>>;
    const Shape framed{{"x", "y", "1", "2"}, {"3", "z"}};
    stubs::setReturn("isUserDataProtectFirstAPI", "1");
    stubs::setReturn("getBattleTalkProtectData", kLinesByRound);
    // Origin 5 gates on isUserDataProtectFirstAPI and reads getBattleTalkProtectData, whose
    // after-battle call passes only "0", without battleId.
    EXPECT_EQ(shape(parse(kTwoRounds, 5)), framed);
    auto asked = stubs::callsTo("getBattleTalkProtectData");
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2].args, std::vector<std::string>{"0"});

    stubs::setReturn("getBattleTalkOneRideData", kLinesByRound);
    // Origin 4's gate is the JSON text from getUserDataOneRideAPI. It opens only when progress
    // reads as 0, whether as a number or as numeric text; a missing field, another value, bad JSON
    // or an empty text keeps it closed.
    const struct {
        const char* progress;
        bool open;
    } gates[] = {{"'{\"progress\":0}'", true}, {"'{\"progress\":\"0\"}'", true}, {"'{\"progress\":2}'", false},
                 {"'{}'", false}, {"'not json'", false}, {"''", false}};
    for (const auto& g : gates) {
        SCOPED_TRACE(g.progress);
        stubs::setReturn("getUserDataOneRideAPI", g.progress);
        const Shape expected = g.open ? framed : Shape{{"1", "2"}, {"3"}};
        EXPECT_EQ(shape(parse(kTwoRounds, 4)), expected);
    }
}

TEST_F(ScriptedLinesTest, AfterBattleLinesOfAReportWithoutRoundsAreDropped) {
    stubs::setReturn("isDuplicateFirstKill", "1");
    stubs::setReturn("getBattleTalkDuplicateData", kLinesByRound);
    // Neither a report without rounds nor an empty rounds object calls the data function, so no
    // line is added.
    EXPECT_TRUE(parse(R"({"battleId": 3})", 0).rounds.empty());
    EXPECT_TRUE(parse(R"({"rounds": {}})", 0).rounds.empty());
    EXPECT_EQ(stubs::count("getBattleTalkDuplicateData"), 0u);
}

TEST_F(ScriptedLinesTest, MalformedScriptAnswersAddNothing) {
    stubs::setReturn("isDuplicateFirstKill", "1");
    using Shape = std::vector<std::vector<std::string>>;
    // An answer that is not a JSON array of line objects adds nothing and leaves the rounds as
    // parsed. That covers an object, an array of non-objects, broken JSON, a number and nil.
    for (const char* answer : {"'{\"content\":\"obj\"}'", "'[1, \"two\", null]'", "'[{'", "42", "nil"}) {
        SCOPED_TRACE(answer);
        stubs::setReturn("getBattleTalkDuplicateData", answer);
        EXPECT_EQ(shape(parse(kTwoRounds, 0)), (Shape{{"1", "2"}, {"3"}}));
    }
}

}  // namespace
