// Battles the local server decides, played back by the client's battle
// panel on the sample content: every one reaches its result within a bound
// of frames, at normal and at fast speed, without a turn being given up.
#include <json/writer.h>

#include "playback_support.h"
#include "BattleEngine.h"
#include "SampleTables.h"

using namespace battletest;

namespace {

const std::string kResources = CLIENT_SOURCE_DIR "/resources";

class ServerBattleTest : public PlaybackTest {
protected:
    void SetUp() override {
        PlaybackTest::SetUp();
        std::string error;
        ASSERT_TRUE(tables.load(kResources + "/data", error)) << error;
    }
    // The sample content alone: its tables, sheets and effects.
    std::vector<std::string> searchPaths() const override {
        return {testsupport::scriptstubs::root() + "/", dir.path() + "/", kResources + "/"};
    }
    // A team of the units in the slots, heroes at a level or monsters.
    localserver::BattleTeam team(const std::vector<std::pair<int, int>>& slotsAndIds, int level) {
        localserver::BattleTeam t;
        t.name = "side";
        t.headpic = std::to_string(slotsAndIds.front().second);
        for (const auto& e : slotsAndIds) {
            localserver::Fighter f;
            const bool made = e.second <= 1000 ? localserver::heroFighter(tables, e.second, level, 3, f)
                                               : localserver::monsterFighter(tables, e.second, f);
            EXPECT_TRUE(made) << e.second;
            t.slots[e.first] = f;
        }
        return t;
    }
    localserver::SampleTables tables;
};

TEST_F(ServerBattleTest, EveryGeneratedBattleReachesItsResult) {
    const std::vector<std::pair<int, int>> nineHeroes = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5},
                                                         {5, 6}, {6, 7}, {7, 8}, {8, 9}};
    const std::vector<std::pair<int, int>> nineMonsters = {{0, 10001}, {1, 10002}, {2, 10003}, {3, 10004}, {4, 10005},
                                                           {5, 10006}, {6, 10007}, {7, 10008}, {8, 10001}};
    const struct {
        std::vector<std::pair<int, int>> attacker, defender;
        int level;
        uint64_t seed;
    } battles[] = {
        {{{4, 1}}, {{4, 10001}}, 1, 1},
        {{{0, 3}, {4, 5}, {8, 7}}, {{1, 10002}, {4, 10004}, {7, 10006}}, 10, 2},
        {nineHeroes, nineMonsters, 30, 3},
        {nineMonsters, nineHeroes, 1, 4},
        {{{2, 10}, {5, 9}}, nineMonsters, 60, 5},
    };
    for (int fast = 0; fast <= 1; ++fast) {
        for (const auto& b : battles) {
            SCOPED_TRACE("seed " + std::to_string(b.seed) + (fast ? " fast" : " normal"));
            const Json::Value json =
                localserver::fightBattle(team(b.attacker, b.level), team(b.defender, b.level), b.seed);
            const CBattleReport report = parseReport(Json::FastWriter().write(json));
            size_t records = 0;
            for (const auto& round : report.rounds) records += round.size();
            ASSERT_GT(records, 0u);
            host.log.clear();
            events.lines.clear();
            events.times.clear();
            playerLevel(60);
            SlayFieldPanel::setRememberedSpeedMode(fast);
            open(report);
            EXPECT_EQ(fast, GetBattlePlaySpeedMode());
            // Half a second to start, a second to the result, at most six
            // seconds a turn.
            const float bound = 2.f + 6.f * records;
            const float took = playUntil(report.success ? "result victory" : "result defeat", bound, true);
            EXPECT_GE(took, 0.f) << records << " records, no result within " << bound << " s";
            EXPECT_FALSE(events.has("overdue"));
            close();
        }
    }
}

}  // namespace
