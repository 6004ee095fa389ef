// The object manager: creation rules per kind, lookups, deletion, the hero
// and equipment sorts (with rowless objects present), the best bag item
// and hero id changes; what the objects ask of their holders.
#include <algorithm>
#include <memory>

#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "core/json/CSJsonDictionary.h"
#include "core/script/ScriptEngine.h"
#include "data/object/GKEquipObject.h"
#include "data/object/GKGemObject.h"
#include "data/object/GKRoleObject.h"
#include "data/object/GKSelfObject.h"
#include "data/object/HeldObjects.h"
#include "data/object/ObjectPlayer.h"
#include "lua.hpp"
#include "object_fixture.h"

namespace objtest {
namespace {

using Calls = std::vector<std::string>;

// deleteHeroForTest(id): a script that deletes a hero from inside a call.
int deleteHeroForTest(lua_State* L) {
    CGKObjectManager::GetInst()->DeleteGKObject(static_cast<int>(lua_tointeger(L, 1)), OBJECT_TYPE_ROLE);
    return 0;
}

class ManagerTest : public ObjectTest {
protected:
    CGKRoleObject* hero(int id, const std::string& extra = "") {
        auto* d = new cs::CSJsonDictionary();
        d->initWithDescription(("{\"id\": " + std::to_string(id) + extra + "}").c_str());
        auto* h = static_cast<CGKRoleObject*>(mgr()->CreateGKObject(id, OBJECT_TYPE_ROLE));
        h->InitialEx(d, id);
        return h;
    }
    CGKEquipObject* item(int instanceId, int tableId, int owner = 0) {
        cs::CSJsonDictionary d;
        d.initWithDescription(("{\"id\": " + std::to_string(tableId) + ", \"role\": " + std::to_string(owner) + "}").c_str());
        auto* e = static_cast<CGKEquipObject*>(mgr()->CreateGKObject(instanceId, OBJECT_TYPE_EQUIP));
        e->InitWithEquip(&d, instanceId);
        return e;
    }
    CGKSelfObject* self(int level) {
        auto* s = static_cast<CGKSelfObject*>(mgr()->CreateGKObject(0, OBJECT_TYPE_SELF));
        auto* status = new cs::CSJsonDictionary();
        status->initWithDescription(("{\"level\": " + std::to_string(level) + "}").c_str());
        s->InitStatus(status);
        return s;
    }
    std::vector<int> ids(const std::vector<CGKRoleObject*>& list) {
        std::vector<int> out;
        for (CGKRoleObject* h : list) out.push_back(h->GetID());
        return out;
    }
};

TEST_F(ManagerTest, CreationRulesPerKind) {
    CGKObject* s = mgr()->CreateGKObject(0, OBJECT_TYPE_SELF);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(mgr()->CreateGKObject(0, OBJECT_TYPE_SELF), nullptr);
    EXPECT_EQ(mgr()->CreateGKObject(4, OBJECT_TYPE_SELF), nullptr);
    EXPECT_EQ(mgr()->GetGKObject(0, OBJECT_TYPE_SELF), s);
    EXPECT_EQ(s->GetID(), 0);
    mgr()->ClearAllObject();
    CGKObject* other = mgr()->CreateGKObject(4, OBJECT_TYPE_SELF);
    EXPECT_EQ(mgr()->GetGKObject(0, OBJECT_TYPE_SELF), other) << "the self object is filed under 0";

    for (E_OBJECT_TYPE t : {OBJECT_TYPE_LEAGUE, static_cast<E_OBJECT_TYPE>(7), OBJECT_TYPE_COUNT, OBJECT_TYPE_ERROR}) {
        EXPECT_EQ(mgr()->CreateGKObject(1, t), nullptr) << t;
        EXPECT_EQ(mgr()->GetGKObject(1, t), nullptr) << t;
        mgr()->DeleteGKObject(1, t);
    }

    // A held id keeps its hero: the new one is destroyed, and its destruction
    // is announced under its own id 0, never under the held hero's id.
    CGKRoleObject* h = hero(101, ", \"level\": 7");
    stubs::clear();
    EXPECT_EQ(mgr()->CreateGKObject(101, OBJECT_TYPE_ROLE), nullptr);
    EXPECT_EQ(callLog(), (Calls{"deleteRoleItemAPI(0)", "checkHero()"}));
    EXPECT_EQ(mgr()->GetGKObject(101, OBJECT_TYPE_ROLE), h);
    EXPECT_EQ(h->GetRoleLevel(), 7);
    EXPECT_EQ(mgr()->CreateGKObject(101, OBJECT_TYPE_GEM) != nullptr, true) << "ids are per kind";
    EXPECT_EQ(mgr()->CreateGKObject(101, OBJECT_TYPE_GEM), nullptr);

    // Equipment: a held instance id gives the held item back, refreshed by
    // the caller's InitWithEquip; there is never a second item.
    CGKEquipObject* first = item(70000, 2001);
    CGKEquipObject* again = item(70000, 2002);
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->GetEquipSlot(), "hufu");
    EXPECT_EQ(mgr()->GetEquipList().size(), 1u);

