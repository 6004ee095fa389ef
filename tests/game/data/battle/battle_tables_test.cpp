// Battle effect, timing and debuff tables read from temporary data files.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CCFileUtils.h"
#include "client_scope.h"
#include "core/json/CSJsonDictionary.h"
#include "data/battle/BattleDatabase.h"
#include "data/battle/CoreBattle.h"
#include "data/battle/DebuffConfig.h"
#include "data/battle/EffectDatabase.h"
#include "test_support.h"

namespace {

using cocos2d::CCFileUtils;

// Joins the cells with tabs between them and none at the end, so {"a","b"} becomes "a\tb" and an
// empty list gives an empty line.
std::string join(const std::vector<std::string>& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
    return line;
}

// A 38-cell effect row: every effect "NA" unless set.
std::vector<std::string> effectRow(int type, int skill) {
    // Every cell starts as "0" so the numeric cells always parse. Following the header, cells 2,
    // 8, 14 and 20 begin the self, hit, foot and opfoot groups, and each group is skin, descr,
    // sound, delay, x, y.
    std::vector<std::string> c(38, "0");
    c[0] = std::to_string(type);
    c[1] = std::to_string(skill);
    // Within each element group, only the skin cell (offset 0) and the sound cell (offset 2)
    // become "NA"; descr, delay and the fix offsets stay "0".
    for (int first : {2, 8, 14, 20}) {
        c[first] = "NA";
        c[first + 2] = "NA";
    }
    // Cells 26, 27 and 30 hold the text, the buff activator and the opposite buff activator. Set
    // to "NA", they make GetText, GetBuffActivator and GetOpBuffActivator answer nullptr.
    c[26] = c[27] = c[30] = "NA";
    return c;
}

// A 35-cell timing row whose entry e has forward time e + 1 and skill path "sk<e>".
std::vector<std::string> timingRow(int god, int idOrType, int rank) {
    // Cells 0 to 2 are the god flag, the role id or soldier type, and the rank. They are followed
    // by four eight-cell entries from cell 3: opposite flag, forward, attack, effect, sound, hit
    // and post delay, then the skill path. Entry 3's path is therefore the last cell, 34.
    std::vector<std::string> c(35, "0");
    c[0] = std::to_string(god);
    c[1] = std::to_string(idOrType);
    c[2] = std::to_string(rank);
    for (int e = 0; e < 4; ++e) {
        // A "1" in an entry's first cell is read as the opposite flag, so IsForOpposite answers
        // true unless a test overwrites it.
        c[3 + 8 * e] = "1";
        c[4 + 8 * e] = std::to_string(e + 1);
        c[10 + 8 * e] = "sk" + std::to_string(e);
    }
    return c;
}

// The header has exactly 38 cells, the same as a valid row, so the loader can only tell it apart
// by position. The row test checks that it is not stored as type 0 skill 0.
const char* const kEffectHeader =
    "type\tskill\tself\tdescr\tsound\tdelay\tx\ty\thit\tdescr\tsound\tdelay\tx\ty\tfoot\tdescr\tsound\tdelay"
    "\tx\ty\topfoot\tdescr\tsound\tdelay\tx\ty\ttext\tbuff\tbx\tby\topbuff\tox\toy\tbdelay\twhite\twdelay"
    "\tshake\tsdelay";

// Points the file search at a temporary resource root for the test's life;
// the client scope lets the tables go on both sides.
class BattleTablesTest : public ::testing::Test {
protected:
    // The gtest fixture members, including m_dir, already exist when SetUp runs. Clearing the
    // search paths leaves the temporary root as the only place files are found.
    void SetUp() override {
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(m_dir.path());
        CCFileUtils::sharedFileUtils()->setSearchPaths({});
    }
    // The eol parameter lets a test write "\r\n" line ends instead of "\n".
    void writeEffects(const std::vector<std::string>& lines, const char* eol = "\n") {
        write("data/fightEffect.dat", kEffectHeader, lines, eol);
    }
    // The timing file gets two header lines. The first is a well-formed 35-cell row, and the
    // row-count tests show that it is still skipped by position.
    void writeTimings(const std::vector<std::string>& lines, const char* eol = "\n") {
        write("data/fightactive.dat", join(timingRow(0, 0, 0)) + eol + "comments", lines, eol);
    }
    // Each line, the last included, is followed by eol. Writing the file does not reload a table
    // that is already loaded; the purge tests show the old rows staying until purge or a reload.
    void write(const char* path, const std::string& header, const std::vector<std::string>& lines,
               const char* eol) {
        std::string text = header + eol;
        for (const std::string& l : lines) text += l + eol;
        m_dir.write(path, text);
        // Drops the file utils' cached lookups so the rewritten file is looked up afresh.
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    // Pushes a copy of the current unit time and overwrites the new top, so scaled lookups use t.
    // On a full stack, ASSERT_TRUE only returns from this helper, not from the test.
    static void setUnitTime(float t) {
        ASSERT_TRUE(DuplicateUnitTime());
        CoreBattle::unitTimeStack[CoreBattle::unitTimeTop] = t;
    }

    // Members are built in declaration order (scope, directory, log) and destroyed in reverse.
    testsupport::ClientScope m_client{testsupport::ClientScope::Services{}};
    testsupport::TempDir m_dir;
    // Collects log output; the timing tests count "No move info !" lines through it.
    testsupport::LogCapture m_log;
};

// ---- effect table ----

TEST_F(BattleTablesTest, EffectRowsNeedExactlyThirtyEightCellsAndTheFirstDuplicateWins) {
    // Both rows map to type 1 skill 2 and differ only in the text cell, so GetText shows which row
    // was kept.
    auto first = effectRow(1, 2);
    first[26] = "first";
    auto second = effectRow(1, 2);
    second[26] = "second";
    // The 37-cell and 39-cell rows for types 3 and 4 must both be rejected.
    auto shortRow = effectRow(3, 0);
    shortRow.pop_back();
    auto longRow = effectRow(4, 0);
    longRow.push_back("x");
    // The trailing "" adds an empty line before the final line end; it must not count as a row.
    writeEffects({join(first), join(shortRow), join(longRow), join(second), ""});
    EffectDatabase* db = EffectDatabase::sharedDb();
    // Only the first 1/2 row survives; the short row, the long row, the second duplicate and the
    // empty line all leave nothing.
    EXPECT_EQ(db->GetRowCount(), 1u);
    ASSERT_NE(db->GetText(1, 2), nullptr);
    EXPECT_STREQ(db->GetText(1, 2), "first");
    EXPECT_EQ(db->GetRow(3, 0), nullptr);
    EXPECT_EQ(db->GetRow(4, 0), nullptr);
    // The 38-cell header reads as type 0 skill 0 but is never a row.
    EXPECT_EQ(db->GetRow(0, 0), nullptr);
    int key = 0;
    // The key is type * 256 + skill: 1 * 256 + 2 = 258.
    ASSERT_TRUE(EffectDatabase::MakeKey(1, 2, &key));
    EXPECT_EQ(key, 258);
}

TEST_F(BattleTablesTest, EffectFileTooShortOrMissingGivesAnEmptyTable) {
    // No file has been written yet, so the first sharedDb call finds nothing to read.
    EXPECT_EQ(EffectDatabase::sharedDb()->GetRowCount(), 0u);  // no file
    // The file has a single line with no line end, which is taken as the header, so even after
    // Reload there are no rows.
    m_dir.write("data/fightEffect.dat", join(effectRow(1, 1)));  // one line: the header only
    EffectDatabase::sharedDb()->Reload();
    EXPECT_EQ(EffectDatabase::sharedDb()->GetRowCount(), 0u);
}

TEST_F(BattleTablesTest, EffectCellsAndCrlfLines) {
    auto row = effectRow(2, 5);
    // self: starred skin, descr, sound, delay 3, fix (1.5, -2)
    row[2] = "fire*1:2;";
    row[3] = "1";
    row[4] = "snd_fire";
    row[5] = "3";
    row[6] = "1.5";
    row[7] = "-2";
    row[8] = "NA";  // hit
    row[14] = "smoke";
    row[20] = "NA";
    row[26] = "crit";
    row[27] = "act";
    row[28] = "10";
    row[29] = "20";
    row[30] = "NA";
    row[31] = "7";
    row[32] = "8";
    row[33] = "4";
    row[34] = "1";
    row[35] = "2.5";
    row[36] = "1";
    row[37] = "6";
    // The second row is all "NA" yet still counts, so the table has two rows. With "\r\n" endings,
    // the last cell of every line carries a trailing "\r".
    writeEffects({join(row), join(effectRow(9, 9))}, "\r\n");
    // With a unit time of 0.05, the stored sound delay of 3 reads back as 3 * 0.05 = 0.15.
    setUnitTime(0.05f);
    EffectDatabase* db = EffectDatabase::sharedDb();
    EXPECT_EQ(db->GetRowCount(), 2u);

    const HitElement* self = db->GetEffectSelf(2, 5);
    ASSERT_NE(self, nullptr);
    // The skin keeps its full text, while getSkinName returns only the part before "*". Descr "1"
    // reads as true.
    EXPECT_EQ(self->skin, "fire*1:2;");
    EXPECT_STREQ(self->getSkinName(), "fire");
    EXPECT_TRUE(self->isSkinStarred());
    EXPECT_TRUE(self->isDescr());
    EXPECT_FALSE(self->isActionNA());
    EXPECT_EQ(self->sound, "snd_fire");
    EXPECT_FLOAT_EQ(self->GetSoundDelay(), 0.15f);  // scaled by the unit time
    EXPECT_FLOAT_EQ(self->fix_x, 1.5f);
    EXPECT_FLOAT_EQ(self->fix_y, -2.0f);

    const HitElement* hit = db->GetHit(2, 5);  // "NA" hit is still answered
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->isActionNA());
    ASSERT_NE(db->GetFoot(2, 5), nullptr);
    EXPECT_STREQ(db->GetFoot(2, 5)->getSkinName(), "smoke");
    // The opfoot skin and sound are "NA", and unlike GetHit, GetOpFoot answers nullptr.
    EXPECT_EQ(db->GetOpFoot(2, 5), nullptr);

