// The self object: every record filled from the login data's members,
// counted attributes, level and the max-level flag, gold mine, activity,
// training slots and the team's fight force.
#include <unistd.h>

#include <climits>
#include <memory>

#include "core/json/CSJsonDictionary.h"
#include "core/util/Log.h"
#include "data/object/GKRoleObject.h"
#include "data/object/GKSelfObject.h"
#include "object_fixture.h"

namespace objtest {
namespace {

using Calls = std::vector<std::string>;

// Parses the text into a newly allocated dictionary and returns it even when parsing fails, after
// the failed EXPECT has printed the text. Tests that must free it wrap it in a unique_ptr; the
// others pass it straight to an Init call.
cs::CSJsonDictionary* dict(const std::string& json) {
    auto* d = new cs::CSJsonDictionary();
    EXPECT_TRUE(d->initWithDescription(json.c_str())) << json;
    return d;
}

// Each test gets a fresh self object with ID 0, built through the object manager after the base
// fixture has set up.
class SelfTest : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        // The cast relies on the manager building a CGKSelfObject for OBJECT_TYPE_SELF. ASSERT_NE
        // inside SetUp ends the test before a null pointer can be used.
        me = static_cast<CGKSelfObject*>(mgr()->CreateGKObject(0, OBJECT_TYPE_SELF));
        ASSERT_NE(me, nullptr);
    }
    CGKSelfObject* me = nullptr;
};

// A new self object holds no records, so getters answer null, "" or 0, and setters that write into
// a record are dropped until an Init call creates it.
TEST_F(SelfTest, RecordsAreNullUntilTheirInitialisation) {
    EXPECT_EQ(me->GetType(), OBJECT_TYPE_SELF);
    EXPECT_EQ(me->GetID(), 0);
    EXPECT_EQ(me->GetPlayerMark(), nullptr);
    EXPECT_EQ(me->GetPlayerInfo(), nullptr);
    EXPECT_EQ(me->GetSign(), nullptr);
    EXPECT_EQ(me->getRoleTrainMap(), nullptr);
    EXPECT_EQ(me->GetPlayerName(), "");
    EXPECT_EQ(me->GetEquipMaxSize(), 0);
    EXPECT_EQ(me->GetTavernCashFree(), 0);
    // None of these writes sticks. As the checks just below show, the tavern free count stays 0
    // and gold still reads -1, because no record exists to hold them.
    me->SetTavernCashFree(5);
    me->SetEquipMaxSize(80);
    me->setCashOccTime(3);
    me->AddStarLeft(2);
    me->Add(E_SELF_ATTR_GOLD, 5);
    EXPECT_EQ(me->GetTavernCashFree(), 0);
    EXPECT_EQ(me->GetGoldmineSomeData(), nullptr);
    // -1 is what an attribute read returns when there is no status record behind it.
    EXPECT_EQ(me->GetAttrData(E_SELF_ATTR_GOLD), -1);
    EXPECT_EQ(me->getRoleTrainJson(), "");
    // Every Init accepts null and then leaves its record unset, which the mark check and the empty
    // call log confirm.
    me->InitInfo(nullptr);
    me->InitStatus(nullptr);
    me->InitMark(nullptr);
    me->InitRoleTrain(nullptr);
    me->InitTavern(nullptr);
    me->InitBagStatus(nullptr);
    me->InitGoldmine(nullptr);
    me->InitActivity(nullptr);
    me->InitSign(nullptr);
    me->InitLogin(nullptr);
    EXPECT_EQ(me->GetPlayerMark(), nullptr);
    EXPECT_TRUE(callLog().empty());
}

