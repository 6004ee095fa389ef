// Equipment: filling from server records, equipment fight force, sockets,
// owner changes and the exact script calls of every change.
#include <memory>

#include "core/json/CSJsonDictionary.h"
#include "data/object/GKEquipObject.h"
#include "object_fixture.h"

namespace objtest {
namespace {

using Calls = std::vector<std::string>;

class EquipTest : public ObjectTest {
protected:
    // The item is created through the manager, so the manager owns it and it appears in the
    // equipment list. It is then filled from the record under the same instance id.
    CGKEquipObject* item(int instanceId, const std::string& json) {
        cs::CSJsonDictionary d;
        EXPECT_TRUE(d.initWithDescription(json.c_str())) << json;
        auto* e = static_cast<CGKEquipObject*>(mgr()->CreateGKObject(instanceId, OBJECT_TYPE_EQUIP));
        e->InitWithEquip(&d, instanceId);
        return e;
    }
};

// The table row for 2001 has two sockets, so GetGemCount is 2. Gem "3" is past the last socket and
// is dropped, and "x" is not a position. Reading position 0 or 3 returns 0, and the gem JSON holds
// one member per socket.
TEST_F(EquipTest, InitWithEquipFillsBindsAndAnnounces) {
    CGKEquipObject* e = item(70001, R"({"id": 2001, "attr_id": "9", "strength": 70000, "role": 0,
        "gems": {"1": 301, "3": 402, "x": 5}, "god": {"attr_id": 5, "star": 2, "now_exp": 30, "up_exp": 90}})");
    // An unworn item is announced to the bag first and then to the picker.
    EXPECT_EQ(callLog(), (Calls{"createEquipItemAPI(70001)", "createSelectEquipItemAPI(70001)"}));
    EXPECT_EQ(e->GetID(), 70001);
    EXPECT_EQ(e->GetType(), OBJECT_TYPE_EQUIP);
    EXPECT_EQ(e->GetTableID(), 2001);
    EXPECT_EQ(e->GetAttrID(), 9) << "numeric text";
    EXPECT_EQ(e->GetStrengthLevel(), 70000) << "kept at full width";
    EXPECT_EQ(e->GetOwnerID(), 0);
    EXPECT_EQ(e->GetGodID(), 5);
    EXPECT_EQ(e->GetGodStar(), 2);
    EXPECT_EQ(e->GetCurGodExp(), 30);
    EXPECT_EQ(e->GetUpGodExp(), 90);
    // Level, slot and icon path come from the table row for 2001, not from the record.
    EXPECT_EQ(e->GetLevel(), 10);
    EXPECT_EQ(e->GetEquipSlot(), "weapon");
    EXPECT_EQ(e->GetResource(E_RESOURCE_TYPE_ICON), "uires/ui_3rd/icon/eq2001.png");
    EXPECT_EQ(e->GetGemCount(), 2);
    EXPECT_EQ(e->getGemIdByPos(1), 301);
    EXPECT_EQ(e->getGemIdByPos(2), 0);
    EXPECT_EQ(e->getGemIdByPos(3), 0);
    EXPECT_EQ(e->getGemIdByPos(0), 0);
    cs::CSJsonDictionary gems;
    ASSERT_TRUE(gems.initWithDescription(e->GetGemsIDJson().c_str()));
    EXPECT_EQ(gems.getItemCount(), 2);
    EXPECT_EQ(gems.getItemIntValue("1", -1), 301);
    EXPECT_EQ(gems.getItemIntValue("2", -1), 0);
    e->setGemIdByPos(2, 70002);
    // Position 3 is past the two sockets, so this write is ignored, as the count and readings
    // show.
    e->setGemIdByPos(3, 9);
    EXPECT_EQ(e->getGemIdByPos(2), 70002);
    EXPECT_EQ(e->GetGemCount(), 2);

