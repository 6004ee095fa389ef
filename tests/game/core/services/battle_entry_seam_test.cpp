// The battle entry answers its logging default until an implementation is
// installed, and installing null brings the default back; a replay's
// report plays through it, as every feature's battle does.
#include <gtest/gtest.h>

#include "battle/CopySceneMgr.h"
#include "client_scope.h"
#include "core/json/CSJsonDictionary.h"
#include "core/services/BattleEntry.h"
#include "test_support.h"

namespace {

// Counts plays and award clears, and keeps the skip mode and origin of the last play.
class Recording : public BattleEntry {
public:
    int plays = 0;
    int lastSkip = -1, lastOrigin = -1;
    int clears = 0;
    void loadBattleForPlay(cs::CSJsonDictionary*, int skipMode, int origin, bool) override {
        ++plays;
        lastSkip = skipMode;
        lastOrigin = origin;
    }
    void clearAwardView() override { ++clears; }
};

TEST(Seams, BattleEntry) {
    testsupport::LogCapture log;
    Recording rec;
    // Before anything is set, the default logs each call along with the skip and origin it was
    // given.
    GetBattleEntry()->loadBattleForPlay(nullptr, 4, 8, false);
    GetBattleEntry()->clearAwardView();
    EXPECT_TRUE(log.contains("battle entry: play no report skip 4 origin 8 (not connected yet)"));
    EXPECT_TRUE(log.contains("battle entry: clear awards (not connected yet)"));

    SetBattleEntry(&rec);
    log.clear();
    GetBattleEntry()->loadBattleForPlay(nullptr, 2, 8, true);
    GetBattleEntry()->clearAwardView();
    EXPECT_EQ(rec.plays, 1);
    EXPECT_EQ(rec.lastSkip, 2);
    EXPECT_EQ(rec.lastOrigin, 8);
    EXPECT_EQ(rec.clears, 1);
    EXPECT_TRUE(log.lines().empty());

    // Setting null restores the default, so the recorder's count stays at one and one "not
    // connected yet" line appears.
    SetBattleEntry(nullptr);
    GetBattleEntry()->clearAwardView();
    EXPECT_EQ(rec.clears, 1);
    EXPECT_EQ(log.count("(not connected yet)"), 1u);
}

TEST(Seams, AReplayPlaysThroughTheBattleEntry) {
    testsupport::LogCapture log;
    Recording rec;
    testsupport::ClientScope client(testsupport::ClientScope::Services{});
    SetBattleEntry(&rec);
    cs::CSJsonDictionary reply;
    ASSERT_TRUE(reply.initWithDescription(R"({"code": 0, "data": {"battle": "{\"success\": 1}"}})"));
    // A reply with code 0 and a battle report makes _replayRespone play it through the installed
    // entry with skip mode 2 and origin 8.
    CCopySceneMgr::getInst()->_replayRespone(&reply);
    EXPECT_EQ(rec.plays, 1);
    EXPECT_EQ(rec.lastSkip, 2);
    EXPECT_EQ(rec.lastOrigin, 8);
}

}  // namespace
