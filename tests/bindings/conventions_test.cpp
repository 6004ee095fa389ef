// How every bound function checks, converts and answers, as rows of script
// calls and what they give; the tracked push of engine objects; calls into
// the scripts made from inside a binding.
#include <vector>

#include "BindingProbe.h"
#include "CCAutoreleasePool.h"
#include "binding_fixture.h"
#include "core/util/WordFilter.h"
#include "tolua_fix.h"

namespace bindtest {
namespace {

// nullOf(type): a userdata of that type that holds no object.
int nullOf(lua_State* L) {
    const char* type = luaL_checkstring(L, 1);
    *static_cast<void**>(lua_newuserdata(L, sizeof(void*))) = nullptr;
    luaL_getmetatable(L, type);
    lua_setmetatable(L, -2);
    return 1;
}

class ConventionTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        login();
        WordFilter::GetInstance()->AddWord("bad");
        lua_register(state(), "nullOf", nullOf);
        tolua_BindingProbe_open(state());
        stubs::clear();
    }
};

struct Row {
    const char* what;
    const char* chunk;
    const char* expected;
};

TEST_F(ConventionTest, ChecksConversionsAndResults) {
    const std::vector<Row> rows = {
        // One argument too many fails every kind of function.
        {"extra argument, static", "return PlayerCore:getPlayerLevel(1)",
         "error: error in function 'getPlayerLevel'.\n     argument #2 is 'number'; '[no object]' expected.\n"},
        {"extra argument, method", "return PlayerCore:getRoleObjectByID(11):GetRoleLevel(0)",
         "error: error in function 'GetRoleLevel'.\n     argument #2 is 'number'; '[no object]' expected.\n"},
        {"extra argument, root function", "return CheckAndModifyStr('a', 42, 0)",
         "error: error in function 'CheckAndModifyStr'.\n     argument #3 is 'number'; '[no object]' expected.\n"},
        // Self: checked first, the object's class or a class derived from it.
        {"number as self", "return CGKObjectManager.GetGKObject(5, 11, 1)",
         "error: error in function 'GetGKObject'.\n     argument #1 is 'number'; 'CGKObjectManager' expected.\n"},
        {"another class as self", "return CGKRoleObject.GetRoleLevel(PlayerCore:getGemObjectByID(2105))",
         "error: error in function 'GetRoleLevel'.\n     argument #1 is 'CGKGemObject'; 'CGKRoleObject' expected.\n"},
        {"an object as the class of a static", "return GK_TOOLS.getGemLevel(CGKObjectManager:GetInst(), 2105)",
         "error: error in function 'getGemLevel'.\n     argument #1 is 'CGKObjectManager'; 'GK_TOOLS' expected.\n"},
        {"a self holding no object", "return CGKRoleObject.GetRoleLevel(nullOf('CGKRoleObject'))",
         "error: invalid 'self' in function 'GetRoleLevel'"},
        {"nil as self", "return CGKRoleObject.GetRoleLevel(nil)", "error: invalid 'self' in function 'GetRoleLevel'"},
        // The error leaves the binding after its texts were copied: they are freed on the way out.
        {"nil as self after a long text", "return CGKRoleObject.setEquipIdByType(nil, string.rep('x', 64), 1)",
         "error: invalid 'self' in function 'setEquipIdByType'"},
        {"a derived object as the base class", "return CGKObject.GetID(PlayerCore:getEquipObjectByID(501))", "501"},
        // Defaults count only for missing arguments; an explicit nil is an argument.
        {"default count", "local c = PlayerCore:getRoleCardObjectByID(12) local n = c:GetCount() c:Add() "
                          "return c:GetCount() - n",
         "1"},
        {"explicit count", "local c = PlayerCore:getRoleCardObjectByID(12) local n = c:GetCount() c:Add(3) "
                           "return c:GetCount() - n",
         "3"},
        {"nil for a number", "return PlayerCore:getRoleCardObjectByID(12):Add(nil)",
         "error: error in function 'Add'.\n     argument #2 is 'nil'; 'number' expected.\n"},
        {"CheckAndModifyStr with its default", "return CheckAndModifyStr('a bad word')", "a *** word"},
        {"CheckAndModifyStr with a character", "return CheckAndModifyStr('a bad word', 35)", "a ### word"},
        {"nil for a text", "return CheckAndModifyStr(nil)", ""},
        {"a number for a text", "return CheckAndModifyStr(12)", "12"},
        // Numbers are truncated toward zero.
        {"truncation", "local h = PlayerCore:getRoleObjectByID(11) h:SetLevel(2.9) local a = h:GetRoleLevel() "
                       "h:SetLevel(-2.9) return a, h:GetRoleLevel()",
         "2|-2"},
        // Results, then each text parameter taken by reference, in order.
        {"push-back of a reference", "return select('#', GK_TOOLS:GetTextForCfg('cell')), GK_TOOLS:GetTextForCfg('c')",
         "2|c|c"},
        {"push-back with no result of its own", "return select('#', CheckAndModifyStr('x'))", "1"},
        {"a text by value is not pushed back",
         "return select('#', PlayerCore:getRoleObjectByID(11):getEquipIdByType('weapon'))", "1"},
        {"nothing to push", "return select('#', PlayerCore:getRoleObjectByID(11):setEquipIdByType('hat', 0))", "0"},
        {"a Lua function parameter refuses nil", "return CUserdata:GetInst():registerLoginUserProcessor('legion', nil)",
         "error: error in function 'registerLoginUserProcessor'.\n     argument #3 is 'nil'; 'value' expected.\n"},
        {"a Lua function parameter refuses a number",
         "return CUserdata:GetInst():registerLoginUserProcessor('legion', 7)",
         "error: error in function 'registerLoginUserProcessor'.\n     argument #3 is 'number'; 'LUA_FUNCTION' expected.\n"},
        {"a const method on its object", "return CGlobalData:GetInst():getGameServerUrl()", ""},
        // Value results: a fresh copy each call, owned by Lua, readable as its class.
        {"a value result", "local c = PlayerCore:getRoleObjectByID(11):GetRoleNameColor() "
                           "return c.r, c.g, c.b, c",
         "225|165|0|<ccColor3B>"},
        {"the same after a cast", "local c = PlayerCore:getRoleObjectByID(11):GetRoleNameColor() "
                                  "local d = tolua.cast(c, 'ccColor3B') return rawequal(c, d), d.r",
         "true|225"},
        {"a value typed with a name without a class table", "local p = BindingProbe:Offset() return p.x, p",
         "nil|<cocos2d::CCPoint>"},
        {"the same, cast to its class", "local p = tolua.cast(BindingProbe:Offset(), 'CCPoint') "
                                        "collectgarbage() collectgarbage() return p.x, p.y, p",
         "15|-20|<CCPoint>"},
        // The overload of DeleteGKObject: the object form, else the id form.
        {"DeleteGKObject with an object", "local m = CGKObjectManager:GetInst() "
                                          "m:DeleteGKObject(PlayerCore:getRoleObjectByID(11), 1) "
                                          "return PlayerCore:getRoleObjectByID(11), PlayerCore:getRoleObjectByID(12)",
         "nil|<CGKRoleObject>"},
        {"DeleteGKObject with an id", "CGKObjectManager:GetInst():DeleteGKObject(12, 1) "
                                      "return PlayerCore:getRoleObjectByID(12)",
         "nil"},
        {"DeleteGKObject with any kind's object", "local m = CGKObjectManager:GetInst() "
                                                  "m:DeleteGKObject(PlayerCore:getGemObjectByID(2105), 5) "
                                                  "return m:GetGKObject(2105, 5)",
         "nil"},
        {"DeleteGKObject with neither", "return CGKObjectManager:GetInst():DeleteGKObject('x', 1)",
         "error: error in function 'DeleteGKObject'.\n     argument #2 is 'string'; 'number' expected.\n"},
    };
    for (const Row& row : rows) EXPECT_EQ(lua(row.chunk), row.expected) << row.what;
}

