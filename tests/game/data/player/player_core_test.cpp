// PlayerCore: fallbacks without a self object, record indices, level
// reports, materials, units and the sign-in check.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "CCUserDefault.h"
#include "data/object/GKRoleObject.h"
#include "data/player/PlayerCore.h"
#include "data/player/SignIn.h"
#include "user_fixture.h"

using namespace usertest;

namespace {

// Reuses the base fixture, whose makeSelf, makeStacks, dict and service-call log these tests
// share.
class PlayerCoreTest : public UserTest {};

// Checks that with no self object every PlayerCore call still answers and every write is dropped.
TEST_F(PlayerCoreTest, FallbacksWithoutASelfObject) {
    EXPECT_EQ(PlayerCore::getSelfObject(), nullptr);
    // Equipment sizes and the level cap fall back to -1, while level, cash and VIP fall back to 0.
    EXPECT_EQ(PlayerCore::getEquipMaxSize(), -1);
    EXPECT_EQ(PlayerCore::getEquipExpand(), -1);
    EXPECT_EQ(PlayerCore::getPlayerMaxLevel(), -1);
    EXPECT_EQ(PlayerCore::getPlayerMaxLevelExp(), -1);
    EXPECT_EQ(PlayerCore::getPlayerLevel(), 0);
    EXPECT_EQ(PlayerCore::getCashValue(), 0);
    EXPECT_EQ(PlayerCore::getPlayerVIP(), 0);
    EXPECT_EQ(PlayerCore::getPlayerName(), "");
    EXPECT_FALSE(PlayerCore::IsReachMaxLevel());
    EXPECT_EQ(PlayerCore::addPlayerExp(10), 0);
    EXPECT_EQ(PlayerCore::getSignData(), nullptr);
    EXPECT_EQ(PlayerCore::getLoginData(), nullptr);
    // These writes have no object to land in and make no service call, as the empty call list
    // confirms.
    PlayerCore::addGoldDelta(5);
    PlayerCore::setPlayerLevel(9);
    PlayerCore::setPlayerName("x");
    PlayerCore::markVipBoughtForLevel(1);

    // The gold-mine and activity getters return default records rather than null, so callers can
    // read them without a check.
    SGoldmineInfo* mine = PlayerCore::getGoldMineInfo();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->occupied, 0);
    EXPECT_EQ(mine->occupying_id, -1);
    EXPECT_EQ(mine->leave_time, -1);
    EXPECT_EQ(PlayerCore::getGoldMineOccupiedTimes(), 0);
    SActivityInfo* activity = PlayerCore::getActivityData();
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(activity->paid, 0);
    EXPECT_EQ(PlayerCore::getCashAccumulated(), 0);
    EXPECT_EQ(PlayerCore::getVipBoughtForLevel(1), 0);
    EXPECT_TRUE(services.calls.empty());
    int logins = -1;
    // With no sign or login record, the mode is 0 and the login count is set to 0.
    EXPECT_EQ(checkSignMode(logins), 0);
    EXPECT_EQ(logins, 0);
}

// Checks that pay IDs are read only within 1 to 9 and VIP levels only within 1 to 30. Anything
// else reads 0 and writes nothing.
TEST_F(PlayerCoreTest, ActivityEntriesAreBoundedByTheirRanges) {
    CGKSelfObject* self = makeSelf();
    std::unique_ptr<cs::CSJsonDictionary> activity(
        dict(R"({"paid": 60, "first_pay": 1, "pay_list": {"1": 3, "9": 4}, "vip_got_times": {"30": 8}})"));
    self->InitActivity(activity.get());
    EXPECT_EQ(PlayerCore::getCashAccumulated(), 60);
    EXPECT_EQ(PlayerCore::getFirstPay(), 1);
    PlayerCore::setFirstPay(2);
    EXPECT_EQ(PlayerCore::getFirstPay(), 2);
    // 0 and 10 fall outside the pay range, and 31 and 0 outside the VIP range, so all read 0.
    EXPECT_EQ(PlayerCore::getPayTimesForID(0), 0);
    EXPECT_EQ(PlayerCore::getPayTimesForID(10), 0);
    EXPECT_EQ(PlayerCore::getVipBuyTimes(31), 0);
    EXPECT_EQ(PlayerCore::getVipBoughtForLevel(0), 0);

    // Setting the entries by hand on the live record shows that PlayerCore reads this same list.
    SActivityInfo* record = self->getActivity();
    record->list[1] = 3;
    record->list[9] = 4;
    record->list[71] = 8;
    EXPECT_EQ(PlayerCore::getPayTimesForID(1), 3);
    EXPECT_EQ(PlayerCore::getPayTimesForID(9), 4);
    EXPECT_EQ(PlayerCore::getVipBuyTimes(30), 8);
    // Out-of-range marks write nowhere: every list entry other than the three set above is still
    // 0.
    PlayerCore::markVipBoughtForLevel(31);
    PlayerCore::markVipBoughtForLevel(0);
    for (int i = 0; i < SActivityInfo::kListSize; ++i) {
        if (i == 1 || i == 9 || i == 71) continue;
        EXPECT_EQ(record->list[i], 0) << i;
    }
    // Level 30 is marked at index 40, the level plus 10.
    PlayerCore::markVipBoughtForLevel(30);
    EXPECT_EQ(record->list[40], 1);
    EXPECT_EQ(PlayerCore::getVipBoughtForLevel(30), 1);
}

