// VIP privileges answered by the scripts.
#include <gtest/gtest.h>

#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "core/script/ScriptEngine.h"
#include "data/player/VipProfile.h"
#include "lua.hpp"
#include "user_fixture.h"

using namespace usertest;
namespace stubs = testsupport::scriptstubs;

namespace {

// Adds stackHeight so the tests can show that the VIP getters leave the Lua stack as they found
// it.
class VipProfileTest : public UserTest {
protected:
    static int stackHeight() {
        return lua_gettop(GetLuaEngine()->getLuaStack()->getLuaState());
    }
};

// Cash is nonzero for levels 1 to 4 (100 to 400), so the highest VIP level is 4; level 3 gets 3+1
// = 4 free and 2*3 = 6 paid mine occupations, and jump-battle is granted from level 3.
const char* const kProfile =
    "function(level, key)"
    "  if key == 'Cash' then return level <= 4 and level * 100 or 0 end"
    "  if key == 'OccupyMineFree' then return level + 1 end"
    "  if key == 'OccupyMineCash' then return 2 * level end"
    "  if key == 'JumpBattlePVE' then return level >= 3 and 1 or 0 end "
    "end";

TEST_F(VipProfileTest, AnswersFromTheScriptProfile) {
    stubs::setReturn("loadVipProfileInt", kProfile);
    const int height = stackHeight();
    EXPECT_EQ(VipProfile::getMaxVipLevel(), 4);
    EXPECT_EQ(VipProfile::getFreeMineOccupationTimes(3), 4);
    EXPECT_EQ(VipProfile::getPaidMineOccupationTimes(3), 6);
    EXPECT_TRUE(VipProfile::getJumpBattlePVE(3));
    EXPECT_FALSE(VipProfile::getJumpBattlePVE(2));
    EXPECT_EQ(VipProfile::getJumpBattlePVEvipLevel(0), 3);
    EXPECT_EQ(stackHeight(), height);
    auto asked = stubs::callsTo("loadVipProfileInt");
    ASSERT_FALSE(asked.empty());
    // The level count starts by asking level 1 for Cash.
    EXPECT_EQ(asked[0].args, (std::vector<std::string>{"1", "Cash"}));

    // Kept once worked out.
    stubs::setReturn("loadVipProfileInt", "7");
    // Every answer is now 7, yet the cached 4 comes back until resetMaxVipLevel clears it.
    EXPECT_EQ(VipProfile::getMaxVipLevel(), 4);
    VipProfile::resetMaxVipLevel();
    // A profile that never answers 0 is bounded.
    EXPECT_EQ(VipProfile::getMaxVipLevel(), VipProfile::kMaxVipLevels);
    // No level with the privilege exactly 1; the argument may be left out.
    EXPECT_EQ(VipProfile::getJumpBattlePVEvipLevel(0), 13);
    EXPECT_EQ(VipProfile::getJumpBattlePVEvipLevel(), 13);
}

TEST_F(VipProfileTest, MissingOrFailingProfileAnswersZero) {
    stubs::setReturn("loadVipProfileInt", "function() error('broken') end");
    EXPECT_EQ(VipProfile::getFreeMineOccupationTimes(1), 0);
    EXPECT_FALSE(VipProfile::getJumpBattlePVE(1));
    EXPECT_EQ(VipProfile::getJumpBattlePVEvipLevel(0), 0);
    // A failing call logs its key and answers zero; JumpBattlePVE is logged twice, once per
    // getter, so the level search stops at its first failure.
    EXPECT_EQ(log.count("Error get OccupyMineFree from vip profile."), 1u);
    EXPECT_EQ(log.count("Error get JumpBattlePVE from vip profile."), 2u);
    EXPECT_EQ(VipProfile::getMaxVipLevel(), 0);   // a failing call ends the count

    // Reset so the next getMaxVipLevel works the count out again.
    VipProfile::resetMaxVipLevel();
    executeScriptChunk("loadVipProfileInt = nil");
    const int height = stackHeight();
    // With the function undefined the getters log a different line, still answer 0 and keep the
    // stack height.
    EXPECT_EQ(VipProfile::getPaidMineOccupationTimes(2), 0);
    EXPECT_EQ(log.count("Error trying get OccupyMineCash from vip profile."), 1u);
    EXPECT_EQ(VipProfile::getMaxVipLevel(), 0);
    EXPECT_TRUE(log.contains("Error access to int-getter"));
    EXPECT_EQ(stackHeight(), height);

    // A missing profile is not kept: once the scripts define it, it counts.
    executeScriptChunk(
        "loadVipProfileInt = function(level, key) if level <= 2 then return 1 end return 0 end");
    // Levels 1 and 2 answer 1 and level 3 answers 0, so the count stops at 2.
    EXPECT_EQ(VipProfile::getMaxVipLevel(), 2);
}

}  // namespace
