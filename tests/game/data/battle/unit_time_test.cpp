// Battle unit time stack, play speeds and the optional-effect switch.
#include <gtest/gtest.h>

#include <string>

#include "CCFileUtils.h"
#include "client_scope.h"
#include "service_reset.h"
#include "data/GameDataMgr.h"
#include "data/battle/CoreBattle.h"
#include "test_support.h"

namespace {

// Each test starts from the start-up state (the client scope) with settings
// read from a temporary "data/global.dat" (none unless the test writes them).
class UnitTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(m_dir.path());
        cocos2d::CCFileUtils::sharedFileUtils()->setSearchPaths({});
    }
    void writeSpeeds(const std::string& normal, const std::string& fast) {
        std::string text = "id\tname\tvalue\ncomment\n";
        if (!normal.empty()) text += "1\tPlaySpeed\t" + normal + "\n";
        if (!fast.empty()) text += "2\tPlaySpeedHi\t" + fast + "\n";
        m_dir.write("data/global.dat", text);
        testsupport::resetService("tables");   // the table written again is read anew
    }
    // Unit time of each mode inside a battle entry.
    static std::pair<float, float> speedsInBattle() {
        EXPECT_TRUE(DuplicateUnitTime());
        SetBattlePlaySpeedMode(0);
        float normal = GetUnitTime();
        SetBattlePlaySpeedMode(1);
        float fast = GetUnitTime();
        EXPECT_TRUE(PopUnitTime());
        return {normal, fast};
    }

    testsupport::ClientScope m_client{testsupport::ClientScope::Services{}};
    testsupport::TempDir m_dir;
    testsupport::LogCapture m_log;
};

TEST_F(UnitTimeTest, StartsAtTheBottomEntryWithNormalSpeedAndEffectsOn) {
    EXPECT_FLOAT_EQ(GetUnitTime(), 0.1f);
    EXPECT_EQ(CoreBattle::unitTimeTop, 0);
    EXPECT_EQ(GetBattlePlaySpeedMode(), 0);
    EXPECT_TRUE(IsFightEffectOn());
    for (int i = 1; i < CoreBattle::kStackSize; ++i) EXPECT_EQ(CoreBattle::unitTimeStack[i], 0.0f);
}

TEST_F(UnitTimeTest, StackHoldsThirtyTwoEntriesAndRefusesAtItsLimits) {
    EXPECT_FALSE(PopUnitTime());
    EXPECT_EQ(CoreBattle::unitTimeTop, 0);
    for (int i = 0; i < 31; ++i) ASSERT_TRUE(DuplicateUnitTime()) << i;
    EXPECT_EQ(CoreBattle::unitTimeTop, 31);
    EXPECT_FALSE(DuplicateUnitTime());
    EXPECT_EQ(CoreBattle::unitTimeTop, 31);
    EXPECT_FLOAT_EQ(GetUnitTime(), 0.1f);
    for (int i = 0; i < 31; ++i) ASSERT_TRUE(PopUnitTime()) << i;
    EXPECT_FALSE(PopUnitTime());
}

TEST_F(UnitTimeTest, PushedEntryCopiesTheCurrentOneAndPopRestoresIt) {
    ASSERT_TRUE(DuplicateUnitTime());
    CoreBattle::unitTimeStack[1] = 0.07f;
    ASSERT_TRUE(DuplicateUnitTime());
    EXPECT_FLOAT_EQ(GetUnitTime(), 0.07f);
    ASSERT_TRUE(PopUnitTime());
    ASSERT_TRUE(PopUnitTime());
    EXPECT_FLOAT_EQ(GetUnitTime(), 0.1f);
}