TEST_F(SelfTest, FillsEveryRecordFromTheLoginMembers) {
    testsupport::DebugLevel debug;   // the sign and login records are logged whole at that level
    // Members can arrive as numbers or as numeric strings: "card_score" here and "current" and
    // "first_login" below are strings, yet each reads back as an int.
    me->InitInfo(dict(R"({"un": "Ann", "headpic": "h1", "create": 1700000000})"));
    me->InitStatus(dict(R"({"xp": 150, "gold": 10, "cash": 20, "level": 2, "vip": 3, "food": 4, "honor": 5,
                            "soul": 6, "fight_force": 7, "coin": 8, "card_score": "90", "smelt_value": 11})"));
    me->InitMark(dict(R"({"tutorial": 12, "day": 3, "daily_task": 4, "first_login": "1"})"));
    // Slot 1's timer of 3000000000 is above the int range and is kept as unsigned. Slot "2" holds
    // a plain number rather than an object, so only two slots are stored.
    me->InitRoleTrain(dict(R"({"1": {"timer": 3000000000, "level": 2}, "70000": {"level": 5}, "2": 7})"));
    me->InitTavern(dict(R"({"cash_count": 1, "cash_free": 2, "cash_round": 3, "comm_count": 4,
                            "comm_free": 5, "first_comm": 6})"));
    // An empty bag-status object still sets the equipment size to 50 with no expansion, as checked
    // below.
    me->InitBagStatus(dict("{}"));
    me->InitSign(dict(R"({"first": 1, "records": 6, "count": 2, "current": "3", "got": {"1": 1, "259": 4}})"));
    me->InitLogin(dict(R"({"count": 5, "got": {"2": 1}})"));
    // Of all the records, only the mark's tutorial value reaches the script side, as the guide
    // step.
    EXPECT_EQ(callLog(), (Calls{"setPlayerGuideStepIDAPI(12)"}));
    EXPECT_TRUE(log.contains("Response: "));
    EXPECT_TRUE(log.contains("login related: "));

    EXPECT_EQ(me->GetPlayerName(), "Ann");
    EXPECT_EQ(me->GetPlayerInfo()->headpic, "h1");
    EXPECT_EQ(me->GetPlayCreateTime(), 1700000000);
    const SPlayerStatus& s = *me->GetPlayerStatus();
    EXPECT_EQ(s.xp, 150);
    EXPECT_EQ(s.vip, 3);
    EXPECT_EQ(s.fight_force, 7);
    // "star" was not sent, so it reads 0.
    EXPECT_EQ(s.star, 0);
    EXPECT_EQ(me->GetAttrData(E_SELF_ATTR_CARD_SCORE), 90);
    EXPECT_EQ(me->GetRongLianValue(), 11);
    EXPECT_EQ(me->GetPlayerLevel(), 2);
    EXPECT_EQ(me->GetGuideStepID(), 12);
    // No member above sets the open-function step, so it reads -1.
    EXPECT_EQ(me->getOpenFunStep(), -1);
    EXPECT_EQ(me->GetPlayerMark()->daily_task, 4);
    EXPECT_EQ(me->GetPlayerMark()->first_login, 1);
    const RoleTrainMap& train = *me->getRoleTrainMap();
    ASSERT_EQ(train.size(), 2u) << "a slot that is not an object is skipped";
    EXPECT_EQ(train.at(1).timer, 3000000000u);
    EXPECT_EQ(train.at(70000).level, 5) << "slots keep their full width";
    EXPECT_EQ(me->GetTavernCashCount(), 1);
    EXPECT_EQ(me->GetTavernCashRound(), 3);
    EXPECT_EQ(me->GetTavernCommonCount(), 4);
    EXPECT_EQ(me->GetTavernCommonFree(), 5);
    EXPECT_EQ(me->GetTavernFirstFree(), 6);
    EXPECT_EQ(me->GetEquipMaxSize(), 50);
    EXPECT_EQ(me->GetEquipExpand(), 0);
    const SSignInfo& sign = *me->GetSign();
    EXPECT_EQ(sign.records, 6);
    EXPECT_EQ(sign.current, 3);
    EXPECT_EQ(sign.got, (std::map<int, int>{{1, 1}, {259, 4}})) << "day keys keep their full width";
    EXPECT_EQ(me->GetLoginData()->count, 5);

    // Later refills overwrite fields and add to the got maps.
    me->InitSign(dict(R"({"count": 9, "got": {"3": 1}})"));
    // A refill overwrites the fields it names and resets those it omits, so records drops from 6
    // to 0. The got map is merged instead: keys 1 and 259 stay and 3 is added, giving three
    // entries.
    EXPECT_EQ(me->GetSign()->count, 9);
    EXPECT_EQ(me->GetSign()->records, 0);
    EXPECT_EQ(me->GetSign()->got.size(), 3u);
    // Unlike sign, a refill of training slots replaces the whole map, leaving only slot 4.
    me->InitRoleTrain(dict(R"({"4": {"timer": 1}})"));
    EXPECT_EQ(me->getRoleTrainMap()->size(), 1u) << "the new map replaces the old";
    // Now that the tavern and bag records exist, these setters take effect, unlike in the test
    // before any initialisation.
    me->SetTavernCashFree(77);
    me->SetEquipExpand(2);
    EXPECT_EQ(me->GetTavernCashFree(), 77);
    EXPECT_EQ(me->GetEquipExpand(), 2);
}