    EXPECT_EQ(mgr()->GetOrCreateObject(101, OBJECT_TYPE_ROLE), h);
    auto* created = static_cast<CGKGemObject*>(mgr()->GetOrCreateObject(102, OBJECT_TYPE_GEM));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetID(), -1) << "created unbound";
}

TEST_F(ManagerTest, MapsIdTextsAndDeletion) {
    item(9, 2001);
    item(4, 2002);
    hero(102);
    hero(101);
    std::map<int, CGKObject*>* equips = mgr()->GetGKObjectMap(OBJECT_TYPE_EQUIP);
    ASSERT_NE(equips, nullptr);
    EXPECT_EQ(equips->size(), 2u);
    EXPECT_EQ(equips->at(4)->GetID(), 4);
    EXPECT_EQ(mgr()->GetGKObjectMap(OBJECT_TYPE_COUNT), nullptr);
    EXPECT_EQ(mgr()->GetGKObjectMap(OBJECT_TYPE_ERROR), nullptr);
    EXPECT_EQ(mgr()->GetGKObjectMap(OBJECT_TYPE_ROLE)->size(), 2u);

    cs::CSJsonDictionary ids;
    ASSERT_TRUE(ids.initWithDescription(mgr()->GetGKObjectsIDJson(OBJECT_TYPE_EQUIP).c_str()));
    EXPECT_EQ(ids.getAllMemberNames(), (std::vector<std::string>{"4", "9"}));
    EXPECT_EQ(ids.getItemIntValue("9", 0), 9);
    ASSERT_TRUE(ids.initWithDescription(mgr()->GetGKObjectsIDJson(OBJECT_TYPE_ROLE).c_str()));
    EXPECT_EQ(ids.getItemIntValue("101", 0), 101);
    EXPECT_EQ(mgr()->GetGKObjectsIDJson(static_cast<E_OBJECT_TYPE>(9)), "");
    EXPECT_EQ(mgr()->GetGKObjectsIDJson(OBJECT_TYPE_LEAGUE), "{}\n");

    CGKObject* h = mgr()->GetGKObject(102, OBJECT_TYPE_ROLE);
    mgr()->DeleteGKObject(h, OBJECT_TYPE_EQUIP);  // not in that kind's list
    mgr()->DeleteGKObject(nullptr, OBJECT_TYPE_ROLE);
    mgr()->DeleteGKObject(555, OBJECT_TYPE_ROLE);
    EXPECT_EQ(mgr()->GetGKObjectMap(OBJECT_TYPE_ROLE)->size(), 2u);
    mgr()->DeleteGKObject(h, OBJECT_TYPE_ROLE);
    EXPECT_EQ(mgr()->GetGKObject(102, OBJECT_TYPE_ROLE), nullptr);
}

TEST_F(ManagerTest, ClearAllObjectKeepsHandedOutObjectsValid) {
    auto* g = static_cast<CGKGemObject*>(mgr()->CreateGKObject(101, OBJECT_TYPE_GEM));
    g->InitWithIdCount(101, 3);
    CGKEquipObject* e = item(1, 2001);
    stubs::clear();
    mgr()->ClearAllObject();
    EXPECT_TRUE(callLog().empty()) << "nothing is destroyed";
    EXPECT_EQ(mgr()->GetGKObject(101, OBJECT_TYPE_GEM), nullptr);
    EXPECT_TRUE(mgr()->GetEquipList().empty());
    EXPECT_TRUE(mgr()->GetGKObjectMap(OBJECT_TYPE_EQUIP)->empty());
    EXPECT_EQ(g->GetCount(), 3);
    EXPECT_EQ(e->GetEquipFightForce(), 60);
    EXPECT_NE(mgr()->CreateGKObject(101, OBJECT_TYPE_GEM), g);
}

