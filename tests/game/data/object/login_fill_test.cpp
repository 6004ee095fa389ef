// Every object kind filled from one recorded login "data" object, the way
// the login walk hands its members over, with the script calls it makes.
#include <memory>

#include "core/json/CSJsonDictionary.h"
#include "data/object/GKEquipObject.h"
#include "data/object/GKGemObject.h"
#include "data/object/GKMaterialObject.h"
#include "data/object/GKRoleCardObject.h"
#include "data/object/GKRoleObject.h"
#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "object_fixture.h"

namespace objtest {
namespace {

// The fixture replays the login handling step by step, so the call log and the objects can be
// checked against one recorded record.
class LoginFillTest : public ObjectTest {
protected:
    // The stacks exist before the walk, one of count 0 per table row.
    void createStacks() {
        for (int id : {501, 502, 503}) {
            static_cast<CGKMaterialObject*>(mgr()->CreateGKObject(id, OBJECT_TYPE_MATERIAL))->InitWithIdCount(id, 0);
        }
        for (int id : {101, 102, 103, 104, 105, 201}) {
            static_cast<CGKGemObject*>(mgr()->CreateGKObject(id, OBJECT_TYPE_GEM))->InitWithIdCount(id, 0);
        }
        for (int id : {101, 102, 103}) {
            static_cast<CGKRoleCardObject*>(mgr()->CreateGKObject(id, OBJECT_TYPE_ROLE_CARD))->Initial(id, 0);
        }
    }

    // Order matters here. Equipment is filled and sorted before heroes are created, so hero
    // weapons such as 70001 already exist. Cards, materials and gems are then added onto the
    // stacks made by createStacks, because the lookups by id need those stacks to exist.
    void walk(const cs::CSJsonDictionary& data) {
        auto* self = static_cast<CGKSelfObject*>(mgr()->CreateGKObject(0, OBJECT_TYPE_SELF));
        self->InitMark(data.getSubDictionary("mark"));
        self->InitInfo(data.getSubDictionary("info"));
        self->InitStatus(data.getSubDictionary("status"));
        cs::DictPtr equips(data.getSubDictionary("equips"));
        for (const std::string& name : equips->getAllMemberNames()) {
            cs::DictPtr rec(equips->getSubDictionary(name.c_str()));
            // The member name is the instance id, so a name that is not a number makes stoi throw.
            int id = std::stoi(name);
            static_cast<CGKEquipObject*>(mgr()->CreateGKObject(id, OBJECT_TYPE_EQUIP))->InitWithEquip(rec.get(), id);
        }
        // Sorting runs once, after every item is filled, because the order uses each item's
        // equipment fight force.
        mgr()->SortEquipObject();
        cs::DictPtr roles(data.getSubDictionary("role"));
        for (const std::string& name : roles->getAllMemberNames()) {
            cs::DictPtr rec(roles->getSubDictionary(name.c_str()));
            int id = rec->getItemIntValue("id", 0);
            // Initial gets the whole role dictionary together with the id, not the single member
            // record.
            static_cast<CGKRoleObject*>(mgr()->CreateGKObject(id, OBJECT_TYPE_ROLE))->Initial(roles.get(), id);
        }
        cs::DictPtr cards(data.getSubDictionary("role_card"));
        for (const std::string& name : cards->getAllMemberNames()) {
            PlayerCore::getRoleCardObjectByID(std::stoi(name))->Add(cards->getItemIntValue(name.c_str(), 0));
        }
        self->InitRoleTrain(data.getSubDictionary("role_train"));
        self->InitBagStatus(data.getSubDictionary("equip_bag"));
        self->InitTavern(data.getSubDictionary("tavern"));
        // The team list is set directly, with hero 101 in it and an empty seat. That is why 101
        // reports IsAssigned.
        CUserdata::GetInst()->GetTeamList() = {101, 0};
        cs::DictPtr inventory(data.getSubDictionary("inventory"));
        cs::DictPtr materials(inventory->getSubDictionary("material"));
        for (const std::string& name : materials->getAllMemberNames()) {
            PlayerCore::getMaterialObjectByID(std::stoi(name))->Add(materials->getItemIntValue(name.c_str(), 0));
        }
        cs::DictPtr gems(inventory->getSubDictionary("gem"));
        for (const std::string& name : gems->getAllMemberNames()) {
            PlayerCore::getGemObjectByID(std::stoi(name))->Add(gems->getItemIntValue(name.c_str(), 0));
        }
        cs::DictPtr mine(data.getSubDictionary("mine"));
        self->InitGoldmine(mine.get());
        cs::DictPtr activity(data.getSubDictionary("activity"));
        self->InitActivity(activity.get());
        self->InitSign(data.getSubDictionary("sign"));
        self->InitLogin(data.getSubDictionary("login"));
    }
};

TEST_F(LoginFillTest, EveryKindFromOneLoginRecord) {
    cs::CSJsonDictionary data;
    ASSERT_TRUE(data.initWithDescription(testsupport::readFile(testsupport::fixture("objects/login_data.json")).c_str()));
    createStacks();
    stubs::clear();
    walk(data);

    // The calls follow the walk's order: guide step, equipment, heroes, cards, then bag stacks.
    // Stacks whose login amount does not lead to a bag entry make no create call.
    EXPECT_EQ(callLog(), (std::vector<std::string>{
                             "setPlayerGuideStepIDAPI(31)",
                             "createSelectEquipItemAPI(70001)",  // worn: the picker only
                             "createEquipItemAPI(70002)", "createSelectEquipItemAPI(70002)",
                             // 70003 has no row: silent
                             "createRoleItemAPI(101)", "createRoleItemAPI(102)",
                             "createCardItemAPI(101)", "createCardItemAPI(103)",
                             "createMaterialItemAPI(501)",  // 502 is not shown in the bag
                             "createGemItemAPI(101)",
                         }));

    CGKSelfObject* self = PlayerCore::getSelfObject();
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->GetPlayerName(), "Ann");
    EXPECT_EQ(self->GetAttrData(E_SELF_ATTR_CASH), 300);
    EXPECT_EQ(self->GetAttrData(E_SELF_ATTR_CARD_SCORE), 15);
    EXPECT_EQ(self->GetGuideStepID(), 31);
    EXPECT_EQ(self->getOpenFunStep(), 2);
    EXPECT_EQ(self->GetEquipMaxSize(), 60);
    EXPECT_EQ(self->GetTavernCashFree(), 1769900000);
    // The train map is keyed by the train id. at() throws if entry 1 is missing, which fails the
    // test.
    EXPECT_EQ(self->getRoleTrainMap()->at(1).level, 3);
    EXPECT_EQ(self->GetGoldmineSomeData()->occupying_pos, 5);
    EXPECT_EQ(self->GetGoldmineSomeData()->leave_gold, -1);
    EXPECT_EQ(self->getActivity()->list[2], 1);
    EXPECT_EQ(self->getActivity()->paid, 98);
    EXPECT_EQ(self->GetSign()->current, 3);
    EXPECT_EQ(self->GetLoginData()->count, 4);
    self->SetIsReachMaxLevelAndFullExp(80, 5);
    EXPECT_TRUE(self->IsReachMaxLevelAndFullExp()) << "994 + 5 reaches 1000 - 1";

