// The player-state object classes as scripts use them, from Lua against the
// stub scripts: item pools told of stack changes, script-computed fight
// forces and stats, name colours as fresh values, the manager's maps, hero
// lists, creation, deletion and id changes.
#include "binding_fixture.h"

namespace bindtest {
namespace {

// Fixture for the object tests: each test runs logged in, and stubs::clear() comes last in SetUp
// so that callLog() and any stub answers start empty for the test body.
class ObjectBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        login();
        stubs::clear();
    }
};

// A stack change that leaves a positive count is reported as an update, one that reaches zero as a
// delete, and one that starts from zero as a create. Card 13 goes 1 → 2 → 0 → 1, which gives
// update, delete, create.
TEST_F(ObjectBindingTest, StacksChangeByOneOrMoreAndTellTheBag) {
    EXPECT_EQ(lua("local card = PlayerCore:getRoleCardObjectByID(13) "
                  "return card:Add(), card:GetCount(), card:Dec(2), card:GetCount(), card:Add(), card:GetCount()"),
              "true|2|true|0|true|1");
    // Only the changes are logged, not the GetCount reads, and each entry carries the item id the
    // script row is keyed by.
    EXPECT_EQ(callLog(), "updateCardItemAPI(count,13) deleteCardItemAPI(13) createCardItemAPI(13)");
    stubs::clear();
    // Gem 2105 holds 2, so Add(3) gives 5; SetCount(0) then takes it to zero and is logged as a
    // delete, not as an update.
    EXPECT_EQ(lua("local gem = PlayerCore:getGemObjectByID(2105) "
                  "local a = gem:Add(3) local n = gem:GetCount() gem:SetCount(0) return a, n, gem:GetCount()"),
              "true|5|0");
    EXPECT_EQ(callLog(), "updateGemItemAPI(count,2105) deleteGemItemAPI(2105)");
    stubs::clear();
    // Material 101 holds 3, so Dec() leaves 2; Dec(5) on 2 stops at 0 and still answers true, and
    // that one step is logged as a delete.
    EXPECT_EQ(lua("local m = PlayerCore:getMaterialObjectByID(101) m:Dec() return m:GetCount(), m:Dec(5), m:GetCount()"),
              "2|true|0");
    EXPECT_EQ(callLog(), "updateMaterialItemAPI(count,101) deleteMaterialItemAPI(101)");
}

// Fight forces and stats are not stored by the bindings: each Get goes to the stub scripts named
// here, and their answers come back as integers.
TEST_F(ObjectBindingTest, FightForcesAndStatsComeFromTheScripts) {
    // A fractional script answer is truncated, so 1234.9 reads back as 1234.
    stubs::setReturn("getRoleFightForceById", "1234.9");
    stubs::setReturn("getEquipAttrById", "function(id, attr) return attr == 'power' and 5 or 2 end");
    EXPECT_EQ(lua("local h = PlayerCore:getRoleObjectByID(11) return h:GetFightForce(), h:GetCurFightForce()"),
              "1234|0");
    // GetCurFightForce answered 0 without calling the script; only GetFightForce reached
    // getRoleFightForceById, and it passed the hero's id.
    EXPECT_EQ(callLog(), "getRoleFightForceById(11)");
    // A calc function stores what its Get function reads; nothing before.
    EXPECT_EQ(lua("local h = PlayerCore:getRoleObjectByID(11) local before = h:GetPower() "
                  "return before, h:calcPower(), h:GetPower(), PlayerCore:getEquipObjectByID(502):GetAttack()"),
              "0|205|205|2");
}

// Each GetRoleNameColor call pushes a new value userdata, so two calls are never rawequal even
// when their channels match.
TEST_F(ObjectBindingTest, NameColoursAreNewValuesEachCall) {
    EXPECT_EQ(lua("local h = PlayerCore:getRoleObjectByID(11) "
                  "local a, b = h:GetRoleNameColor(), h:GetRoleNameColor() "
                  "return rawequal(a, b), a.r == b.r and a.g == b.g and a.b == b.b"),
              "false|true");
    // Each object kind has its own name-colour getter. The card and the gem share one colour here,
    // while the hero and the material each differ.
    EXPECT_EQ(lua("local function rgb(c) return c.r .. ',' .. c.g .. ',' .. c.b end "
                  "return rgb(PlayerCore:getRoleObjectByID(11):GetRoleNameColor()), "
                  "rgb(PlayerCore:getRoleCardObjectByID(12):GetRoleNameColor()), "
                  "rgb(PlayerCore:getGemObjectByID(2105):GetNameColor()), "
                  "rgb(PlayerCore:getMaterialObjectByID(101):GetMaterialNameColor())"),
              "225,165,0|227,25,221|227,25,221|27,166,218");
}