    EXPECT_STREQ(db->GetText(2, 5), "crit");
    EXPECT_STREQ(db->GetBuffActivator(2, 5), "act");
    // The opbuff cell is "NA", but its offsets in cells 31 and 32 are still read.
    EXPECT_EQ(db->GetOpBuffActivator(2, 5), nullptr);
    EXPECT_FLOAT_EQ(db->GetBuffActivatorOffset(2, 5).x, 10.0f);
    EXPECT_FLOAT_EQ(db->GetBuffActivatorOffset(2, 5).y, 20.0f);
    EXPECT_FLOAT_EQ(db->GetOpBuffActivatorOffset(2, 5).x, 7.0f);
    EXPECT_FLOAT_EQ(db->GetOpBuffActivatorOffset(2, 5).y, 8.0f);
    // Delays are stored time units, not scaled.
    EXPECT_FLOAT_EQ(db->GetBuffActivatorDelay(2, 5), 4.0f);
    // The white and shake flags are integers; their delays in cells 35 and 37 come back unscaled.
    EXPECT_EQ(db->GetWhiteScreen(2, 5), 1);
    EXPECT_FLOAT_EQ(db->GetWhiteScreenDelay(2, 5), 2.5f);
    EXPECT_EQ(db->GetShakeScreen(2, 5), 1);
    EXPECT_FLOAT_EQ(db->GetShakeScreenDelay(2, 5), 6.0f);  // "6\r" still reads 6
}

TEST_F(BattleTablesTest, EffectLookupsOfAMissingRowAnswerTheirFallbacks) {
    writeEffects({join(effectRow(9, 9))});
    EffectDatabase* db = EffectDatabase::sharedDb();
    // All-"NA" row and a missing row.
    EXPECT_EQ(db->GetEffectSelf(9, 9), nullptr);
    // The all-"NA" row exists, so GetHit answers a non-null element while GetEffectSelf and
    // GetText give nullptr.
    EXPECT_NE(db->GetHit(9, 9), nullptr);
    EXPECT_EQ(db->GetText(9, 9), nullptr);
    // The cases are a key absent from the file, skills 256 and -1 outside 0..255, and INT_MAX *
    // 256, which does not fit an int. Each must give every fallback: nullptr, 0 or 0.0f.
    for (auto [type, skill] : {std::pair{1, 1}, {9, 256}, {9, -1}, {INT_MAX, 1}}) {
        SCOPED_TRACE(std::to_string(type) + "/" + std::to_string(skill));
        EXPECT_EQ(db->GetEffectSelf(type, skill), nullptr);
        EXPECT_EQ(db->GetHit(type, skill), nullptr);
        EXPECT_EQ(db->GetFoot(type, skill), nullptr);
        EXPECT_EQ(db->GetOpFoot(type, skill), nullptr);
        EXPECT_EQ(db->GetText(type, skill), nullptr);
        EXPECT_EQ(db->GetBuffActivator(type, skill), nullptr);
        EXPECT_EQ(db->GetOpBuffActivator(type, skill), nullptr);
        EXPECT_EQ(db->GetBuffActivatorOffset(type, skill).x, 0.0f);
        EXPECT_EQ(db->GetOpBuffActivatorOffset(type, skill).y, 0.0f);
        EXPECT_EQ(db->GetBuffActivatorDelay(type, skill), 0.0f);
        EXPECT_EQ(db->GetWhiteScreen(type, skill), 0);
        EXPECT_EQ(db->GetShakeScreen(type, skill), 0);
        EXPECT_EQ(db->GetWhiteScreenDelay(type, skill), 0.0f);
        EXPECT_EQ(db->GetShakeScreenDelay(type, skill), 0.0f);
        EXPECT_EQ(db->GetEffectSelfJson(type, skill), nullptr);
    }
}

// A skill cell outside 0..255 would land on another soldier type's key.
TEST_F(BattleTablesTest, EffectRowWithASkillBeyondTheKeyRangeIsSkipped) {
    auto aliasing = effectRow(1, 300);  // 1 * 256 + 300 == 2 * 256 + 44
    aliasing[26] = "wrong";
    writeEffects({join(aliasing)});
    // The row would alias key 2/44 and must not appear there; it is not stored at all.
    EXPECT_EQ(EffectDatabase::sharedDb()->GetRow(2, 44), nullptr);
    EXPECT_EQ(EffectDatabase::sharedDb()->GetRowCount(), 0u);
}

TEST_F(BattleTablesTest, EffectSelfJsonIsKeptUntilTheNextCall) {
    auto a = effectRow(1, 0);
    a[2] = "slash";
    a[4] = "swish";
    // A stored delay of 2 at a unit time of 0.1 gives 0.2 in the JSON. Descr stays "0", so isDescr
    // is false.
    a[5] = "2";
    a[6] = "3";
    a[7] = "4";
    auto b = effectRow(1, 1);
    b[2] = "blast*0:1;";
    b[3] = "1";
    writeEffects({join(a), join(b)});
    setUnitTime(0.1f);
    EffectDatabase* db = EffectDatabase::sharedDb();
    const char* first = db->GetEffectSelfJson(1, 0);
    ASSERT_NE(first, nullptr);
    // The returned text is copied, since the name says it is kept only until the next call; the
    // final check compares this copy with the second result.
    std::string copy = first;
    cs::CSJsonDictionary json;
    ASSERT_TRUE(json.initWithDescription(copy.c_str()));
    // There are eight items: GetSoundDelay, isSkinStarred, isDescr, getSkinName, isActionNA,
    // sound, fix_x and fix_y.
    EXPECT_EQ(json.getItemCount(), 8);
    EXPECT_NEAR(json.getItemFloatValue("GetSoundDelay", -1), 0.2, 1e-6);
    EXPECT_FALSE(json.getItemBoolvalue("isSkinStarred", true));
    EXPECT_FALSE(json.getItemBoolvalue("isDescr", true));
    EXPECT_STREQ(json.getItemStringValue("getSkinName"), "slash");
    EXPECT_FALSE(json.getItemBoolvalue("isActionNA", true));
    EXPECT_STREQ(json.getItemStringValue("sound"), "swish");
    EXPECT_DOUBLE_EQ(json.getItemFloatValue("fix_x", 0), 3.0);
    EXPECT_DOUBLE_EQ(json.getItemFloatValue("fix_y", 0), 4.0);

    const char* second = db->GetEffectSelfJson(1, 1);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(json.initWithDescription(second));
    EXPECT_TRUE(json.getItemBoolvalue("isSkinStarred", false));
    EXPECT_TRUE(json.getItemBoolvalue("isDescr", false));
    EXPECT_STREQ(json.getItemStringValue("getSkinName"), "blast");
    EXPECT_NE(copy, second);
}

TEST_F(BattleTablesTest, SkinPairIteration) {
    struct Case {
        const char* skin;
        const char* name;
        std::vector<std::pair<int, int>> pairs;
    };
    const Case cases[] = {
        {"boom*1:2;3:4;", "boom", {{1, 2}, {3, 4}}},
        {"boom*1:2;3:4", "boom", {{1, 2}}},  // last pair without ";" is never read
        {"boom*1:2;x:4;5:6;", "boom", {{1, 2}}},  // a malformed pair ends the walk
        {"boom*", "boom", {}},
        {"boom", "boom", {}},
        {"NA", "NA", {}},
        {"a*b*0:1;", "a", {}},  // "b*0:1" is not two integers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        // A fresh element per case, so no pair cursor carries over between skins.
        HitElement hit;
        hit.skin = c.skin;
        hit.updateSkinName();
        EXPECT_STREQ(hit.getSkinName(), c.name);
        // The test only requires that startPv is non-null exactly when isSkinStarred is true.
        const char* star = hit.startPv();
        EXPECT_EQ(star != nullptr, hit.isSkinStarred());
        std::vector<std::pair<int, int>> got;
        // Both outputs start at -1 so leftovers would show; the loop stops at the first false from
        // nextPv.
        int slot = -1;
        int mult = -1;
        while (hit.nextPv(&slot, &mult)) got.emplace_back(slot, mult);
        EXPECT_EQ(got, c.pairs);
    }
}

TEST_F(BattleTablesTest, SkinPairCursorBelongsToEachCopyAndNamesAreCapped) {
    HitElement hit;
    hit.skin = "x*4:1;5:2;";
    hit.updateSkinName();
    int slot = 0;
    int mult = 0;
    // The first pair, 4:1, is read before copying, so the copy must resume at 5:2.
    ASSERT_TRUE(hit.nextPv(&slot, &mult));
    HitElement copy = hit;
    hit.skin = "changed";  // the copy keeps walking its own text
    ASSERT_TRUE(copy.nextPv(&slot, &mult));
    EXPECT_EQ(slot, 5);
    EXPECT_EQ(mult, 2);
    // After its skin is changed, the original is expected to report no further pair.
    EXPECT_FALSE(hit.nextPv(&slot, &mult));

    HitElement longName;
    // A 2000-character name before "*" comes back cut to 1023 characters.
    longName.skin = std::string(2000, 'n') + "*1:1;";
    longName.updateSkinName();
    EXPECT_EQ(std::string(longName.getSkinName()).size(), 1023u);
    HitElement longPair;
    longPair.skin = "s*" + std::string(100, ' ') + "1:1;";  // pair text cut at 63 characters
    longPair.startPv();
    // The 100 spaces push "1:1;" past the 63-character cut, so no pair is read.
    EXPECT_FALSE(longPair.nextPv(&slot, &mult));
}

TEST_F(BattleTablesTest, EffectPurgeAndReloadReadTheFileAgain) {
    auto row = effectRow(1, 1);
    row[26] = "old";
    writeEffects({join(row)});
    // A copy of the first text, compared at the end after the table has been purged and reloaded.
    std::string before = EffectDatabase::sharedDb()->GetText(1, 1);
    row[26] = "new";
    writeEffects({join(row)});
    EXPECT_STREQ(EffectDatabase::sharedDb()->GetText(1, 1), "old");  // loaded once
    // Purge drops the loaded table, so the next sharedDb call reads the file again.
    EffectDatabase::purge();
    EXPECT_STREQ(EffectDatabase::sharedDb()->GetText(1, 1), "new");
    row[26] = "newer";
    writeEffects({join(row)});
    // Reload rereads the file into the same instance without a purge.
    EffectDatabase::sharedDb()->Reload();
    EXPECT_STREQ(EffectDatabase::sharedDb()->GetText(1, 1), "newer");
    EXPECT_EQ(before, "old");
}

// ---- timing table ----

TEST_F(BattleTablesTest, TimingRowsAndKeys) {
    // A god row keyed by role id 7; the rank and soldier type of the unit do not matter.
    auto god = timingRow(1, 7, 99);  // god row: role id 7, rank ignored
    auto normal = timingRow(0, 2, 3);
    auto dup = timingRow(0, 2, 3);
    // The duplicate has entry 0 forward 50; the kept first row has 1, which gives 0.1 at the
    // default unit time.
    dup[4] = "50";
    auto shortRow = timingRow(0, 6, 1);
    // This 34-cell row must be skipped.
    shortRow.pop_back();
    writeTimings({join(god), join(normal), join(shortRow), join(dup)});
    BattleDatabase* db = BattleDatabase::sharedDb();
    EXPECT_EQ(db->GetRowCount(), 2u);  // the header lines are not rows
    int key = 0;
    ASSERT_TRUE(BattleDatabase::MakeKey(0, 0, 3, 2, &key));
    // A non-god key is type * 256 + rank: 2 * 256 + 3 = 515. The role id is ignored.
    EXPECT_EQ(key, 515);
    ASSERT_TRUE(BattleDatabase::MakeKey(1, 7, 3, 2, &key));
    // A god key is 100000 + role id: 100000 + 7 = 100007. Rank and type are ignored.
    EXPECT_EQ(key, 100007);
    // A god unit finds its row whatever its rank and soldier type.
    EXPECT_STREQ(db->GetSkillPathName(1, 7, 42, 5, 1), "sk1");
    // A non-god unit ignores its id of 99 and finds the 3/2 row, where skill 1 selects entry 1.
    EXPECT_STREQ(db->GetSkillPathName(0, 99, 3, 2, 1), "sk1");
    EXPECT_STREQ(db->GetSkillPathName(0, 99, 0, 6, 1), "attack");  // 34 cells: skipped
    EXPECT_FLOAT_EQ(db->GetForward(0, 0, 3, 2, 0), 0.1f);  // first duplicate wins
}

TEST_F(BattleTablesTest, SkillSelectsItsTimingEntry) {
    writeTimings({join(timingRow(0, 2, 3))});
    BattleDatabase* db = BattleDatabase::sharedDb();
    const struct {
        int skill;
        int entry;  // -1: no entry, fallbacks apply
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, -1}, {-1, -1}, {INT_MAX, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skill);
        EXPECT_EQ(BattleDatabase::EntryOfSkill(c.skill), c.entry);
        if (c.entry < 0) {
            EXPECT_EQ(db->GetEntry(0, 0, 3, 2, c.skill), nullptr);
            EXPECT_STREQ(db->GetSkillPathName(0, 0, 3, 2, c.skill), "attack");
        } else {
            EXPECT_STREQ(db->GetSkillPathName(0, 0, 3, 2, c.skill), ("sk" + std::to_string(c.entry)).c_str());
            // Entry e stores forward e + 1, and the default unit time of 0.1 makes it (e + 1) *
            // 0.1.
            EXPECT_FLOAT_EQ(db->GetForward(0, 0, 3, 2, c.skill), (c.entry + 1) * 0.1f);
        }
    }
}