// Checks that a level rise is reported once to the channel, while repeats, refused drops and a
// first level are not.
TEST_F(PlayerCoreTest, LevelUpsAreReportedToTheChannel) {
    makeSelf("{\"level\": 2, \"xp\": 500}");
    // 2 to 3 reports once; the repeat to 3 is no change and reports nothing.
    PlayerCore::setPlayerLevel(3);
    PlayerCore::setPlayerLevel(3);
    PlayerCore::setPlayerLevel(1);   // lowered only at the level cap: no report either way
    EXPECT_EQ(PlayerCore::getPlayerLevel(), 3);
    EXPECT_EQ(services.calls, std::vector<std::string>{"sdk levelUp"});

    CGKObjectManager::GetInst()->ClearAllObject();
    makeSelf("{\"xp\": 0}");   // level unknown (-1): a first level is no level-up
    PlayerCore::setPlayerLevel(2);
    EXPECT_EQ(services.calls.size(), 1u);
}

// Checks material stacks by id, and the unit type, god and icon lookups across the hero and
// monster tables.
TEST_F(PlayerCoreTest, MaterialsAndUnits) {
    makeStacks();
    PlayerCore::addMaterialDelta(999, 5);   // not in material.dat: no stack is made
    EXPECT_EQ(CGKObjectManager::GetInst()->GetGKObject(999, OBJECT_TYPE_MATERIAL), nullptr);
    // The delta of 2 goes to material 101's stack, making its count 2.
    PlayerCore::addMaterialDelta(101, 2);
    EXPECT_EQ(PlayerCore::getMaterialCount(101), 2);
    EXPECT_EQ(PlayerCore::getMaterialNameByID(101), "Ore");
    EXPECT_EQ(PlayerCore::getMaterialDesc(101), "desc 101");
    EXPECT_EQ(PlayerCore::getMaterialIcoByID(101), "uires/ui_3rd/icon/mat101.png");

    EXPECT_EQ(PlayerCore::getSoldierTypeByID(1000), 4);   // role.dat
    EXPECT_EQ(PlayerCore::getSoldierTypeByID(1001), 2);   // monsters.dat
    // Ids found in neither table, such as 5 and 5000, get type 1. Gods fall back to 0 and the god
    // image to null.
    EXPECT_EQ(PlayerCore::getSoldierTypeByID(5), 1);
    EXPECT_EQ(PlayerCore::getSoldierTypeByID(5000), 1);
    EXPECT_EQ(PlayerCore::getSoldierGodByID(1000), 7);
    EXPECT_EQ(PlayerCore::getSoldierGodByID(1001), 9);
    EXPECT_EQ(PlayerCore::getSoldierGodByID(77), 0);
    EXPECT_STREQ(PlayerCore::getSoldierGodUrlByID(1001), "god/bandit.png");
    EXPECT_EQ(PlayerCore::getSoldierGodUrlByID(77), nullptr);
    // Only type icons 1 to 5 exist, so 0 and 6 give "".
    EXPECT_EQ(PlayerCore::getSoldierTypeIcon(1), "uires/ui_3rd/common/image/dao.png");
    EXPECT_EQ(PlayerCore::getSoldierTypeIcon(5), "uires/ui_3rd/common/image/hong.png");
    EXPECT_EQ(PlayerCore::getSoldierTypeIcon(0), "");
    EXPECT_EQ(PlayerCore::getSoldierTypeIcon(6), "");
}