// Checks attribute reads and writes, saturation at INT_MAX, and the two error log lines written
// when an addition would leave a total below zero.
TEST_F(SelfTest, CountedAttributesAndTheNegativeLog) {
    me->InitStatus(dict(R"({"cash": 300, "gold": 1, "card_score": 5, "smelt_value": 6})"));
    me->SetAttrData(E_SELF_ATTR_CARD_SCORE, 40);
    EXPECT_EQ(me->GetAttrData(E_SELF_ATTR_CARD_SCORE), 40);
    EXPECT_EQ(me->GetAttrData(E_SELF_ATTR_SMELT_VALUE), 6);
    // 9 is not an attribute the object maps. Reading it gives -1, and the write on the next line
    // changes nothing that can be read.
    EXPECT_EQ(me->GetAttrData(static_cast<E_SELF_ATTR>(9)), -1);
    me->SetAttrData(static_cast<E_SELF_ATTR>(9), 1);
    // With no count, Add adds 1, so gold goes from 1 to 2.
    me->Add(E_SELF_ATTR_GOLD);
    EXPECT_EQ(me->GetAttrData(E_SELF_ATTR_GOLD), 2);
    // 2 plus INT_MAX would overflow; the total stops at INT_MAX instead of wrapping.
    me->Add(E_SELF_ATTR_GOLD, INT_MAX);
    EXPECT_EQ(me->GetAttrData(E_SELF_ATTR_GOLD), INT_MAX);

    // The log file goes to the working folder: run inside the temp folder.
    char cwd[4096];
    // The current folder is saved so it can be restored at the end, since chdir changes it for the
    // whole process.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    CLog* clog = CLog::GetInstance();
    // CLog is a process-wide singleton whose entries build up over earlier tests, so only entries
    // after this count are checked.
    const size_t before = clog->GetEntries().size();
    // 300 minus 300 is exactly 0, which is not negative, so nothing is logged.
    me->Add(E_SELF_ATTR_CASH, -300);
    EXPECT_EQ(me->GetAttrData(E_SELF_ATTR_CASH), 0);
    EXPECT_EQ(clog->GetEntries().size(), before);
    me->SetAttrData(E_SELF_ATTR_CASH, 300);
    // 300 minus 500 gives -200. The total is stored as 0, and two error entries follow: the
    // function's signature, then the attribute number and count, here 2 and -500.
    me->Add(E_SELF_ATTR_CASH, -500);
    EXPECT_EQ(me->GetAttrData(E_SELF_ATTR_CASH), 0);
    ASSERT_EQ(clog->GetEntries().size(), before + 2);
    EXPECT_EQ(clog->GetEntries()[before].level, CLog::error);
    EXPECT_EQ(clog->GetEntries()[before].text, "void CGKSelfObject::Add(E_SELF_ATTR attr, int count /* = 1 */)");
    EXPECT_EQ(clog->GetEntries()[before + 1].text, "attrId: [2], count: [-500]");
    // The same entry is also written to Log.txt in the working folder, which is the temp folder
    // here.
    EXPECT_NE(testsupport::readFile(dir.path() + "/Log.txt").find("attrId: [2], count: [-500]"), std::string::npos);
    // An unknown attribute reads -1: the negative total is reported, nothing is stored.
    me->Add(static_cast<E_SELF_ATTR>(9), 0);
    // The unknown attribute's -1 plus 0 stays negative, so the same pair of entries is written
    // again, the second naming attribute 9.
    ASSERT_EQ(clog->GetEntries().size(), before + 4);
    EXPECT_EQ(clog->GetEntries()[before + 3].text, "attrId: [9], count: [0]");
    EXPECT_EQ(me->GetAttrData(E_SELF_ATTR_CASH), 0);
    // File writing is turned off before the working folder is put back.
    clog->SetWriteFlag(false);
    ASSERT_EQ(chdir(cwd), 0);
}

