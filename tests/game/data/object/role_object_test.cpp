// Heroes: filling from server records, derived stats, experience and
// levels, fight force, images and the hero-list notifications.
#include <memory>

#include "core/json/CSJsonDictionary.h"
#include "data/GKTools.h"
#include "data/object/GKEquipObject.h"
#include "data/object/GKRoleObject.h"
#include "object_fixture.h"

namespace objtest {
namespace {

using Calls = std::vector<std::string>;

// Adds one helper to the object fixture, which builds a hero from a JSON record. Each test starts
// from fresh tables, so hero 101 always reads the purple row with base attack 100 and growth 10.
class RoleTest : public ObjectTest {
protected:
    // A hero from one record: created under the record's id and filled
    // with InitialEx (which takes the dictionary).
    CGKRoleObject* hero(const std::string& json) {
        // The dictionary is allocated on the heap because InitialEx is handed it. It is deleted
        // here only when no hero was created to receive it.
        auto* d = new cs::CSJsonDictionary();
        EXPECT_TRUE(d->initWithDescription(json.c_str())) << json;
        // A record without "id" yields 0, so the hero would be created under id 0.
        int id = d->getItemIntValue("id", 0);
        auto* h = static_cast<CGKRoleObject*>(mgr()->CreateGKObject(id, OBJECT_TYPE_ROLE));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value; the null check on the next lines covers the failure.
        EXPECT_NE(h, nullptr);
        if (h) h->InitialEx(d, id);
        else delete d;
        return h;
    }
};

TEST_F(RoleTest, InitialFillsTheRecordFromTheRoleObjectAndAnnouncesIt) {
    cs::CSJsonDictionary roles;
    ASSERT_TRUE(roles.initWithDescription(R"({
        "101": {"id": 101, "xp": 350, "level": 25, "soldier_level": 1, "grouth": 3, "skill": 4,
                "awake": 2, "skill_levels": {"1": 3, "7": 9}, "fight_force": 999, "soul": 70000,
                "soul_xp": 5, "strong": 2,
                "_attr": {"attack": 1, "mdefence": 2, "defence": 3, "health": 4, "block": 70001,
                          "critdamage": 6, "hit": 7, "miss": 8, "fortitude": 9, "unblock": 10},
                "equip": {"weapon": 11, "shoes": 12, "hat": 13, "belt": 14, "armor": 15, "hufu": 16}},
        "102": {"id": 102}})"));
    // Until Initial binds a record, a freshly created hero reports -1 as its id.
    auto* h = static_cast<CGKRoleObject*>(mgr()->CreateGKObject(101, OBJECT_TYPE_ROLE));
    EXPECT_EQ(h->GetID(), -1) << "no record yet";
    // Initial looks up the member whose name is the id as text ("101") inside a dictionary of
    // records.
    h->Initial(&roles, 101);
    EXPECT_EQ(callLog(), (Calls{"createRoleItemAPI(101)"}));
    ASSERT_NE(h->GetRoleInfo(), nullptr);
    const SRoleInfo& r = *h->GetRoleInfo();
    EXPECT_EQ(h->GetID(), 101);
    EXPECT_EQ(h->GetType(), OBJECT_TYPE_ROLE);
    EXPECT_EQ(h->GetCurrExp(), 350);
    EXPECT_EQ(h->GetRoleLevel(), 25);
    EXPECT_EQ(h->GetRoleSoldierLevel(), 1);
    EXPECT_EQ(h->GetGrowth(), 3);
    EXPECT_EQ(h->GetCurrActiveSkill(), 4);
    EXPECT_EQ(h->GetGodLevel(), 2);
    EXPECT_EQ(h->GetCurrSkillLevel(7), 9);
    EXPECT_EQ(h->GetCurrSkillLevel(8), 0);
    EXPECT_EQ(r.fight_force, 999);
    EXPECT_EQ(h->GetSoulLevel(), 70000) << "kept at full width";
    EXPECT_EQ(h->GetSoulXp(), 5);
    EXPECT_EQ(h->GetStrengthLv(), 2);
    // The _attr values land in the record unchanged; block 70001, like soul 70000, shows they are
    // not narrowed.
    EXPECT_EQ(r.attack, 1);
    EXPECT_EQ(r.block, 70001);
    EXPECT_EQ(r.unblock, 10);
    EXPECT_EQ(h->getEquipIdByType("weapon"), 11);
    EXPECT_EQ(h->getEquipIdByType("shoes"), 12);
    EXPECT_EQ(h->getEquipIdByType("armor"), 15);
    EXPECT_EQ(h->getEquipIdByType("hufu"), 16);
    EXPECT_EQ(h->getEquipIdByType("ring"), 0);
    h->setEquipIdByType("ring", 99);
    h->setEquipIdByType("hat", 23);
    EXPECT_EQ(h->getEquipIdByType("hat"), 23);
    // Read from skill.dat: soldier kind 1's skill level 2 opens at 15, and a skill level with no
    // row gives 0.
    EXPECT_EQ(h->GetSkillOpenLevel(2), 15);
    EXPECT_EQ(h->GetSkillOpenLevel(3), 0);
    // The current fight force is not the record's fight_force of 999.
    EXPECT_EQ(h->GetCurFightForce(), 0);

    // A hero id with no member keeps no record and is not announced.
    stubs::clear();
    // roles has no member "105", so this hero stays unbound at -1 and nothing is announced.
    auto* missing = static_cast<CGKRoleObject*>(mgr()->CreateGKObject(105, OBJECT_TYPE_ROLE));
    missing->Initial(&roles, 105);
    EXPECT_EQ(missing->GetID(), -1);
    EXPECT_TRUE(callLog().empty());
    EXPECT_EQ(missing->GetRoleLevel(), 0);
}

// Heroes with a role.dat row are announced to the scripts; hero 777 has no row and keeps its
// record silently.
TEST_F(RoleTest, InitialExAnnouncesOnlyHeroesThatRoleDatHas) {
    CGKRoleObject* known = hero(R"({"id": 102, "level": 3})");
    EXPECT_EQ(callLog(), (Calls{"createRoleItemAPI(102)"}));
    EXPECT_EQ(known->GetRoleName(), "Hero102");
    stubs::clear();
    CGKRoleObject* unknown = hero(R"({"id": 777, "level": 3})");
    EXPECT_TRUE(callLog().empty());
    EXPECT_EQ(unknown->GetID(), 777) << "the record is kept";
    EXPECT_EQ(unknown->GetRoleName(), "");
    EXPECT_EQ(unknown->GetSoldierType(), 0);
    EXPECT_EQ(unknown->GetFightForce(), 0) << "no row, no script call";
    EXPECT_EQ(stubs::count("getRoleFightForceById"), 0u);
}

// Main stats: floor(base + (L-1) x growth + equipment + advance +
// strengthening + grouth x factor x max(L, 20) / 20).
TEST_F(RoleTest, DerivedStatsWithoutEquipment) {
    // Level 25, grouth 3 worked through: attack 100 + 24x10 + 3x4x25/20 (15) = 355; defence 80 +
    // 192 + 7.5 floored to 7 = 279; health 500 + 1200 + 3x3x25/20 (11.25, floored to 11) = 1711.
    // At level 5, max(L, 20) makes the grouth part 3x4 = 12, so attack is 152. Magic defence uses
    // the defence factor 2.
    struct Case {
        const char* record;
        int attack, defence, mdefence, health;
    } cases[] = {
        {R"({"id": 101, "level": 1})", 100, 80, 60, 500},
        {R"({"id": 101, "level": 25, "grouth": 3})", 355, 80 + 192 + 7, 60 + 144 + 7, 500 + 1200 + 11},
        {R"({"id": 101, "level": 5, "grouth": 3})", 152, 80 + 32 + 6, 60 + 24 + 6, 500 + 200 + 9},
        // advance grade 1 adds 7 attack, strengthening level 2 adds 11
        {R"({"id": 101, "level": 1, "soldier_level": 1, "strong": 2})", 118, 80, 60, 500},
        // strengthening beyond the table's 10 levels adds nothing
        {R"({"id": 101, "level": 1, "strong": 11})", 100, 80, 60, 500},
    };
    for (const Case& c : cases) {
        // Each case clears the manager first, so the record's id 101 can be created again.
        mgr()->ClearAllObject();
        CGKRoleObject* h = hero(c.record);
        EXPECT_EQ(h->calcAttack(), c.attack) << c.record;
        EXPECT_EQ(h->calcDefence(), c.defence) << c.record;
        EXPECT_EQ(h->calcMDefence(), c.mdefence) << c.record;
        EXPECT_EQ(h->calcHealth(), c.health) << c.record;
        EXPECT_EQ(h->GetAttack(), c.attack);
        EXPECT_EQ(h->GetMDefence(), c.mdefence);
    }
    // This is the hero from the last case (level 1, strengthening 11). Its secondary stats come
    // straight from row cells 13-18.
    CGKRoleObject* h = static_cast<CGKRoleObject*>(mgr()->GetGKObject(101, OBJECT_TYPE_ROLE));
    EXPECT_EQ(h->calcBlock(), 13);
    EXPECT_EQ(h->calcFortitude(), 14);
    EXPECT_EQ(h->calcHit(), 15);
    EXPECT_EQ(h->calcUnblock(), 16);
    EXPECT_EQ(h->calcCritDamage(), 17);
    EXPECT_EQ(h->calcMiss(), 18);
    EXPECT_EQ(h->calcPower(), 200);
    EXPECT_EQ(h->GetPower(), 200);
    // Grade 15 has no advance entry, so it adds 0.
    EXPECT_EQ(h->GetAdvanceStat(1, "attack"), 7);
    EXPECT_EQ(h->GetAdvanceStat(15, "attack"), 0);
    EXPECT_EQ(h->GetStrengthStat(0, "attack"), 0);
    EXPECT_EQ(h->GetStrengthStat(2, "attack"), 11);
    EXPECT_EQ(h->GetStrengthStat(2, "defence"), 0);
}

// Worn items add their script-given stats; a worn id the manager no longer
// has adds nothing.
TEST_F(RoleTest, DerivedStatsAddTheWornItems) {
    // Two instances, 11 and 12, of table item 2001, both owned by hero 101.
    for (int id : {11, 12}) {
        cs::CSJsonDictionary item;
        item.initWithDescription(R"({"id": 2001, "role": 101})");
        static_cast<CGKEquipObject*>(mgr()->CreateGKObject(id, OBJECT_TYPE_EQUIP))->InitWithEquip(&item, id);
    }
    // Slot hat points at 99, which the manager never holds, so it is never asked about.
    CGKRoleObject* h = hero(R"({"id": 101, "level": 1, "equip": {"weapon": 11, "hufu": 12, "hat": 99}})");
    stubs::clear();
    stubs::setReturn("getEquipAttrById", "function(id, stat) if stat == 'attack' then return id + 0.5 end return 1 end");
    // Each script value is truncated before it is added: 11.5 becomes 11 and 12.5 becomes 12,
    // giving 123 rather than 124.
    EXPECT_EQ(h->calcAttack(), 100 + 11 + 12);
    EXPECT_EQ(callLog(), (Calls{"getEquipAttrById(11,attack)", "getEquipAttrById(12,attack)"}));
    EXPECT_EQ(h->calcPower(), 202);
    // Block is the row's 13 plus 1 from each worn item.
    EXPECT_EQ(h->calcBlock(), 15);
    stubs::clear();
    h->calcMDefence();
    EXPECT_EQ(callLog(), (Calls{"getEquipAttrById(11,mdefence)", "getEquipAttrById(12,mdefence)"}));
}

TEST_F(RoleTest, AddExpRaisesLevelsUpToTheLastTableLevel) {
    struct Case {
        // Levels rise while the experience reaches the current level's cumulative value. For
        // example, 650 from level 1 passes 100, 300 and 600, stops below 1000, and leaves level 4.
        int level, xp, add;
        int wantLevel, wantXp;
    } cases[] = {
        {1, 0, 650, 4, 650},       // three levels in one call
        {1, 0, 99, 1, 99},
        {2, 299, 1, 3, 300},       // reaching the value is enough
        {4, 900, 5000, 5, 5900},   // stops at the last level
        {5, 1400, 500, 5, 1900},   // already at the cap
        {9, 0, 50, 9, 50},         // a level the table lacks: experience only
        {1, -10, 0, 1, -10},       // a negative total never counts as enough
    };
    for (const Case& c : cases) {
        mgr()->ClearAllObject();
        CGKRoleObject* h = hero(R"({"id": 101})");
        // Level and experience are set directly, so each case starts from exactly its own numbers.
        h->SetLevel(c.level);
        h->SetExp(c.xp);
        h->AddExp(c.add);
        EXPECT_EQ(h->GetRoleLevel(), c.wantLevel) << c.level << "+" << c.add;
        EXPECT_EQ(h->GetCurrExp(), c.wantXp) << c.level << "+" << c.add;
    }
}

TEST_F(RoleTest, LevelProgress) {
    CGKRoleObject* h = hero(R"({"id": 101, "level": 3, "xp": 450})");
    // Level 3 with 450 experience: 450 minus level 2's 300 is 150, and 150 out of (600 - 300) is
    // 0.5.
    EXPECT_EQ(h->GetCurLvExp(), 150);
    EXPECT_FLOAT_EQ(h->GetExpPercent(), 0.5f);
    h->SetExp(1);
    // Experience below the previous level's threshold is returned unchanged rather than as a
    // negative number.
    EXPECT_EQ(h->GetCurLvExp(), 1);
    h->SetLevel(1);
    h->SetExp(50);
    EXPECT_EQ(h->GetCurLvExp(), 50) << "no row before level 1";
    EXPECT_FLOAT_EQ(h->GetExpPercent(), 0.5f);
    h->SetLevel(9);
    // Level 9 has no row, so the progress is 0 instead of a division by a missing value.
    EXPECT_FLOAT_EQ(h->GetExpPercent(), 0.0f) << "no row for the level";
}

TEST_F(RoleTest, FightForceTeamImagesAndColours) {
    CGKRoleObject* h = hero(R"({"id": 101})");
    CGKRoleObject* red = hero(R"({"id": 102})");
    CGKRoleObject* blue = hero(R"({"id": 103})");
    stubs::setReturn("getRoleFightForceById", "function(id) return id * 10 + 0.9 end");
    // 1010.9 is truncated to 1010.
    EXPECT_EQ(h->GetFightForce(), 1010);
    stubs::setReturn("getRoleFightForceById", "16777217");
    // 16777217 is 2^24 + 1, which a float cannot hold; it rounds to 16777216.
    EXPECT_EQ(h->GetFightForce(), 16777216) << "read as a float";
    stubs::setReturn("getRoleFightForceById", "function(id) return id * 10 + 0.9 end");

    EXPECT_FALSE(h->IsAssigned());
    // Being in the team means the id appears anywhere in the team list; the zeros are empty
    // places.
    CUserdata::GetInst()->GetTeamList() = {0, 101, 0};
    EXPECT_TRUE(h->IsAssigned());
    EXPECT_FALSE(red->IsAssigned());

    EXPECT_EQ(h->GetRoleIcon(E_RESOURCE_TYPE_BIG), "uires/ui_3rd/icon/hero101_big.png");
    EXPECT_EQ(h->GetRoleIcon(E_RESOURCE_TYPE_ICON), "uires/ui_3rd/icon/hero101_icon.png");
    EXPECT_EQ(h->GetRoleIcon(E_RESOURCE_TYPE_NORMAL), "") << "a hero has no normal image";
    EXPECT_EQ(h->GetRoleName(), "Hero101");
    EXPECT_EQ(h->GetRoleIcoBgImg(), "uires/ui_3rd/common/bg/frame_purple.png");
    EXPECT_EQ(red->GetRoleIcoBgImg(), "uires/ui_3rd/common/bg/frame_red.png");
    EXPECT_EQ(blue->GetRoleIcoBgImg(), "uires/ui_3rd/common/bg/frame_blue.png");
    EXPECT_TRUE(ccc3BEqual(h->GetRoleNameColor(), GK_PURPLE));
    EXPECT_TRUE(ccc3BEqual(red->GetRoleNameColor(), GK_RED));
    // The soldier image follows the row's soldier kind: kind 1 for hero 101, kind 3 for hero 102.
    EXPECT_EQ(h->GetRoleSoldierIco(), "uires/ui_3rd/common/image/dao.png");
    EXPECT_EQ(red->GetRoleSoldierTypeIcon(), "uires/ui_3rd/common/image/qibing.png");
}

TEST_F(RoleTest, StrengthAndDestructionTellTheScripts) {
    CGKRoleObject* h = hero(R"({"id": 101})");
    stubs::clear();
    h->SetStrengthLv(4);
    EXPECT_EQ(h->GetStrengthLv(), 4);
    mgr()->DeleteGKObject(101, OBJECT_TYPE_ROLE);
    // Setting the strengthening level announces a "strength" update. Deletion announces
    // deleteRoleItemAPI and then checkHero, in that order.
    EXPECT_EQ(callLog(), (Calls{"updateRoleItemAPI(strength,101)", "deleteRoleItemAPI(101)", "checkHero()"}));
    EXPECT_EQ(mgr()->GetGKObject(101, OBJECT_TYPE_ROLE), nullptr);
}

}  // namespace
}  // namespace objtest