// Checks checkSignMode against the sign record's bit mask, current day and count.
TEST_F(PlayerCoreTest, SignInModes) {
    CGKSelfObject* self = makeSelf();
    self->InitLogin(dict("{\"count\": 4}"));
    // records is a bit mask of signed days and current is the day checked. Bit 0 of the mode means
    // signing is open today, matching both availability calls; bit 1 is set in the missed-day
    // case.
    struct Case {
        int records, current, count, mode;
    } cases[] = {
        {0b0110, 2, 5, 0},   // signed today, nothing missed
        {0b0110, 3, 5, 1},   // today open
        {0b1100, 3, 5, 2},   // signed today, day 1 missed
        {0b1100, 3, 0, 3},   // nothing counted yet: always available
        {0b0000, 0, 0, 1},
        {-1, 31, 5, 0},      // the last day of the mask
        {0, 40, 5, 1},       // past the mask: not signed
        {0, -2, 5, 1},
    };
    for (const Case& c : cases) {
        // Each refill replaces records, current and count, so no case carries into the next.
        self->InitSign(dict("{\"records\": " + std::to_string(c.records) + ", \"current\": " +
                            std::to_string(c.current) + ", \"count\": " + std::to_string(c.count) + "}"));
        int logins = 0;
        EXPECT_EQ(checkSignMode(logins), c.mode) << c.records << " " << c.current << " " << c.count;
        // The login count of 4 set above is passed out in every case, whatever the mode.
        EXPECT_EQ(logins, 4);
        EXPECT_EQ(IsSignInAvailableToday(), (c.mode & 1) != 0);
        EXPECT_EQ(PlayerCore::IsSignInOKToday(), (c.mode & 1) != 0);
    }
}

}  // namespace