// Without "PlaySpeed"/"PlaySpeedHi" settings the fallbacks apply.
TEST_F(UnitTimeTest, SpeedModesWriteTheirValueIntoThePushedEntry) {
    ASSERT_TRUE(DuplicateUnitTime());
    struct Step {
        void (*action)();
        int mode;
        float unitTime;
    };
    const Step steps[] = {
        {[] { SetBattlePlaySpeedMode(1); }, 1, 0.04f},
        {[] { SetBattlePlaySpeedMode(0); }, 0, 0.1f},
        {[] { SetBattlePlaySpeedMode(2); }, 2, 0.04f},  // stored as given, fast
        {[] { FlipBattlePlaySpeedMode(); }, 0, 0.1f},
        {[] { FlipBattlePlaySpeedMode(); }, 1, 0.04f},
        {[] { SetBattlePlaySpeedMode(-3); }, -3, 0.04f},
    };
    for (const Step& step : steps) {
        step.action();
        EXPECT_EQ(GetBattlePlaySpeedMode(), step.mode);
        EXPECT_FLOAT_EQ(GetUnitTime(), step.unitTime);
    }
    ASSERT_TRUE(PopUnitTime());
    EXPECT_FLOAT_EQ(GetUnitTime(), 0.1f);
}

// The bottom entry is the clock outside battles: a speed switch made there
// changes the mode only.
TEST_F(UnitTimeTest, SpeedSwitchOutsideABattleLeavesTheBottomEntry) {
    SetBattlePlaySpeedMode(1);
    EXPECT_EQ(GetBattlePlaySpeedMode(), 1);
    EXPECT_FLOAT_EQ(GetUnitTime(), 0.1f);
    FlipBattlePlaySpeedMode();
    FlipBattlePlaySpeedMode();
    EXPECT_FLOAT_EQ(GetUnitTime(), 0.1f);
    // A battle entered afterwards starts from the bottom value until it
    // writes its own speed.
    ASSERT_TRUE(DuplicateUnitTime());
    EXPECT_FLOAT_EQ(GetUnitTime(), 0.1f);
    SetBattlePlaySpeedMode(GetBattlePlaySpeedMode());
    EXPECT_FLOAT_EQ(GetUnitTime(), 0.04f);
}

TEST_F(UnitTimeTest, SpeedSettingsAndTheirFallbacks) {
    const struct {
        const char* normal;
        const char* fast;
        float normalTime;
        float fastTime;
    } cases[] = {
        {"", "", 0.1f, 0.04f},        {"0.08", "0.05", 0.08f, 0.05f}, {"-1", "-1", 0.1f, 0.04f},
        {"0", "abc", 0.1f, 0.04f},    {"0.2", "", 0.2f, 0.04f},       {"", "0.5", 0.1f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.normal) + " / " + c.fast);
        CoreBattle::ResetForTests();   // the speeds are read once a process: each case a new one
        writeSpeeds(c.normal, c.fast);
        auto [normal, fast] = speedsInBattle();
        EXPECT_FLOAT_EQ(normal, c.normalTime);
        EXPECT_FLOAT_EQ(fast, c.fastTime);
    }
}

TEST_F(UnitTimeTest, SpeedSettingsAreReadOncePerProcess) {
    writeSpeeds("0.08", "0.05");
    EXPECT_FLOAT_EQ(speedsInBattle().second, 0.05f);
    writeSpeeds("0.3", "0.2");  // reloaded tables, same process
    EXPECT_FLOAT_EQ(getGlobalFloatValue("PlaySpeedHi", 0), 0.2f);
    auto [normal, fast] = speedsInBattle();
    EXPECT_FLOAT_EQ(normal, 0.08f);
    EXPECT_FLOAT_EQ(fast, 0.05f);
}

TEST_F(UnitTimeTest, FightEffectSwitch) {
    SetFightEffectOn(false);
    EXPECT_FALSE(IsFightEffectOn());
    FlipFightEffectOn();
    EXPECT_TRUE(IsFightEffectOn());
    FlipFightEffectOn();
    EXPECT_FALSE(IsFightEffectOn());
    CoreBattle::ResetForTests();
    EXPECT_TRUE(IsFightEffectOn());
}

}  // namespace