TEST_F(BattleTablesTest, TimingLookupsScaleStoredValuesAndMissingRowsUseFixedSeconds) {
    auto row = timingRow(0, 2, 3);
    // entry 1: opposite flag, forward 3, attack 4, effect 5, sound 6, hit 7, post 8
    const char* values[] = {"0", "3", "4", "5", "6", "7", "8"};
    // Cells 11 to 17 are entry 1's opposite flag through post delay; its skill path in cell 18 is
    // untouched.
    for (int i = 0; i < 7; ++i) row[11 + i] = values[i];
    writeTimings({join(row)});
    // At a unit time of 0.05, the stored values 3 to 8 read back as 0.15 to 0.4 in steps of 0.05.
    setUnitTime(0.05f);
    BattleDatabase* db = BattleDatabase::sharedDb();
    EXPECT_FALSE(db->IsForOpposite(0, 0, 3, 2, 1));
    // Entry 0 keeps its opposite flag of "1" from timingRow.
    EXPECT_TRUE(db->IsForOpposite(0, 0, 3, 2, 0));
    EXPECT_FLOAT_EQ(db->GetForward(0, 0, 3, 2, 1), 0.15f);
    EXPECT_FLOAT_EQ(db->GetAttackDelay(0, 0, 3, 2, 1), 0.2f);
    EXPECT_FLOAT_EQ(db->GetAttackEffectDelay(0, 0, 3, 2, 1), 0.25f);
    EXPECT_FLOAT_EQ(db->GetAttackSoundDelay(0, 0, 3, 2, 1), 0.3f);
    EXPECT_FLOAT_EQ(db->GetHitDelay(0, 0, 3, 2, 1), 0.35f);
    EXPECT_FLOAT_EQ(db->GetAttackPostDelay(0, 0, 3, 2, 1), 0.4f);

    // Missing rows: 0 for most, fixed seconds (unscaled) for the rest. A rank
    // outside 0..255 would alias another soldier type: missing too.
    for (auto [type, rank] : {std::pair{1, 1}, {2, 259}, {1, 515 - 256}, {2, -1}}) {
        SCOPED_TRACE(std::to_string(type) + "/" + std::to_string(rank));
        m_log.clear();
        EXPECT_TRUE(db->IsForOpposite(0, 0, rank, type, 1));
        EXPECT_FLOAT_EQ(db->GetForward(0, 0, rank, type, 1), 0.15f);
        // Each missing-row GetForward logs "No move info !" exactly once.
        EXPECT_EQ(m_log.count("No move info !"), 1u);
        EXPECT_EQ(db->GetAttackDelay(0, 0, rank, type, 1), 0.0f);
        EXPECT_EQ(db->GetAttackEffectDelay(0, 0, rank, type, 1), 0.0f);
        EXPECT_EQ(db->GetAttackPostDelay(0, 0, rank, type, 1), 0.0f);
        EXPECT_FLOAT_EQ(db->GetAttackSoundDelay(0, 0, rank, type, 1), 0.1f);
        EXPECT_FLOAT_EQ(db->GetHitDelay(0, 0, rank, type, 1), 0.5f);
        EXPECT_STREQ(db->GetSkillPathName(0, 0, rank, type, 1), "attack");
    }
    m_log.clear();
    // For types 4 and 5, a missing forward is 0 and nothing is logged.
    EXPECT_EQ(db->GetForward(0, 0, 1, 4, 0), 0.0f);
    EXPECT_EQ(db->GetForward(0, 0, 1, 5, 0), 0.0f);
    EXPECT_FALSE(m_log.contains("No move info !"));
}