// Team heroes first; a hero whose id role.dat lacks sorts like any other
// and is never asked for its fight force.
TEST_F(ManagerTest, HeroListSortsTeamFirstWithARowlessHero) {
    hero(101);
    hero(102);
    hero(777);  // no row
    hero(103);
    CUserdata::GetInst()->GetTeamList() = {103, 0, 777};
    stubs::clear();
    std::vector<CGKRoleObject*>* list = mgr()->GetNewRoleObjectMapwithSort();
    ASSERT_EQ(list->size(), 4u);
    std::vector<int> first = ids(*list);
    std::sort(first.begin(), first.begin() + 2);
    std::sort(first.begin() + 2, first.end());
    EXPECT_EQ(first, (std::vector<int>{103, 777, 101, 102}));
    EXPECT_EQ(callLog(), (Calls{"getRoleFightForceById(101)", "getRoleFightForceById(102)",
                                "getRoleFightForceById(103)"}));
    EXPECT_EQ(mgr()->GetNewRoleObjectMap(), list);

    EXPECT_EQ(mgr()->GetNewRoleObject(0), nullptr);
    EXPECT_EQ(mgr()->GetNewRoleObject(5), nullptr);
    ASSERT_NE(mgr()->GetNewRoleObject(1), nullptr);
    EXPECT_TRUE(mgr()->GetNewRoleObject(1)->IsAssigned());
    EXPECT_FALSE(mgr()->GetNewRoleObject(4)->IsAssigned());

    std::unique_ptr<std::vector<CGKRoleObject*>> single(mgr()->GetSingleRoleObjectMapwithSort());
    EXPECT_NE(single.get(), list);
    EXPECT_EQ(single->size(), 4u);

    // A deleted hero leaves the cached list too.
    mgr()->DeleteGKObject(777, OBJECT_TYPE_ROLE);
    EXPECT_EQ(std::count_if(list->begin(), list->end(), [](CGKRoleObject* h) { return h->GetID() == 777; }), 0);
    EXPECT_EQ(list->size(), 3u);

    mgr()->ClearAllObject();
    EXPECT_TRUE(mgr()->GetNewRoleObjectMapwithSort()->empty());
}

// The fight force is a script call; a script that deletes a hero meanwhile
// leaves the lists without it instead of with a dangling entry.
TEST_F(ManagerTest, HeroWalksSurviveAHeroDeletedByTheScripts) {
    hero(101);
    hero(102);
    hero(103);
    CUserdata::GetInst()->GetTeamList() = {101, 102, 103};
    lua_register(GetLuaEngine()->getLuaStack()->getLuaState(), "deleteHeroForTest",
                 deleteHeroForTest);
    const char* deleting = "function(id) if id == 101 then deleteHeroForTest(102) end return id end";
    stubs::setReturn("getRoleFightForceById", deleting);
    std::vector<CGKRoleObject*>* list = mgr()->GetNewRoleObjectMapwithSort();
    std::vector<int> got = ids(*list);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{101, 103}));

    hero(102);
    auto* me = static_cast<CGKSelfObject*>(mgr()->CreateGKObject(0, OBJECT_TYPE_SELF));
    EXPECT_EQ(me->GetFightForce(), 101 + 103);
    // Deleted after the list was built: the walk over it skips the hero.
    hero(102);
    stubs::setReturn("getRoleFightForceById",
                     "function(id) asked = (asked or 0) + 1 if asked == 4 then deleteHeroForTest(103) end return id end");
    EXPECT_EQ(me->GetBattleRoleIco(), "uires/ui_3rd/icon/hero102_icon.png");
    EXPECT_EQ(mgr()->GetGKObject(103, OBJECT_TYPE_ROLE), nullptr);
}

