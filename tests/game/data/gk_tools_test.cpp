// Game-data helpers: the quality and text hooks the table loaders call,
// award texts, award and equipment replies, month card, time-ago texts, name
// lengths, random numbers, day boundaries and the full-screen fit.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <set>
#include <type_traits>

#include "CCDirector.h"
#include "DeviceClock.h"
#include "data/GKTools.h"
#include "data/object/GKEquipObject.h"
#include "data/player/PlayerCore.h"
#include "user_fixture.h"

using namespace usertest;
namespace stubs = testsupport::scriptstubs;

namespace {

// Each quality word maps to a code from 0 to 4, and each code maps to a fixed colour. The word
// must match exactly, with case and every byte counted, so "Red", the empty word and "red" with a
// trailing carriage return all read -1.
TEST(GKTools, QualityWordsAndColours) {
    struct Case {
        const char* word;
        int code;
        cocos2d::ccColor3B colour;
    } cases[] = {
        {"green", 0, {16, 209, 19}},   {"blue", 1, {27, 166, 218}}, {"purple", 2, {227, 25, 221}},
        {"orange", 3, {225, 165, 0}},  {"red", 4, {230, 45, 40}},   {"Red", -1, {0, 0, 0}},
        {"", -1, {0, 0, 0}},           {"red\r", -1, {0, 0, 0}},
    };
    // Both calls run for every row. The -1 rows therefore also check that an unknown code comes
    // back black when the caller gives no fallback colour.
    for (const Case& c : cases) {
        EXPECT_EQ(GK_TOOLS::TransferQuality(c.word), c.code) << c.word;
        cocos2d::ccColor3B got = GK_TOOLS::GetColorRGB(c.code);
        EXPECT_TRUE(cocos2d::ccc3BEqual(got, c.colour)) << c.word;
    }
    // Code 5 is one past red, so it gets the same black default as -1.
    EXPECT_TRUE(cocos2d::ccc3BEqual(GK_TOOLS::GetColorRGB(5), cocos2d::ccc3(0, 0, 0)));
    EXPECT_TRUE(cocos2d::ccc3BEqual(GK_WHITE, cocos2d::ccc3(255, 255, 255)));
}

// The fallback colour is the caller's: gem names fall back to white.
TEST(GKTools, ColourFallbackIsTheCallers) {
    // This is the fallback the caller passes. GetColorRGB returns it only when the code has no
    // colour of its own.
    const cocos2d::ccColor3B kWhite = {255, 255, 255};
    // A valid code ignores the fallback argument and still gets its fixed colour.
    EXPECT_TRUE(cocos2d::ccc3BEqual(GK_TOOLS::GetColorRGB(E_ROLE_QUALITY_RED, kWhite), GK_RED));
    // The error code and the one-past-the-end code both come back as the caller's white, not
    // black.
    EXPECT_TRUE(cocos2d::ccc3BEqual(GK_TOOLS::GetColorRGB(E_ROLE_QUALITY_ERROR, kWhite), kWhite));
    EXPECT_TRUE(cocos2d::ccc3BEqual(GK_TOOLS::GetColorRGB(E_ROLE_QUALITY_COUNT, kWhite), kWhite));
}

// makeAwardString writes "kind.id:count" from an array of three. The id is written when it is text
// or an integer, and the count only when it is an integer. Equipment instead writes
// "equip.type.level:1" from the object in the third place. Any part that does not fit is left
// empty, and the call still returns 1.
TEST(GKTools, AwardStrings) {
    struct Case {
        const char* award;
        const char* text;
    } cases[] = {
        {"[\"gem\", 2101, 3]", "gem.2101:3"},
        {"[\"gem\", 2101, 1.5]", "gem.2101:"},           // a real count writes nothing
        {"[\"user\", \"gold\", 500]", "user.gold:500"},
        {"[\"material\", \"101\", 2]", "material.101:2"},
        {"[\"card\", 12, 4294967295]", "card.12:4294967295"},
        {"[\"x\", true, null]", "x.:"},
        {"[\"equip\", 0, {\"type\": \"weapon\", \"level\": 5}]", "equip.weapon.5:1"},
        {"[\"equip\", 0, {\"type\": \"hat\"}]", "equip.hat.0:1"},
        {"[\"equip\", 0, {\"type\": \"ring\", \"level\": 3.0}]", "equip.ring.3:1"},
        // Levels that are not whole numbers in the int range read 0.
        {"[\"equip\", 0, {\"type\": 7, \"level\": 2.5}]", "equip..0:1"},
        {"[\"equip\", 0, {\"level\": 1e12}]", "equip..0:1"},
        {"[\"equip\", 0, {\"level\": 99999999999}]", "equip..0:1"},
        {"[\"equip\", 0, {\"level\": true}]", "equip..0:1"},
        {"[\"equip\", 0, \"not an object\"]", "equip..0:1"},
        {"[\"equip\"]", "equip..0:1"},
        {"{\"kind\": \"gem\"}", ".:"},
    };
    for (const Case& c : cases) {
        cs::CSJsonDictionary award;
        ASSERT_TRUE(award.initWithDescription(c.award));
        // The string starts non-empty, so each row also shows that the call replaces the text
        // rather than appending to it.
        std::string out = "previous";
        // Any dictionary that parses returns 1, even one that is not an array. The last row shows
        // this with ".:".
        EXPECT_EQ(GK_TOOLS::makeAwardString(&award, out), 1) << c.award;
        EXPECT_EQ(out, c.text) << c.award;
    }
    // A null dictionary is the only case that returns 0, and it leaves the caller's string as it
    // was.
    std::string untouched = "kept";
    EXPECT_EQ(GK_TOOLS::makeAwardString(nullptr, untouched), 0);
    EXPECT_EQ(untouched, "kept");
}

TEST(GKTools, QualityCodesAndTheClockWidth) {
    // COUNT comes just after the five real codes, so the table below can use it as the first code
    // out of range.
    static_assert(E_ROLE_QUALITY_COUNT == 5, "one past the last quality");
    // Checked at compile time, so a change to the clock's return type stops the build instead of
    // failing at run time.
    static_assert(std::is_same<decltype(GK_TOOLS::GetCurrentTime()), int>::value, "the clock's own width");
    struct Case {
        E_ROLE_QUALITY code;
        cocos2d::ccColor3B colour;
    } cases[] = {
        {E_ROLE_QUALITY_GREEN, GK_GREEN}, {E_ROLE_QUALITY_RED, GK_RED},
        {E_ROLE_QUALITY_ERROR, {0, 0, 0}}, {E_ROLE_QUALITY_COUNT, {0, 0, 0}},
    };
    // The enum values go straight to GetColorRGB. ERROR and COUNT both land on the black default.
    for (const Case& c : cases) EXPECT_TRUE(cocos2d::ccc3BEqual(GK_TOOLS::GetColorRGB(c.code), c.colour)) << c.code;
}

// getNameLen counts characters, not bytes. Each byte either starts a character or is skipped as
// part of one, and a byte that cannot start a known sequence still counts as one character.
TEST(GKTools, NameLengthsFromLeadBytes) {
    struct Case {
        const char* text;
        int length;
    } cases[] = {
        {"\xC3\x84\xC3\x96\xC3\x9C" "ab", 5},  // three two-byte letters and two ASCII
        {"\xE4\xB8\xAD\xE6\x96\x87", 2},       // two three-byte characters
        {"abc", 3},
        {"", 0},
        {"\x80" "a", 2},                        // a stray continuation byte counts as one
        {"\xE4", 1},                            // a cut sequence never reads past the end
        {"\xFF", 1},
        {"a\xF0\x9F\x98\x80", 2},
    };
    // The text is streamed on failure. Broken sequences print as raw bytes, but the case is still
    // named.
    for (const Case& c : cases) EXPECT_EQ(GK_TOOLS::getNameLen(c.text), c.length) << c.text;
    // A null pointer counts as 0 characters instead of being read.
    EXPECT_EQ(GK_TOOLS::getNameLen(nullptr), 0);
}

TEST(GKTools, GemLevelsAndRandomRanges) {
    // Id 2105 gives level 5. An id of zero, a negative id and 300 all read 0, so a negative id
    // never yields a negative level.
    EXPECT_EQ(GK_TOOLS::getGemLevel(2105), 5);
    EXPECT_EQ(GK_TOOLS::getGemLevel(0), 0);
    EXPECT_EQ(GK_TOOLS::getGemLevel(-205), 0);
    EXPECT_EQ(GK_TOOLS::getGemLevel(300), 0);

    // The fixed seed makes the 300 draws repeatable. A failure then reproduces, and the check that
    // all three values show up is stable.
    std::srand(7);
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        int v = GK_TOOLS::Rand(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        seen.insert(v);
        int w = GK_TOOLS::Rand(3, 1);   // the wrong way round stays inside the two bounds
        ASSERT_GE(w, 1);
        ASSERT_LE(w, 3);
    }
    // All three of 1, 2 and 3 appear, so both bounds are inclusive.
    EXPECT_EQ(seen.size(), 3u);
    // Equal bounds can only return that bound.
    EXPECT_EQ(GK_TOOLS::Rand(5, 5), 5);
    int wide = GK_TOOLS::Rand(INT_MIN, INT_MAX);   // no overflow in the span
    (void)wide;
    // Even at INT_MAX, the inclusive span of one value does not wrap, and the bound itself comes
    // back.
    EXPECT_EQ(GK_TOOLS::Rand(INT_MAX, INT_MAX), INT_MAX);
}

// The local midnight before a time, in zones set by the test: the
// expected instants are written out, not worked out the way the code does.
TEST(GKTools, BeginningOfDayIsLocalMidnight) {
    // TZ is saved here and restored by hand at the end, because setenv changes it for the whole
    // process and the later tests would see the changed zone.
    testsupport::ClientScope client{testsupport::ClientScope::Services()};   // gives the device clock back
    // The value is copied at once. A later setenv may change the text behind the pointer that
    // getenv returned.
    const char* saved = std::getenv("TZ");
    const std::string savedZone = saved ? saved : "";
    struct Row {
        const char* zone;
        time_t at, midnight;
        const char* what;
    } rows[] = {
        {"<+08>-8", 1773158399, 1773072000, "2026-03-10 23:59:59 at UTC+8"},
        {"<+08>-8", 1773072000, 1773072000, "midnight itself"},
        {"<+08>-8", 1773071999, 1772985600, "a second before midnight: the day before"},
        // New York, the day the clocks go forward: 23 hours long.
        {"EST5EDT,M3.2.0,M11.1.0", 1773028799, 1772946000, "2026-03-08 23:59:59 EDT"},
    };
    // Worked row one: 1773158399 minus 1773072000 is 86399, one second short of a whole day, so
    // the time falls on that day. The New York row is 82799 seconds after its midnight, which is
    // 23 hours less one second.
    for (const Row& r : rows) {
        setenv("TZ", r.zone, 1);
        // tzset makes the C library read the new TZ, so the local-time conversions inside
        // BeginningOfDay use this row's zone.
        tzset();
        EXPECT_EQ(r.midnight, GK_TOOLS::BeginningOfDay(r.at)) << r.what;
    }
    // The device clock reads half a second before the next local midnight. The no-argument form
    // must drop the fraction and use this time, not the system clock.
    cocos2d::DeviceClock::set(0.0, 1773158399.5);
    setenv("TZ", "<+08>-8", 1);
    tzset();
    EXPECT_EQ(1773072000, GK_TOOLS::BeginningOfDay()) << "of the device clock's time";
    // The previous zone is put back, or TZ is removed if it was unset, and then tzset reloads it.
    if (saved)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// The tests below use the UserTest fixture, which provides makeSelf, makeStacks, dict, log and
// services.
class GKToolsTest : public UserTest {};

// IntToTimeAgo measures from GetCurrentTime, which reads the server time set here. Each text
// therefore depends only on the offset. Under 60 seconds, including the future, is "just now";
// minutes and hours are rounded down, so 3599 seconds is 59 minutes and 86399 seconds is 23 hours.
TEST_F(GKToolsTest, TimeAgoTextsFromTheServerClock) {
    const int now = 1700000000;
    CUserdata::GetInst()->setServerTime(now);
    EXPECT_EQ(GK_TOOLS::GetCurrentTime(), now);
    struct Case {
        long ago;
        const char* text;
    } cases[] = {
        {60, "1 minutes ago"},
        {59, "just now"},
        {0, "just now"},
        {-500, "just now"},   // a time in the future
        {3599, "59 minutes ago"},
        {3600, "1 hours ago"},
        {86399, "23 hours ago"},
        {86400 * 3, "%d days ago (%s)"},   // the translation wants a text too: shown as written
    };
    for (const Case& c : cases) EXPECT_EQ(GK_TOOLS::IntToTimeAgo(now - c.ago), c.text) << c.ago;
}

// ParseAwardJson applies each entry to the matching stack or currency. Entries whose shape does
// not fit, including non-array members, are passed over without stopping the rest of the list.
TEST_F(GKToolsTest, AwardListChangesCurrenciesAndStacks) {
    makeStacks();
    CGKSelfObject* self = makeSelf();
    stubs::clear();
    GK_TOOLS::ParseAwardJson(R"([
        ["user", "gold", 50], ["user", "star", 2], ["user", "cash", "7"], ["user", "unknown", 9],
        ["material", 101, 3], ["material", "102", "4"], ["material", 101], ["material", 999, 5],
        ["gem", 2105, 2], ["card", "12", 1], ["card", 12, 1],
        ["equip", "sword", {"type": "weapon"}], "junk", {"user": 1}
    ])");
    // Gold reaches 150 after the one award of 50, so the fixture's self object starts with 100.
    EXPECT_EQ(PlayerCore::getGoldValue(), 150);
    EXPECT_EQ(self->GetPlayerStatus()->star, 2);   // stars, not gold
    // Cash stays at the fixture's 20, so the text amount "7" was not added.
    EXPECT_EQ(PlayerCore::getCashValue(), 20);     // a text amount is skipped
    // The entry without a count adds nothing, so 101 holds only the 3 from the first entry.
    EXPECT_EQ(PlayerCore::getMaterialCount(101), 3);
    // For materials, both the id and the amount may be text: "102" with "4" adds 4.
    EXPECT_EQ(PlayerCore::getMaterialCount(102), 4);
    // An award for a material with no stack does not create one.
    EXPECT_EQ(CGKObjectManager::GetInst()->GetGKObject(999, OBJECT_TYPE_MATERIAL), nullptr);
    EXPECT_EQ(PlayerCore::getGemObjectByID(2105)->GetCount(), 2);
    // For cards it is the other way round from materials: the text id "12" is applied and the
    // numeric 12 is passed over.
    EXPECT_EQ(PlayerCore::getRoleCardObjectByID(12)->GetCount(), 1);   // the numeric id is skipped

    // Broken JSON and a missing self object change nothing.
    GK_TOOLS::ParseAwardJson("[[\"user\", \"gold\", 50]");
    // A null text is ignored like the broken JSON above it.
    GK_TOOLS::ParseAwardJson(nullptr);
    EXPECT_EQ(PlayerCore::getGoldValue(), 150);
    // With the self object gone, the whole award list is dropped, even for materials that do not
    // live on it, so 101 stays at 3.
    CGKObjectManager::GetInst()->DeleteGKObject(0, OBJECT_TYPE_SELF);
    GK_TOOLS::ParseAwardJson("[[\"material\", 101, 3]]");
    EXPECT_EQ(PlayerCore::getMaterialCount(101), 3);
}

// ParseEquipsJson treats each member name as an instance id and fills or creates that item.
// Afterwards it runs the bag check, and the hero check as well when the second argument is true.
TEST_F(GKToolsTest, EquipmentListCreatesSortsAndRefreshesAlerts) {
    makeSelf();
    stubs::clear();
    GK_TOOLS::ParseEquipsJson(R"({
        "501": {"id": 3002, "role": 0}, "502": {"id": 3001, "role": 12},
        "abc": {"id": 3001}, "503": 5, "-4": {"id": 3001}
    })", true);
    CGKObjectManager* objects = CGKObjectManager::GetInst();
    // Only 501 and 502 are created. "abc" and "-4" are not instance ids, and 503's value is not an
    // object.
    ASSERT_EQ(objects->GetEquipList().size(), 2u);
    EXPECT_EQ(static_cast<CGKEquipObject*>(objects->GetGKObject(502, OBJECT_TYPE_EQUIP))->GetOwnerID(), 12);
    EXPECT_EQ(static_cast<CGKEquipObject*>(objects->GetGKObject(501, OBJECT_TYPE_EQUIP))->GetTableID(), 3002);
    EXPECT_EQ(stubs::count("checkBag"), 1u);
    EXPECT_EQ(stubs::count("checkHero"), 1u);
    // Only "abc" and "-4" log this message. "503" has a valid id, so its non-object value is
    // passed over without it.
    EXPECT_EQ(log.count("is not an instance id"), 2u);