    CGKRoleObject* hero = PlayerCore::getRoleObjectByID(101);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetRoleLevel(), 4);
    EXPECT_EQ(hero->getEquipIdByType("weapon"), 70001);
    EXPECT_TRUE(hero->IsAssigned());
    EXPECT_EQ(hero->GetCurrSkillLevel(2), 5);
    EXPECT_EQ(hero->calcAttack(), 100 + 30 + 7 + 11 + 3 * 4);  // the stub scripts give the weapon 0
    EXPECT_EQ(PlayerCore::getRoleObjectByID(102)->GetRoleLevel(), 1);

    std::vector<int> order;
    for (CGKEquipObject* e : mgr()->GetEquipList()) order.push_back(e->GetID());
    EXPECT_EQ(order, (std::vector<int>{70002, 70001, 70003})) << "strongest first: 97, 60, 0";
    CGKEquipObject* weapon = PlayerCore::getEquipObjectByID(70001);
    EXPECT_EQ(weapon->GetOwnerID(), 101);
    EXPECT_EQ(weapon->getGemIdByPos(2), 102);
    EXPECT_EQ(weapon->GetGodStar(), 1);

    EXPECT_EQ(PlayerCore::getRoleCardObjectByID(101)->GetCount(), 2);
    EXPECT_EQ(PlayerCore::getMaterialObjectByID(502)->GetCount(), 4);
    EXPECT_EQ(PlayerCore::getGemObjectByID(101)->GetCount(), 2);
    // A gem with no login amount stays at the count of 0 it was created with.
    EXPECT_EQ(PlayerCore::getGemObjectByID(104)->GetCount(), 0);
}

}  // namespace
}  // namespace objtest