// The manager and the user data answer the objects' questions once made;
// with the logging defaults back, the objects answer as for a player who
// holds nothing, one stand-in line per question.
TEST_F(ManagerTest, ObjectsAskTheirHoldersOrTheLoggingDefaults) {
    hero(101, R"(, "equip": {"weapon": 11})");
    item(11, 2001, 101);
    CGKSelfObject* me = self(1);
    CUserdata::GetInst()->GetTeamList() = {101};
    stubs::setReturn("getRoleFightForceById", "function(id) return id end");
    stubs::setReturn("getEquipAttrById", "function(id, stat) return 5 end");
    CGKRoleObject* h = static_cast<CGKRoleObject*>(mgr()->GetGKObject(101, OBJECT_TYPE_ROLE));
    const int attack = h->calcAttack();
    EXPECT_TRUE(h->IsAssigned());
    EXPECT_EQ(me->GetFightForce(), 101);
    EXPECT_EQ(me->GetBattleRoleIco(), "uires/ui_3rd/icon/hero101_icon.png");
    EXPECT_EQ(log.count("(not connected yet)"), 0u);

    struct Defaults {
        HeldObjects* held = GetHeldObjects();
        ObjectPlayer* player = GetObjectPlayer();
        Defaults() {
            SetHeldObjects(nullptr);
            SetObjectPlayer(nullptr);
        }
        ~Defaults() {
            SetHeldObjects(held);
            SetObjectPlayer(player);
        }
    } defaults;
    EXPECT_FALSE(h->IsAssigned());
    EXPECT_EQ(h->calcAttack(), attack - 5) << "the worn item is not found";
    EXPECT_EQ(me->GetFightForce(), 0);
    EXPECT_EQ(me->GetBattleRoleIco(), "");
    EXPECT_TRUE(h->ChangeRid(103));
    EXPECT_EQ(CUserdata::GetInst()->GetTeamList(), (std::vector<unsigned int>{101})) << "the team list untouched";
    EXPECT_TRUE(log.contains("object player: hero 101 in the team? no (not connected yet)"));
    EXPECT_TRUE(log.contains("held objects: equipment 11? none (not connected yet)"));
    EXPECT_TRUE(log.contains("held objects: hero ids? none (not connected yet)"));
    EXPECT_TRUE(log.contains("held objects: heroes? none (not connected yet)"));
    EXPECT_TRUE(log.contains("object player: team hero 101 becomes 103 (not connected yet)"));
}

TEST_F(ManagerTest, EquipmentSortsWithARowlessItem) {
    item(1, 2002);   // force 22, key 1
    item(2, 4242);   // no row
    item(3, 2001);   // force 60, key 5
    item(4, 2007);   // force 40, key 5
    item(5, 2003);   // force 200, key 9
    mgr()->SortEquipObject();
    std::vector<int> byPower;
    for (CGKEquipObject* e : mgr()->GetEquipList()) byPower.push_back(e->GetID());
    EXPECT_EQ(byPower, (std::vector<int>{5, 3, 4, 1, 2}));

    std::vector<CGKEquipObject*> byStat(mgr()->GetEquipList());
    std::reverse(byStat.begin(), byStat.end());
    std::sort(byStat.begin(), byStat.end(), CGKObjectManager::SortEquipObjectByBaseStat);
    std::vector<int> order;
    for (CGKEquipObject* e : byStat) order.push_back(e->GetID());
    EXPECT_EQ(order, (std::vector<int>{5, 3, 4, 1, 2})) << "key, then force; the rowless item last";
}