TEST_F(BattleTablesTest, TimingFileWithCrlfLineEndsKeepsCleanSkillNames) {
    auto row = timingRow(0, 1, 1);
    auto bare = timingRow(0, 1, 2);
    // Cell 34 is the last cell, so on this line it holds only the "\r" of the line end.
    bare[34] = "";  // "\r" is then the cell's first character and stays
    writeTimings({join(bare), join(row)}, "\r\n");
    BattleDatabase* db = BattleDatabase::sharedDb();
    EXPECT_EQ(db->GetRowCount(), 2u);
    for (int skill = 0; skill <= 6; ++skill) {
        // For each skill, the expected path is the entry that EntryOfSkill picks.
        std::string expected = "sk" + std::to_string(BattleDatabase::EntryOfSkill(skill));
        EXPECT_EQ(std::string(db->GetSkillPathName(0, 0, 1, 1, skill)), expected);
    }
    // Skill 5 selects entry 3, whose path cell is that bare "\r".
    EXPECT_STREQ(db->GetSkillPathName(0, 0, 2, 1, 5), "\r");
}

TEST_F(BattleTablesTest, TimingFileShorterThanThreeLinesIsEmptyAndPurgeReloads) {
    // Two lines with no final line end, one short of the three needed.
    m_dir.write("data/fightactive.dat", "h1\n" + join(timingRow(0, 1, 1)));
    EXPECT_EQ(BattleDatabase::sharedDb()->GetRowCount(), 0u);
    writeTimings({join(timingRow(0, 1, 1))});
    // The rewrite is not seen until the purge, because the empty table stays loaded.
    EXPECT_EQ(BattleDatabase::sharedDb()->GetRowCount(), 0u);
    BattleDatabase::purge();
    EXPECT_EQ(BattleDatabase::sharedDb()->GetRowCount(), 1u);
    m_dir.write("data/fightactive.dat", "");
    // init reruns the load on an empty file and leaves no rows.
    BattleDatabase::sharedDb()->init();
    EXPECT_EQ(BattleDatabase::sharedDb()->GetRowCount(), 0u);
}