// GetGKObjectMap answers nil for a kind it does not keep (8, -1). For kind 3 it answers a map
// typed with a name that has no class table, so field reads on it give nil.
TEST_F(ObjectBindingTest, MapsAndHeroLists) {
    EXPECT_EQ(lua("local m = CGKObjectManager:GetInst() "
                  "return m:GetGKObjectMap(8), m:GetGKObjectMap(-1), m:GetGKObjectMap(3), m:GetGKObjectMap(3).x"),
              "nil|nil|<std::map<int,CGKObject*>>|nil");
    // compact() renders the id JSON in one line; kind 3 holds the two equipment items 501 and 502,
    // each id keyed by itself.
    EXPECT_EQ(lua("return compact(CGKObjectManager:GetInst():GetGKObjectsIDJson(3))"), "{\"501\":501,\"502\":502}");
    // Team heroes first: with the team {12}, hero 12 leads hero 11.
    EXPECT_EQ(lua("PlayerCore:setPlayerTeamByJsonStr('{\"1\": 12}') local m = CGKObjectManager:GetInst() "
                  "return m:GetNewRoleObject(0), m:GetNewRoleObject(1):GetID(), m:GetNewRoleObject(2):GetID(), "
                  "m:GetNewRoleObject(3)"),
              "nil|12|11|nil");
    // One cached list that every sort refills; a new list per single sort,
    // collected by Lua.
    EXPECT_EQ(lua("local m = CGKObjectManager:GetInst() "
                  "local cached, single = m:GetNewRoleObjectMapwithSort(), m:GetSingleRoleObjectMapwithSort() "
                  "local again = m:GetSingleRoleObjectMapwithSort() "
                  "local same = rawequal(cached, m:GetNewRoleObjectMap()) "
                  "single, again = nil, nil collectgarbage() collectgarbage() "
                  "return same, rawequal(m:GetSingleRoleObjectMapwithSort(), m:GetSingleRoleObjectMapwithSort()), cached"),
              "true|false|<std::vector<CGKRoleObject*>>");
}

// Creation fails for an unknown kind (0, 6, -1) and for a hero id that already exists (11). A new
// hero id (70) gets a CGKObject, and it stays in the kind-1 id list checked further down.
TEST_F(ObjectBindingTest, CreationAndDeletion) {
    EXPECT_EQ(lua("local m = CGKObjectManager:GetInst() "
                  "return m:CreateGKObject(5, 0), m:CreateGKObject(11, 1), m:CreateGKObject(7, 6), "
                  "m:CreateGKObject(7, -1), m:CreateGKObject(70, 1)"),
              "nil|nil|nil|nil|<CGKObject>");
    // An equipment instance id names one item: creating it again hands the
    // held item back.
    EXPECT_EQ(lua("local m = CGKObjectManager:GetInst() "
                  "return rawequal(m:CreateGKObject(501, 3), m:GetGKObject(501, 3)), compact(m:GetGKObjectsIDJson(3))"),
              "true|{\"501\":501,\"502\":502}");
    // GetOrCreateObject hands back the held object for a known id and makes and stores one for an
    // unknown id, so the later GetGKObject finds 777.
    EXPECT_EQ(lua("local m = CGKObjectManager:GetInst() "
                  "local held = m:GetOrCreateObject(101, 4) local made = m:GetOrCreateObject(777, 4) "
                  "return rawequal(held, m:GetGKObject(101, 4)), made, m:GetGKObject(777, 4) ~= nil"),
              "true|<CGKObject>|true");
    // A handle typed CGKObject reaches its kind's functions through a cast;
    // an equipment item answers its instance id either way.
    EXPECT_EQ(lua("local m = CGKObjectManager:GetInst() local o = m:GetGKObject(11, 1) "
                  "return o:GetType(), tolua.cast(o, 'CGKRoleObject'):GetRoleLevel(), "
                  "m:GetGKObject(502, 3):GetID(), PlayerCore:getEquipObjectByID(502):GetID()"),
              "1|3|502|502");
    // Unknown ids and kinds change nothing.
    EXPECT_EQ(lua("local m = CGKObjectManager:GetInst() m:DeleteGKObject(99, 1) m:DeleteGKObject(11, 9) "
                  "m:DeleteGKObject(11, -1) return compact(m:GetGKObjectsIDJson(1))"),
              "{\"11\":11,\"12\":12,\"70\":70}");
    // After ClearAllObject no hero is found and the equipment id list is empty.
    EXPECT_EQ(lua("CGKObjectManager:GetInst():ClearAllObject() "
                  "return PlayerCore:getRoleObjectByID(11), compact(CGKObjectManager:GetInst():GetGKObjectsIDJson(3))"),
              "nil|{}");
}