// Checks in-level experience from the fixture's level table, when a level may be lowered, and when
// the max-level flag is set.
TEST_F(SelfTest, LevelExperienceAndTheMaxLevelFlag) {
    me->InitStatus(dict(R"({"level": 2, "xp": 150})"));
    // xp is a running total of 150. At level 2 the in-level figure is 50, against 200 needed for
    // the next level.
    EXPECT_EQ(me->GetPlayerExp(), 50);
    EXPECT_EQ(me->GetPlayerLevelUpExp(), 200);
    EXPECT_EQ(me->GetMaxLevel(), 80);
    EXPECT_EQ(me->GetMaxLevelExp(), 1000);
    EXPECT_EQ(me->GetMaxLevelUpExp(), 700);
    // Raising the level from 2 to 12 is taken. The later call to lower it to 10 is refused while
    // the max-level flag is clear.
    me->SetPlayerLevel(12);
    EXPECT_EQ(me->GetPlayerLevel(), 12);
    me->SetPlayerLevel(10);
    EXPECT_EQ(me->GetPlayerLevel(), 12) << "no lowering before the flag";
    EXPECT_EQ(me->GetPlayerLevelUpExp(), -1) << "level 12 has no row";
    // The gain is added to the running total: 150 plus 5 is 155.
    me->AddPlayerExp(5);
    EXPECT_EQ(me->GetPlayerStatus()->xp, 155);

    // Each case gives a total xp, the level and xp gain passed to SetIsReachMaxLevelAndFullExp,
    // and whether the flag should end up set. At the top level of 80 the flag needs xp plus gain
    // of at least 999.
    struct Case {
        int xp, level, gain;
        bool flag;
    } cases[] = {
        {994, 80, 5, true},    // 994 + 5 >= 999
        {993, 80, 5, false},
        {0, 81, 0, true},      // beyond the top level
        {0, 79, 900, false},
        {-1, 80, 0, false},    // an unsent experience is not full
    };
    // Each case runs on a new self object, because a flag once set would carry into the next case.
    for (const Case& c : cases) {
        mgr()->ClearAllObject();
        auto* s = static_cast<CGKSelfObject*>(mgr()->CreateGKObject(0, OBJECT_TYPE_SELF));
        // The empty status record must exist before SetPlayerExp has somewhere to write.
        s->InitStatus(dict("{}"));
        s->SetPlayerExp(c.xp);
        s->SetIsReachMaxLevelAndFullExp(c.level, c.gain);
        EXPECT_EQ(s->IsReachMaxLevelAndFullExp(), c.flag) << c.xp << " " << c.level << " " << c.gain;
    }
    // This is the object from the last case, whose flag is still clear.
    auto* s = static_cast<CGKSelfObject*>(mgr()->GetGKObject(0, OBJECT_TYPE_SELF));
    // Level 81 sets the flag, and the following call at level 1 does not clear it.
    s->SetIsReachMaxLevelAndFullExp(81, 0);
    s->SetIsReachMaxLevelAndFullExp(1, 0);
    EXPECT_TRUE(s->IsReachMaxLevelAndFullExp()) << "the flag is never cleared";
    s->SetPlayerLevel(40);
    s->SetPlayerLevel(30);
    EXPECT_EQ(s->GetPlayerLevel(), 30) << "with the flag a lower level is taken";
}