TEST_F(ConventionTest, EachConversionOfAFunctionIsANewHandlerId) {
    ASSERT_EQ(lua("local f = function() end "
                  "CUserdata:GetInst():registerLoginUserProcessor('legion', f) "
                  "CUserdata:GetInst():registerLoginUserProcessor('legion', f)"),
              "");
    const auto& processors = CUserdata::GetInst()->GetLoginUserProcessors();
    ASSERT_EQ(processors.size(), 2u);
    EXPECT_GT(processors[0].handler, 0);
    EXPECT_NE(processors[0].handler, processors[1].handler);
    EXPECT_EQ(toluafix_same_function(state(), processors[0].handler, processors[1].handler), 1);
}

// An engine object pushed to a script is the same userdata on every push;
// once the object dies, a call on it stops at the self check.
TEST_F(ConventionTest, ADestroyedEngineObjectRaisesTheSelfError) {
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    EXPECT_EQ(lua("node = CCNode:create() node:setTag(7) local parent = CCNode:create() parent:addChild(node) "
                  "return rawequal(node, parent:getChildByTag(7)), node:getTag(), node"),
              "true|7|<CCNode>");
    cocos2d::CCPoolManager::sharedPoolManager()->pop();  // both nodes die
    EXPECT_EQ(lua("return node:getTag()"), "error: invalid 'self' in function 'getTag'");
    EXPECT_EQ(lua("return CCNode.getTag(node, 1)"),
              "error: error in function 'getTag'.\n     argument #2 is 'number'; '[no object]' expected.\n");
}

// A binding that calls the scripts (the fight force, the equipment stats)
// runs them inside the calling script's own call: the frames around it,
// the binding's own arguments and the values it answers are untouched,
// also when the script function calls bindings itself or fails.
TEST_F(ConventionTest, CallsIntoTheScriptsFromABindingKeepTheCallersFrames) {
    stubs::setReturn("getRoleFightForceById",
                     "function(id) local t = { PlayerCore:getPlayerLevel(), CheckAndModifyStr('bad') } "
                     "return id * 100 + #t end");
    stubs::setReturn("getEquipAttrById", "function(id, attr) error('no stats for ' .. attr) end");
    lua_State* L = state();
    lua_pushstring(L, "sentinel below");
    const int top = lua_gettop(L);
    EXPECT_EQ(lua("local h = PlayerCore:getRoleObjectByID(11) "
                  "local row = { 'a', h:GetFightForce(), 'b', PlayerCore:getPlayerFightForce(), 'c', "
                  "              PlayerCore:getEquipObjectByID(502):GetAttack(), GK_TOOLS:GetTextForCfg('z') } "
                  "return table.concat(row, ','), select('#', h:GetFightForce())"),
              "a,1102,b,2304,c,0,z,z|1");
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_STREQ(lua_tostring(L, -1), "sentinel below");
    lua_pop(L, 1);
    // The failing stat went through the scripts' message handler.
    EXPECT_EQ(stubs::count("__G__TRACKBACK__"), 1u);
}

}  // namespace
}  // namespace bindtest