// The renamed hero keeps its Lua handle: GetID reads the new id, lookup by 13 gives the same
// userdata, and 11 no longer resolves.
TEST_F(ObjectBindingTest, AHeroKeepsItsHandleUnderANewId) {
    EXPECT_EQ(lua("local h = PlayerCore:getRoleObjectByID(11) CGKObjectManager:GetInst():ChangeRoleObjectRid(11, 13) "
                  "return h:GetID(), rawequal(h, PlayerCore:getRoleObjectByID(13)), PlayerCore:getRoleObjectByID(11)"),
              "13|true|nil");
    // The worn sword follows its owner to the new id; then the hero list is told.
    EXPECT_EQ(callLog(), "deleteEquipItemAPI(502) updateRoleItemAPI(weapon,11) updateRoleItemAPI(weapon,13) "
                         "updateSelectEquipItemAPI(wRole,502) checkBag() checkHero() "
                         "deleteRoleItemAPI(11) createRoleItemAPI(13)");
    stubs::clear();
    // The previous chunk has already moved hero 11 away, and an unknown source id 0 neither
    // recreates 11 nor calls any script.
    EXPECT_EQ(lua("CGKObjectManager:GetInst():ChangeRoleObjectRid(0, 11) return PlayerCore:getRoleObjectByID(11)"), "nil");
    EXPECT_EQ(callLog(), "");
}

// Of the setters used here, only SetStrengthLv tells the scripts (updateRoleItemAPI with the row
// name 'strength'). A slot never set ('ring') reads 0.
TEST_F(ObjectBindingTest, SettersTellTheScriptsWhatTheirRowsSay) {
    EXPECT_EQ(lua("local h = PlayerCore:getRoleObjectByID(12) h:SetExp(50) h:SetGodLevel(2) h:SetStrengthLv(4) "
                  "h:setEquipIdByType('armor', 501) "
                  "return h:GetCurrExp(), h:GetGodLevel(), h:GetStrengthLv(), h:getEquipIdByType('armor'), "
                  "h:getEquipIdByType('ring')"),
              "50|2|4|501|0");
    EXPECT_EQ(callLog(), "updateRoleItemAPI(strength,12)");
    stubs::clear();
    // Gem positions outside the item's slots are ignored: setGemIdByPos(9, …) leaves the JSON with
    // positions 1 and 2 only, and position 2 is still 0.
    EXPECT_EQ(lua("local e = PlayerCore:getEquipObjectByID(501) e:SetCurGodExp(9) e:setGemIdByPos(1, 2105) "
                  "e:setGemIdByPos(9, 2101) return e:GetCurGodExp(), e:getGemIdByPos(1), compact(e:GetGemsIDJson())"),
              "9|2105|{\"1\":2105,\"2\":0}");
    EXPECT_EQ(callLog(), "");
    EXPECT_EQ(lua("local e = PlayerCore:getEquipObjectByID(501) e:SetOwnerID(12) return e:GetOwnerID()"), "12");
    // Changing the owner logs more than these entries, so the test only checks that the bag
    // deletion and the bag/hero checks occur, in that order.
    const std::string moved = callLog();
    EXPECT_NE(moved.find("deleteEquipItemAPI(501)"), std::string::npos) << moved;
    EXPECT_NE(moved.find("checkBag() checkHero()"), std::string::npos) << moved;
}

TEST_F(ObjectBindingTest, TheSelfObject) {
    EXPECT_EQ(lua("local s = PlayerCore:getSelfObject() local step = s:GetGuideStepID() s:SetGuideStepID(9) "
                  "return s, step, s:GetGuideStepID(), s:GetPlayCreateTime(), s:GetTavernCashCount()"),
              "<CGKSelfObject>|7|9|1690000000|2");
    // setRoleTrainData only changes keys the entry already has: 'level' goes from 2 to 4, 'colour'
    // is not added, and 'time' is kept.
    EXPECT_EQ(lua("local s = PlayerCore:getSelfObject() local before = s:getRoleTrainJson() "
                  "s:setRoleTrainData(1, 'level', 4) s:setRoleTrainData(1, 'colour', 8) "
                  "return compact(before), compact(s:getRoleTrainJson())"),
              "{\"1\":{\"level\":2,\"time\":5}}|{\"1\":{\"level\":4,\"time\":5}}");
    EXPECT_EQ(lua("local s = PlayerCore:getSelfObject() s:SetTavernCashCount(3) s:SetTavernFirstFree(1) "
                  "return s:GetTavernCashCount(), s:GetTavernFirstFree(), s:GetMaxLevel(), s:GetMaxLevelExp(), "
                  "s:GetMaxLevelUpExp()"),
              "3|1|3|900|400");
    // The stub answers each id with itself, so the self object's total is built only from the ids
    // it passes to the script.
    stubs::setReturn("getRoleFightForceById", "function(id) return id end");
    EXPECT_EQ(lua("return PlayerCore:getSelfObject():GetFightForce()"), "23");
    // At level 3 the flag turns on between 448 and 449 experience; the first call sets false and
    // the second sets true.
    EXPECT_EQ(lua("local s = PlayerCore:getSelfObject() s:SetIsReachMaxLevelAndFullExp(3, 448) "
                  "local before = s:IsReachMaxLevelAndFullExp() s:SetIsReachMaxLevelAndFullExp(3, 449) "
                  "return before, s:IsReachMaxLevelAndFullExp()"),
              "false|true");
}

}  // namespace
}  // namespace bindtest