// Checks which gold-mine fields each member fills, the defaults for missing or mistyped members,
// and the occupy-info reset.
TEST_F(SelfTest, GoldMineRecord) {
    struct Case {
        const char* json;
        SGoldmineInfo want;
    } cases[] = {
        {R"({"occupied": 2, "cash_occ": "3", "cash": 4, "count_day": 5, "occupying": {"id": 3, "level": 2}})",
         {2, 3, 4, 2, 3, -1, -1, -1, -1, 5}},
        {R"({"occupied": true, "occupying": {"id": 3, "level": 2, "pos": "7"}, "leave": {"gold": 9, "time": 8}})",
         {0, 0, -1, 2, 3, 7, 9, -1, 8, -1}},
        {R"({"occupying": 0, "leave": 0})", {-1, 0, -1, -1, -1, -1, -1, -1, -1, -1}},
        {R"({"occupying": "x", "leave": "x"})", {-1, 0, -1, -1, -1, -1, -1, -1, -1, -1}},
    };
    // Each case uses a new self object. Across the cases, a missing cash_occ reads 0 while other
    // missing members read -1, a boolean occupied reads 0, a string pos "7" becomes 7, and an
    // occupying or leave member that is not an object leaves its fields at -1.
    for (const Case& c : cases) {
        mgr()->ClearAllObject();
        auto* s = static_cast<CGKSelfObject*>(mgr()->CreateGKObject(0, OBJECT_TYPE_SELF));
        // The unique_ptr frees the dictionary at the end of each pass, after InitGoldmine has read
        // it.
        std::unique_ptr<cs::CSJsonDictionary> d(dict(c.json));
        s->InitGoldmine(d.get());  // borrows
        const SGoldmineInfo& g = *s->GetGoldmineSomeData();
        EXPECT_EQ(g.occupied, c.want.occupied) << c.json;
        EXPECT_EQ(g.cash_occ, c.want.cash_occ) << c.json;
        EXPECT_EQ(g.cash, c.want.cash) << c.json;
        EXPECT_EQ(g.occupying_level, c.want.occupying_level) << c.json;
        EXPECT_EQ(g.occupying_id, c.want.occupying_id) << c.json;
        EXPECT_EQ(g.occupying_pos, c.want.occupying_pos) << c.json;
        EXPECT_EQ(g.leave_gold, c.want.leave_gold) << c.json;
        EXPECT_EQ(g.leave_enemy, c.want.leave_enemy) << c.json;
        EXPECT_EQ(g.leave_time, c.want.leave_time) << c.json;
        EXPECT_EQ(g.count_day, c.want.count_day) << c.json;
    }
    // This is the last case's object. setCashOccTime writes straight into the record's cash_occ.
    auto* s = static_cast<CGKSelfObject*>(mgr()->GetGKObject(0, OBJECT_TYPE_SELF));
    s->setCashOccTime(44);
    EXPECT_EQ(s->GetGoldmineSomeData()->cash_occ, 44);

    mgr()->ClearAllObject();
    auto* fresh = static_cast<CGKSelfObject*>(mgr()->CreateGKObject(0, OBJECT_TYPE_SELF));
    // On an object that never had a gold-mine record, the reset still leaves one behind: occupied,
    // cash and count_day become 0, and the occupying and leave fields become -1.
    fresh->ClearGoldmineOccupyInfo();
    const SGoldmineInfo& g = *fresh->GetGoldmineSomeData();
    EXPECT_EQ(g.occupied, 0);
    EXPECT_EQ(g.cash, 0);
    EXPECT_EQ(g.occupying_id, -1);
    EXPECT_EQ(g.leave_gold, -1);
    EXPECT_EQ(g.count_day, 0);
}

// Checks how the activity members map onto one flat list, and what a partial update keeps.
TEST_F(SelfTest, ActivityTable) {
    std::unique_ptr<cs::CSJsonDictionary> d(dict(R"({"online_timer": 1, "first_pay": 2, "vip_reward": 3,
        "pay_list": {"1": 5, "9": 6, "10": 7}, "vip_buy": {"0": 1, "1": 1, "30": 1, "31": 1},
        "vip_got_times": {"1": 4, "30": 8}, "month_card": {"got_day": 20260201, "left_days": 12}, "paid": 600})"));
    // pay_list keys 1 to 9 go to the same index and vip_buy keys 1 to 30 to the key plus 10.
    // vip_got_times keys 1 and 30 land at 42 and 71, and the month card's two values at 72 and 73.
    // Keys outside these ranges, such as pay 10 and vip_buy 0 and 31, are dropped.
    me->InitActivity(d.get());
    const SActivityInfo& a = *me->getActivity();
    EXPECT_EQ(a.online_timer, 1);
    EXPECT_EQ(a.first_pay, 2);
    EXPECT_EQ(a.vip_reward, 3);
    EXPECT_EQ(a.paid, 600);
    EXPECT_EQ(a.list[1], 5);
    EXPECT_EQ(a.list[9], 6);
    EXPECT_EQ(a.list[10], 0) << "pay_list 10 is ignored";
    EXPECT_EQ(a.list[11], 1);
    EXPECT_EQ(a.list[40], 1);
    EXPECT_EQ(a.list[41], 0);
    EXPECT_EQ(a.list[42], 4);
    EXPECT_EQ(a.list[71], 8);
    EXPECT_EQ(a.list[72], 20260201);
    EXPECT_EQ(a.list[73], 12);

    std::unique_ptr<cs::CSJsonDictionary> update(dict(R"({"vip_buy": {"0": 9, "31": 9}})"));
    // The update goes into the same record, so the reference taken earlier still sees it. paid is
    // absent from the update and drops to 0, while list entries the update does not name keep
    // their values.
    me->updateActivityList(update.get());
    EXPECT_EQ(a.list[11], 1) << "missing sub-objects and names out of range change nothing";
    EXPECT_EQ(a.list[1], 5);
    EXPECT_EQ(a.paid, 0);
}