namespace {

// Checks that the stored login day is armed only once the server clock is set, and that any other
// day then reads as out of date.
TEST_F(PlayerCoreTest, LoginDayIsArmedOnlyByARealServerTime) {
    CUserdata* user = CUserdata::GetInst();
    // With the clock at 0, marking stores nothing and no day is armed.
    PlayerCore::markLoginDateDigital();   // start-up: the clock is 0
    EXPECT_FALSE(PlayerCore::hasServerLoginDay());
    EXPECT_FALSE(PlayerCore::isLoginOutOfDate());

    user->setServerTime(1700000000);
    EXPECT_TRUE(PlayerCore::isLoginOutOfDate());   // differs, but nothing is armed yet
    // Marking now stores the current date digits under the user-default key checked below.
    PlayerCore::markLoginDateDigital();
    EXPECT_TRUE(PlayerCore::hasServerLoginDay());
    EXPECT_FALSE(PlayerCore::isLoginOutOfDate());
    EXPECT_EQ(cocos2d::CCUserDefault::sharedUserDefault()->getIntegerForKey("UniqueLoginDateDigitals", 0),
              PlayerCore::getCurrentDateDigital());

    // 86400 seconds on, the server day has moved, so the login is out of date.
    user->setServerTime(1700000000 + 86400);
    EXPECT_TRUE(PlayerCore::isLoginOutOfDate());
}

// YYYYMMDD of a time in the device's time zone.
std::string localDigits(time_t t) {
    std::tm local{};
    // localtime_r fills the caller's struct, so no shared static buffer is used.
    localtime_r(&t, &local);
    char text[40];   // room for any three ints, so the compiler sees no truncation
    // tm_year counts from 1900 and tm_mon from 0, hence the additions.
    std::snprintf(text, sizeof(text), "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

// Checks that the date digits of the server clock and of the opening time, in both numeric and
// text form, match the device-local conversion.
TEST_F(PlayerCoreTest, DateDigitsOfTheServerClockAndTheOpeningTime) {
    CUserdata* user = CUserdata::GetInst();
    user->setServerTime(1700000000);
    user->setServerOpenTime(1600000000);
    EXPECT_EQ(std::to_string(PlayerCore::getCurrentDateDigital()), localDigits(1700000000));
    EXPECT_EQ(std::to_string(PlayerCore::getServerDateDigital()), localDigits(1600000000));
    // The text forms are one function each, however they are reached.
    using namespace PlayerCore;
    EXPECT_EQ(getCurrentDateString(), localDigits(1700000000));
    EXPECT_EQ(PlayerCore::getServerDateString(), localDigits(1600000000));
    EXPECT_EQ(::getServerDateString(), localDigits(1600000000));
}

}  // namespace

namespace {

// Checks setting the team and helpers from JSON text, the JSON written back, the counts over
// heroes and cards, and which role lists each query returns.
TEST_F(PlayerCoreTest, TeamListsAndTheirJsonTexts) {
    namespace stubs = testsupport::scriptstubs;
    makeStacks();
    makeSelf();
    CUserdata* user = CUserdata::GetInst();
    CGKObjectManager* objects = CGKObjectManager::GetInst();
    for (int id : {11, 12, 13}) {
        std::unique_ptr<cs::CSJsonDictionary> roles(dict("{\"" + std::to_string(id) + "\": {\"id\": " +
                                                         std::to_string(id) + "}}"));
        static_cast<CGKRoleObject*>(objects->CreateGKObject(id, OBJECT_TYPE_ROLE))->Initial(roles.get(), id);
    }
    // Cards are added for each hero: two of 11 and one each of 12 and 13.
    PlayerCore::getRoleCardObjectByID(11)->Add(2);
    PlayerCore::getRoleCardObjectByID(12)->Add(1);
    PlayerCore::getRoleCardObjectByID(13)->Add(1);
    // Clearing here leaves only the team setter's calls to count.
    stubs::clear();

    // Values are taken in member-name order a, b, c, so the list is 4294967295, 12, 0, with the
    // largest unsigned value kept whole.
    PlayerCore::setPlayerTeamByJsonStr(R"({"b": 12, "a": 4294967295, "c": 0})");
    EXPECT_EQ(user->GetTeamList(), (std::vector<unsigned int>{4294967295u, 12, 0}));
    EXPECT_EQ(stubs::count("teammemberChangedAPI"), 1u);
    // A non-number helper value is stored as 0, and the names become the map's int keys.
    PlayerCore::setHelperTeamByJsonStr(R"({"2": 13, "1": "x"})");
    EXPECT_EQ(user->GetBackTeamMap(), (std::map<int, int>{{1, 0}, {2, 13}}));

    cs::CSJsonDictionary team;
    ASSERT_TRUE(team.initWithDescription(PlayerCore::getPlayerTeamJson().c_str()));
    // The team JSON uses list positions as names: "0" holds 4294967295 and "1" holds 12.
    EXPECT_EQ(team.getItemFloatValue("0", 0), 4294967295.0);
    EXPECT_EQ(team.getItemType("1"), 3);   // written as a real number
    EXPECT_EQ(team.getItemFloatValue("1", 0), 12.0);
    cs::CSJsonDictionary helpers;
    ASSERT_TRUE(helpers.initWithDescription(PlayerCore::getHelperTeamJson().c_str()));
    EXPECT_EQ(helpers.getItemIntValue("2", 0), 13);

    EXPECT_EQ(PlayerCore::getRoleCount(), 3);
    // Of the three team entries only 12 is a created hero, so one fighter is counted.
    EXPECT_EQ(PlayerCore::getFightersCount(), 1);
    EXPECT_EQ(PlayerCore::getMaxFightersCount(), 4);   // level 2
    EXPECT_EQ(PlayerCore::getRoleCardCount(), 3);
    EXPECT_EQ(PlayerCore::getRoleCardCountById(11), 1);
    cs::CSJsonDictionary all;
    ASSERT_TRUE(all.initWithDescription(PlayerCore::getAllRolesId().c_str()));
    EXPECT_EQ(all.getItemCount(), 3);
    EXPECT_EQ(all.getItemIntValue("13", 0), 13);
    cs::CSJsonDictionary assigned;
    ASSERT_TRUE(assigned.initWithDescription(PlayerCore::getAllAssignedRolesId().c_str()));
    // Only hero 12 is in the team; 4294967295 and 0 name no hero.
    EXPECT_EQ(assigned.getAllMemberNames(), std::vector<std::string>{"12"});

    // Cards whose hero is neither in the team nor a helper.
    cs::CSJsonDictionary canHelp;
    ASSERT_TRUE(canHelp.initWithDescription(PlayerCore::getAllCanHelpRolesId().c_str()));
    EXPECT_EQ(canHelp.getItemCount(), 1);
    // 12 is in the team and 13 is a helper, so only 11 is left, listed under the name "1".
    EXPECT_EQ(canHelp.getItemIntValue("1", 0), 11);
    PlayerCore::getRoleCardObjectByID(11)->Dec(2);
    // With card 11 back to 0 no card qualifies, and the answer is an empty string rather than an
    // empty object.
    EXPECT_EQ(PlayerCore::getAllCanHelpRolesId(), "");

    // Text that is not a JSON object leaves both lists alone; "{}" empties.
    PlayerCore::setPlayerTeamByJsonStr("[12]");
    PlayerCore::setHelperTeamByJsonStr("oops");
    // Neither bad text changes the lists or makes another change call.
    EXPECT_EQ(user->GetTeamList().size(), 3u);
    EXPECT_EQ(user->GetBackTeamMap().size(), 2u);
    EXPECT_EQ(stubs::count("teammemberChangedAPI"), 1u);
    // An empty object clears the team and counts as a change, so the call count rises to 2.
    PlayerCore::setPlayerTeamByJsonStr("{}");
    EXPECT_TRUE(user->GetTeamList().empty());
    EXPECT_EQ(stubs::count("teammemberChangedAPI"), 2u);
}

}  // namespace