TEST_F(ManagerTest, BestEquipmentFromTheBag) {
    CGKRoleObject* h = hero(101);  // soldier kind 1
    hero(102);                     // soldier kind 3
    hero(777);                     // no row
    item(10, 2001);  // weapon lv 10, key 5, force 60
    item(11, 2003);  // weapon, player level 30 required
    item(12, 2004);  // weapon lv 5, key 3
    item(13, 2005);  // weapon for soldier kind 2 only
    item(14, 2007);  // weapon lv 12, key 5, force 40
    item(15, 2006);  // ring
    item(16, 4242);  // no row
    item(17, 2002);  // hufu
    EXPECT_EQ(mgr()->GetBestEquipIDFromBag(101, "weapon"), 0) << "no self object";
    self(10);

    EXPECT_EQ(mgr()->GetBestEquipIDFromBag(101, "weapon"), 10);
    EXPECT_EQ(mgr()->GetBestEquipIDFromBag(101, "hufu"), 17);
    EXPECT_EQ(mgr()->GetBestEquipIDFromBag(101, "ring"), 15);
    EXPECT_EQ(mgr()->GetBestEquipIDFromBag(101, "hat"), 0);
    EXPECT_EQ(mgr()->GetBestEquipIDFromBag(102, "weapon"), 10) << "2001 allows kinds 1 and 3";
    EXPECT_EQ(mgr()->GetBestEquipIDFromBag(777, "weapon"), 0) << "a hero without a row wears nothing";
    EXPECT_EQ(mgr()->GetBestEquipIDFromBag(555, "weapon"), 0);

    // Wearing item 10 (level 10): never lower, and the worn item is not in the bag.
    static_cast<CGKEquipObject*>(mgr()->GetGKObject(10, OBJECT_TYPE_EQUIP))->SetOwnerID(101);
    h->setEquipIdByType("weapon", 10);
    EXPECT_EQ(mgr()->GetBestEquipIDFromBag(101, "weapon"), 14);
    // A worn id the manager no longer has gives nothing.
    h->setEquipIdByType("weapon", 99);
    EXPECT_EQ(mgr()->GetBestEquipIDFromBag(101, "weapon"), 0);
}

TEST_F(ManagerTest, ChangeRoleObjectRidMovesTheHeroOrRefuses) {
    CGKRoleObject* h = hero(101, ", \"equip\": {\"weapon\": 20, \"hufu\": 21}");
    hero(102);
    item(20, 2001, 101);
    item(21, 2002, 101);
    CUserdata::GetInst()->GetTeamList() = {0, 101, 101};

    // Refused: the id is taken, has no row, or the old id is 0 or unknown.
    stubs::clear();
    mgr()->ChangeRoleObjectRid(101, 102);
    mgr()->ChangeRoleObjectRid(101, 888);
    mgr()->ChangeRoleObjectRid(0, 103);
    mgr()->ChangeRoleObjectRid(555, 103);
    EXPECT_TRUE(callLog().empty());
    EXPECT_EQ(h->GetID(), 101);
    EXPECT_EQ(mgr()->GetGKObject(101, OBJECT_TYPE_ROLE), h);
    EXPECT_EQ(mgr()->GetGKObject(102, OBJECT_TYPE_ROLE)->GetID(), 102);
    EXPECT_TRUE(log.contains("hero id 102 is already taken"));

    // The hero's own id is no clash: it stays, and is announced again.
    mgr()->ChangeRoleObjectRid(101, 101);
    EXPECT_EQ(mgr()->GetGKObject(101, OBJECT_TYPE_ROLE), h);
    Calls same = callLog();
    ASSERT_GE(same.size(), 2u);
    EXPECT_EQ(same[same.size() - 2], "deleteRoleItemAPI(101)");
    EXPECT_EQ(same.back(), "createRoleItemAPI(101)");
    stubs::clear();

    mgr()->ChangeRoleObjectRid(101, 103);
    EXPECT_EQ(h->GetID(), 103);
    EXPECT_EQ(h->GetRoleName(), "Hero103");
    EXPECT_EQ(h->GetSoldierType(), 1);
    EXPECT_EQ(mgr()->GetGKObject(101, OBJECT_TYPE_ROLE), nullptr);
    EXPECT_EQ(mgr()->GetGKObject(103, OBJECT_TYPE_ROLE), h);
    EXPECT_EQ(CUserdata::GetInst()->GetTeamList(), (std::vector<unsigned int>{0, 103, 101})) << "first entry only";
    EXPECT_EQ(static_cast<CGKEquipObject*>(mgr()->GetGKObject(20, OBJECT_TYPE_EQUIP))->GetOwnerID(), 103);
    EXPECT_EQ(static_cast<CGKEquipObject*>(mgr()->GetGKObject(21, OBJECT_TYPE_EQUIP))->GetOwnerID(), 103);
    Calls calls = callLog();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "deleteRoleItemAPI(101)");
    EXPECT_EQ(calls.back(), "createRoleItemAPI(103)");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "updateRoleItemAPI(weapon,103)"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "updateRoleItemAPI(hufu,103)"), 1);
}

}  // namespace
}  // namespace objtest