// Checks per-slot edits of the training map and the JSON written back from it.
TEST_F(SelfTest, TrainingSlotsAsJson) {
    me->InitRoleTrain(dict(R"({"2": {"timer": 100, "level": 3}, "1": {"timer": 4000000000, "level": -1}})"));
    // Only the "level" and "time" keys change a slot and "other" is ignored. Slot 5 is not in the
    // map, so nothing is added for it, leaving two slots.
    me->setRoleTrainData(2, "level", 4);
    me->setRoleTrainData(2, "time", 200);
    me->setRoleTrainData(2, "other", 9);
    me->setRoleTrainData(5, "level", 9);
    cs::CSJsonDictionary json;
    ASSERT_TRUE(json.initWithDescription(me->getRoleTrainJson().c_str()));
    std::unique_ptr<cs::CSJsonDictionary> two(json.getSubDictionary("2"));
    std::unique_ptr<cs::CSJsonDictionary> one(json.getSubDictionary("1"));
    ASSERT_TRUE(two && one);
    EXPECT_EQ(two->getItemIntValue("time", 0), 200);
    EXPECT_EQ(two->getItemIntValue("level", 0), 4);
    // The timer of 4000000000 is above the int range and is written back whole under the name
    // "time", so it is read as a 64-bit value.
    EXPECT_EQ(one->getItemInt64Value("time", 0), 4000000000LL);
    EXPECT_EQ(one->getItemIntValue("level", 0), -1);
    EXPECT_EQ(json.getItemCount(), 2);

    me->InitRoleTrain(dict("{}"));
    // An empty map serialises as an empty object followed by a newline.
    EXPECT_EQ(me->getRoleTrainJson(), "{}\n");
}

// Checks the team's fight force, summed from the script's per-hero values, and which hero's icon
// stands for the team.
TEST_F(SelfTest, TeamFightForceAndBattleIcon) {
    for (int id : {101, 102, 103}) {
        auto* h = static_cast<CGKRoleObject*>(mgr()->CreateGKObject(id, OBJECT_TYPE_ROLE));
        h->InitialEx(dict("{\"id\": " + std::to_string(id) + "}"), id);
    }
    // Three heroes exist, but the team list is still empty, so no icon can be chosen.
    EXPECT_EQ(me->GetBattleRoleIco(), "") << "no team hero";
    CUserdata::GetInst()->GetTeamList() = {102, 103};
    // The stubbed script function gives each hero's force. Hero 101 is not in the team, so its 900
    // is never counted and the sum is 500 plus 500.
    stubs::setReturn("getRoleFightForceById", "function(id) if id == 101 then return 900 end return 500 end");
    EXPECT_EQ(me->GetFightForce(), 1000);
    stubs::setReturn("getRoleFightForceById", "function(id) return 700 end");
    EXPECT_EQ(me->GetFightForce(), 1400);
    // After two calls, the previous force is the first result, 1000, while the current one is 700
    // plus 700.
    EXPECT_EQ(me->GetPrevFightForce(), 1000);

    // Equal forces: the first team hero of the sorted list wins.
    std::vector<CGKRoleObject*>* sorted = mgr()->GetNewRoleObjectMapwithSort();
    // The expected icon is taken from the manager's sorted list, whose first entry must be a team
    // hero for the tie rule to apply.
    ASSERT_TRUE((*sorted)[0]->IsAssigned());
    std::string expected = (*sorted)[0]->GetRoleIcon(E_RESOURCE_TYPE_ICON);
    EXPECT_EQ(me->GetBattleRoleIco(), expected);
    // With unequal forces, the strongest team hero, 103 at 800, gives the icon regardless of list
    // order.
    stubs::setReturn("getRoleFightForceById", "function(id) if id == 103 then return 800 end return 10 end");
    EXPECT_EQ(me->GetBattleRoleIco(), "uires/ui_3rd/icon/hero103_icon.png");
    stubs::setReturn("getRoleFightForceById", "function(id) return 0 end");
    EXPECT_EQ(me->GetBattleRoleIco(), "") << "a force of 0 is never chosen";
}

}  // namespace
}  // namespace objtest