// ---- debuff table ----

TEST_F(BattleTablesTest, DebuffRows) {
    // The header and comment lines are skipped, and rows need nine cells. "short" has eight and is
    // dropped, id 2 keeps "stun" over "dup", and 2147483648 is stored as INT_MIN, leaving three
    // rows.
    std::string text =
        "id\tname\tskin\ttype\tx\ty\ta\tb\tc\n"
        "comment\n"
        "2\tstun\tfx_stun\t1\t10.5\t-4\ta\tb\tc\n"
        "4\tpoison\tfx_poison\t2\t0\t0\t\t\t\n"
        "2\tdup\tfx_dup\t1\t0\t0\t\t\t\n"
        "8\tshort\tfx\t1\t0\t0\t\t\n"
        "2147483648\ttop\tfx_top\t1\t0\t0\t\t\t\r\n";
    m_dir.write("data/local/debuffconf.dat", text);
    DebuffConfig* db = DebuffConfig::sharedDb();
    db->reload();
    EXPECT_EQ(db->GetRowCount(), 3u);
    const DebuffElement* stun = db->getDebuff(2);
    ASSERT_NE(stun, nullptr);
    EXPECT_EQ(stun->name, "stun");
    EXPECT_EQ(stun->skin, "fx_stun");
    EXPECT_EQ(stun->type, 1);
    EXPECT_FLOAT_EQ(stun->x, 10.5f);
    EXPECT_FLOAT_EQ(stun->y, -4.0f);
    // extra3 is the ninth cell.
    EXPECT_EQ(stun->extra3, "c");
    EXPECT_EQ(db->getDebuff(4)->type, 2);
    EXPECT_EQ(db->getDebuff(8), nullptr);
    ASSERT_NE(db->getDebuff(INT_MIN), nullptr);  // bit 31 written unsigned reads as the signed value
    EXPECT_EQ(db->getDebuff(INT_MIN)->name, "top");
    EXPECT_EQ(db->getDebuff(0), nullptr);  // the header is not a row

    m_dir.write("data/local/debuffconf.dat", "a\nb\n");
    // Two lines are only the header and comment, so a reload empties the table.
    db->reload();
    EXPECT_EQ(db->GetRowCount(), 0u);
}

}  // namespace
