// A canned report played on the stepped clock emits the stored list of
// events (turns, commands, effects, numbers, deaths, result) at the stored
// frames; and every fixture report, however malformed, reaches its result
// within a bound of frames without a turn being given up.
//
// After a deliberate change of playback, rewrite the stored list with
//   BATTLE_GOLDEN_UPDATE=1 test_game_battle_play --gtest_filter='Golden*'
// and read the difference before committing it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <fstream>

#include "playback_support.h"

using namespace battletest;

namespace {

const float kDt = 1.f / 64;

using GoldenTest = PlaybackTest;

std::vector<std::string> reportFiles() {
    std::vector<std::string> files;
    const std::string folder = testsupport::fixture("battle/reports");
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) files.push_back(folder + "/" + name);
        }
        closedir(d);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// "<frame> <event>" lines; events of one frame in text order, since units
// that start together do so in the order of their addresses.
std::vector<std::string> framedEvents(const EventLog& events) {
    std::vector<std::pair<long, std::string>> timed;
    for (size_t i = 0; i < events.lines.size(); ++i) timed.emplace_back(std::lround(events.times[i] / kDt), events.lines[i]);
    std::sort(timed.begin(), timed.end());
    std::vector<std::string> out;
    for (const auto& e : timed) out.push_back(std::to_string(e.first) + " " + e.second);
    return out;
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(GoldenTest, ACannedReportEmitsTheStoredEvents) {
    open(parseReport(testsupport::readFile(testsupport::fixture("battle/reports/golden.json"))));
    ASSERT_GE(playUntil("result victory", 60.f, true), 0.f);
    const std::vector<std::string> got = framedEvents(events);
    const std::string stored = testsupport::fixture("battle/golden_events.txt");
    const char* update = getenv("BATTLE_GOLDEN_UPDATE");
    if (update && std::string(update) == "1") {
        std::ofstream out(stored);
        for (const std::string& line : got) out << line << "\n";
        GTEST_SKIP() << "rewrote " << stored;
    }
    const std::vector<std::string> expected = readLines(stored);
    for (size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
        const std::string want = i < expected.size() ? expected[i] : "<none>";
        const std::string have = i < got.size() ? got[i] : "<none>";
        ASSERT_EQ(want, have) << "first difference at line " << i + 1 << " of " << stored;
    }
    // The final field: who stands, who fell, where the knocked-back unit is.
    SlayFieldPanel* p = panel();
    EXPECT_TRUE(p->getUnits(true).at(0)->GetIsDead());
    EXPECT_TRUE(p->getUnits(true).at(7)->GetIsDead());
    EXPECT_FALSE(p->getUnits(true).at(4)->GetIsDead());
    EXPECT_TRUE(p->getUnits(false).at(1)->GetIsDead());
    EXPECT_EQ(5, p->getUnits(false).at(3)->GetSoldierPos());
    EXPECT_EQ(0u, p->getUnits(false).count(5));
    EXPECT_TRUE(p->getUnits(false).at(8)->isVisible());
}

TEST_F(GoldenTest, EveryFixtureReportReachesItsResultInBoundedFrames) {
    const std::vector<std::string> files = reportFiles();
    ASSERT_GE(files.size(), 3u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        host.log.clear();
        events.lines.clear();
        events.times.clear();
        const CBattleReport report = parseReport(testsupport::readFile(file));
        size_t records = 0;
        for (const auto& round : report.rounds) records += round.size();
        // Half a second to start, a second to the result, and at most six
        // seconds a turn.
        const float bound = 2.f + 6.f * records;
        open(report);
        const float took = playUntil(report.success ? "result victory" : "result defeat", bound, true);
        EXPECT_GE(took, 0.f) << "no result within " << bound << " s";
        EXPECT_FALSE(events.has("overdue"));
        EXPECT_EQ(1u, host.log.size());
        close();
    }
}

}  // namespace