    stubs::clear();
    GK_TOOLS::ParseEquipsJson(R"({"501": {"id": 3001}})", false);
    EXPECT_EQ(objects->GetEquipList().size(), 2u);   // the held item is refreshed, not doubled
    // Refreshing reads the new table id into the object that is already held.
    EXPECT_EQ(static_cast<CGKEquipObject*>(objects->GetGKObject(501, OBJECT_TYPE_EQUIP))->GetTableID(), 3001);
    EXPECT_EQ(stubs::count("checkBag"), 1u);
    // With false, the hero check is left out, but the bag check still runs once.
    EXPECT_EQ(stubs::count("checkHero"), 0u);

    // A null record is accepted with either flag and changes nothing.
    GK_TOOLS::ParseEquipsData(nullptr, true);   // nothing at all
}

TEST_F(GKToolsTest, MonthCardAndSeats) {
    CUserdata::GetInst()->setServerTime(1700000000);
    CGKSelfObject* self = makeSelf();
    // The activity record is given to the self object before the month card is parsed.
    std::unique_ptr<cs::CSJsonDictionary> activity(dict("{\"paid\": 60}"));
    self->InitActivity(activity.get());
    // got_day is compared with this date number. Setting it to today makes the day's award count
    // as claimed.
    const int today = PlayerCore::getCurrentDateDigital();
    GK_TOOLS::ParseMonthCard(("{\"got_day\": " + std::to_string(today) + ", \"left_days\": 12}").c_str());
    EXPECT_EQ(PlayerCore::getActiveMonthPlayerLeftDays(), 12);
    EXPECT_TRUE(PlayerCore::isActiveMonthPlayerDayAwardClaimed());
    // An empty record resets both values instead of keeping the previous card.
    GK_TOOLS::ParseMonthCard("{}");
    EXPECT_EQ(PlayerCore::getActiveMonthPlayerLeftDays(), 0);
    EXPECT_FALSE(PlayerCore::isActiveMonthPlayerDayAwardClaimed());

    EXPECT_EQ(GK_TOOLS::getMaxRoleSeatCount(), 6);   // level 2
}

TEST_F(GKToolsTest, FullScreenFitGoesThroughThePanelServices) {
    int panelStandIn = 0;
    IBasePanel* panel = reinterpret_cast<IBasePanel*>(&panelStandIn);
    // A missing background name or a missing panel makes the fit return before calling any panel
    // service.
    GK_TOOLS::AdaptWindowForFullScreen(panel, nullptr, "fg");
    GK_TOOLS::AdaptWindowForFullScreen(nullptr, "bg", "fg");
    EXPECT_TRUE(services.calls.empty());

    // The expected text is built from the director's window size, so the test follows whatever
    // size the test director reports.
    cocos2d::CCSize window = cocos2d::CCDirector::sharedDirector()->getWinSize();
    GK_TOOLS::AdaptWindowForFullScreen(panel, "bg", "fg");
    // The background is fitted first, and only then is the foreground raised to z order 1.
    ASSERT_EQ(services.calls.size(), 2u);
    EXPECT_EQ(services.calls[0],
              "fit bg " + std::to_string(int(window.width)) + "x" + std::to_string(int(window.height)));
    EXPECT_EQ(services.calls[1], "z fg 1");
}

}  // namespace