    // A worn item is not in the bag: only the picker hears of it.
    stubs::clear();
    // A text role "101" is read as the owner number. A record without "god" leaves the god id at
    // 0.
    CGKEquipObject* worn = item(8, R"({"id": 2002, "role": "101"})");
    EXPECT_EQ(callLog(), (Calls{"createSelectEquipItemAPI(8)"}));
    EXPECT_EQ(worn->GetOwnerID(), 101);
    EXPECT_EQ(worn->GetGodID(), 0);
}

// An unknown table id keeps the number but finds no row. The item then has no sockets, so its gems
// are dropped, and every value that depends on the row reads 0 or empty. No script is told of it.
TEST_F(EquipTest, UnknownTableIdsAndForeignRecordsLeaveItemsSilent) {
    CGKEquipObject* e = item(9, R"({"id": 4242, "gems": {"1": 301}})");
    EXPECT_TRUE(callLog().empty());
    EXPECT_EQ(e->GetTableDefine(), nullptr);
    EXPECT_EQ(e->GetTableID(), 4242);
    EXPECT_EQ(e->GetGemCount(), 0);
    EXPECT_EQ(e->GetEquipFightForce(), 0);
    EXPECT_EQ(e->GetLevel(), 0);
    EXPECT_EQ(e->GetEquipSlot(), "");

    cs::CSJsonDictionary other;
    other.initWithDescription(R"({"id": 2001})");
    // The instance id given must match the item's own. Otherwise, and also for a null record,
    // nothing changes and no call is made.
    e->InitWithEquip(&other, 10);  // another item's record
    e->InitWithEquip(nullptr, 9);
    EXPECT_EQ(e->GetTableID(), 4242);
    EXPECT_TRUE(callLog().empty());

    // Setting a known table id reads its row again, so the slot follows the new id.
    e->SetTableID(2002);
    EXPECT_EQ(e->GetEquipSlot(), "hufu");
    e->SetTableID(5555);
    EXPECT_EQ(e->GetTableID(), 5555);
    EXPECT_EQ(e->GetEquipSlot(), "hufu") << "an unknown id keeps the old row";
}

// weapon x4, armor x3, hat/belt/shoes x5, hufu x1.5, any other slot 0;
// extra = 3 x (ceil(f a) + ceil(f b) + ceil(f c)).
TEST_F(EquipTest, EquipmentFightForce) {
    struct Case {
        const char* record;
        int force;
    } cases[] = {
        {R"({"id": 2001})", 60},
        {R"({"id": 2002})", 22},
        {R"({"id": 2006})", 0},
        {R"({"id": 2007})", 40},
        {R"({"id": 2007, "attr_id": 9})", 40 + 57},
        {R"({"id": 2001, "attr_id": 9})", 60},  // factor 0: no extra
        {R"({"id": 2001, "attr_id": 8})", 60},  // no extra row
    };
    int id = 100;
    for (const Case& c : cases) {
        // ++id gives each item a fresh instance id, so earlier items in the manager are not
        // reused.
        EXPECT_EQ(item(++id, c.record)->GetEquipFightForce(), c.force) << c.record;
    }
    CGKEquipObject* e = item(1, R"({"id": 2007})");
    stubs::clear();
    e->SetAttrID(9);
    // The extra from attr 9 adds 57 to 2007's 40. That is 3 times 19, where 19 is the sum of the
    // three rounded-up products.
    EXPECT_EQ(e->GetEquipFightForce(), 97);
    e->SetAttrID(9);
    // Only the first SetAttrID changed the value, so only one picker update is made and the bag is
    // not told.
    EXPECT_EQ(callLog(), (Calls{"updateSelectEquipItemAPI(wAttrID,1)"}));
}

TEST_F(EquipTest, OwnerChangesTellBagHeroListAndPicker) {
    CGKEquipObject* e = item(5, R"({"id": 2001})");
    struct Step {
        int owner;
        Calls calls;
    } steps[] = {
        {101, {"deleteEquipItemAPI(5)", "updateRoleItemAPI(weapon,101)", "updateSelectEquipItemAPI(wRole,5)",
               "checkBag()", "checkHero()"}},
        // hero to hero: the bag is told to delete although the item was not there
        {102, {"deleteEquipItemAPI(5)", "updateRoleItemAPI(weapon,101)", "updateRoleItemAPI(weapon,102)",
               "updateSelectEquipItemAPI(wRole,5)", "checkBag()", "checkHero()"}},
        {0, {"createEquipItemAPI(5)", "updateRoleItemAPI(weapon,102)", "updateSelectEquipItemAPI(wRole,5)",
             "checkBag()", "checkHero()"}},
        {0, {"createEquipItemAPI(5)", "checkBag()", "checkHero()"}},
    };
    // Each step's calls come in a fixed order. First the bag creates or deletes the item, then the
    // old owner's hero entry is updated and then the new one's, then the picker, and last the bag
    // and hero checks.
    for (const Step& s : steps) {
        stubs::clear();
        e->SetOwnerID(s.owner);
        EXPECT_EQ(e->GetOwnerID(), s.owner);
        EXPECT_EQ(callLog(), s.calls) << "to " << s.owner;
    }
}

// Strength is sent to the bag on every call, even an unchanged one. God id is sent only on change,
// to the bag and picker for a bag item and to the picker alone for a worn item. Star goes only to
// the picker, and the two experience setters make no calls.
TEST_F(EquipTest, SettersNotifyOnChangeAndBagItemsOnly) {
    CGKEquipObject* bag = item(5, R"({"id": 2001, "god": {"attr_id": 3, "star": 1}})");
    CGKEquipObject* worn = item(6, R"({"id": 2001, "role": 101})");
    stubs::clear();
    bag->SetStrengthLevel(4);
    bag->SetStrengthLevel(4);  // told every time
    worn->SetStrengthLevel(4);
    bag->SetGodID(3);          // unchanged
    bag->SetGodID(7);
    worn->SetGodID(7);
    bag->SetGodStar(1);        // unchanged
    bag->SetGodStar(2);
    bag->SetCurGodExp(10);
    bag->SetUpGodExp(20);
    EXPECT_EQ(callLog(), (Calls{"updateEquipItemAPI(wStrength,5)", "updateEquipItemAPI(wStrength,5)",
                                "updateEquipItemAPI(wGodID,5)", "updateSelectEquipItemAPI(wGodID,5)",
                                "updateSelectEquipItemAPI(wGodID,6)", "updateSelectEquipItemAPI(wStar,5)"}));
    EXPECT_EQ(bag->GetGodID(), 7);
    EXPECT_EQ(bag->GetGodStar(), 2);
    EXPECT_EQ(bag->GetCurGodExp(), 10);
    EXPECT_EQ(bag->GetUpGodExp(), 20);
}

// Each getter calls getEquipAttrById with the instance id and its own stat name. The result is
// truncated toward zero: 7.9 reads 7 and -2.5 reads -2.
TEST_F(EquipTest, StatGettersAskTheScriptsByStatName) {
    CGKEquipObject* e = item(5, R"({"id": 2001})");
    stubs::clear();
    stubs::setReturn("getEquipAttrById", "function(id, stat) if stat == 'miss' then return -2.5 end return 7.9 end");
    EXPECT_EQ(e->GetAttack(), 7);
    EXPECT_EQ(e->GetDefence(), 7);
    EXPECT_EQ(e->GetMDefence(), 7);
    EXPECT_EQ(e->GetHealth(), 7);
    EXPECT_EQ(e->GetCritDamage(), 7);
    EXPECT_EQ(e->GetHit(), 7);
    EXPECT_EQ(e->GetMiss(), -2);
    EXPECT_EQ(e->GetBlock(), 7);
    EXPECT_EQ(e->GetUnblock(), 7);
    EXPECT_EQ(e->GetFortitude(), 7);
    EXPECT_EQ(e->GetPower(), 7);
    EXPECT_EQ(callLog(), (Calls{"getEquipAttrById(5,attack)", "getEquipAttrById(5,defence)",
                                "getEquipAttrById(5,mdefence)", "getEquipAttrById(5,health)",
                                "getEquipAttrById(5,critdamage)", "getEquipAttrById(5,hit)",
                                "getEquipAttrById(5,miss)", "getEquipAttrById(5,block)",
                                "getEquipAttrById(5,unblock)", "getEquipAttrById(5,fortitude)",
                                "getEquipAttrById(5,power)"}));
    stubs::setReturn("getEquipAttrById", "function() error('broken') end");
    // When the script raises an error, the getter returns 0 instead of passing the failure on.
    EXPECT_EQ(e->GetAttack(), 0);
    // The answer travels as a float: past 2^24 it has a float's precision.
    stubs::setReturn("getEquipAttrById", "16777217");
    // 16777217 cannot be held in a float, so it is rounded to 16777216 before the conversion to
    // int.
    EXPECT_EQ(e->GetPower(), 16777216);
}

TEST_F(EquipTest, DestructionTellsTheBagOnlyForBagItems) {
    item(5, R"({"id": 2001})");
    item(6, R"({"id": 2001, "role": 101})");
    stubs::clear();
    // Deleting a worn item by id makes no calls, because it was never in the bag, and the picker
    // is not told either.
    mgr()->DeleteGKObject(6, OBJECT_TYPE_EQUIP);
    EXPECT_TRUE(callLog().empty());
    // Deleting by pointer tells both the bag and the picker, and it empties the equipment list.
    mgr()->DeleteGKObject(mgr()->GetGKObject(5, OBJECT_TYPE_EQUIP), OBJECT_TYPE_EQUIP);
    EXPECT_EQ(callLog(), (Calls{"deleteEquipItemAPI(5)", "deleteSelectEquipItemAPI(5)"}));
    EXPECT_TRUE(mgr()->GetEquipList().empty());
}

}  // namespace
}  // namespace objtest
