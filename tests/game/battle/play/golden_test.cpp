// A canned report played on the stepped clock emits the stored list of
// events (turns, commands, effects, numbers, deaths, result) at the stored
// frames; and every fixture report, however malformed, reaches its result
// within a bound of frames without a turn being given up. The playback
// runs here without the battle panel: a recording stage puts the units of
// a field on the test's stage node and taps every dialogue line at once.
//
// After a deliberate change of playback, rewrite the stored list with
//   BATTLE_GOLDEN_UPDATE=1 test_game_battle_play --gtest_filter='Golden*'
// and read the difference before committing it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <fstream>

#include "battle/BattleField.h"
#include "battle/BattlePlayback.h"
#include "playback_support.h"

using namespace battletest;

namespace {

const float kDt = 1.f / 64;

// The stage of the playback without a screen: the field's units on the
// test's stage node at the test grid's points, dialogue lines waiting for
// a tap, no cut-in, and the results it was asked for.
class RecordingStage : public PlaybackStage {
public:
    explicit RecordingStage(CCNode* node)
        : playback(BattlePlayback::create(this)),
          field(playback, nullptr, [node](CLegion* unit) { node->addChild(unit); }) {
        playback->retain();
        FieldGrid grid;
        for (bool left : {true, false})
            for (int slot = 0; slot < FieldGrid::kSlots; ++slot)
                grid.setSquare(left, slot, slotPoint(left, slot), 100.f);
        field.setGrid(grid);
    }
    ~RecordingStage() {
        playback->cancelTimers();
        playback->release();
    }
    // As the battle panel opens a report: the field, the playback ready,
    // the start timer.
    void open(const CBattleReport& report) {
        playback->load(report);
        field.clear();
        field.populate(report.atk_team, true);
        field.populate(report.def_team, false);
        playback->restart();
        playback->shown();
    }
    bool playScreenEffect(const SSingleAtkInfo&) override { return false; }
    bool showDialogue(const STalks&) override { return dialogueShown = true; }
    CLegion* unitAt(bool left, int slot) override { return field.unitAt(left, slot); }
    void showLegion(CLegion* unit) override {
        field.fadeUnit(unit, true, playback, callfunc_selector(BattlePlayback::continuePlay));
    }
    void hideLegion(CLegion* unit) override {
        field.fadeUnit(unit, false, playback, callfunc_selector(BattlePlayback::continuePlay));
    }
    void activateTurn(SSingleAtkInfo& record, std::set<IPlayerElement*>& units) override {
        field.activateTurn(record, units);
    }
    IBattlePlayer* unitPlayer() override { return &field; }
    void updateRoundNum(bool) override {}
    void battleOver() override {
        const char* result = playback->getReport().success ? "result victory" : "result defeat";
        BattleEvent("%s", result);
        results.push_back(result);
    }
    BattlePlayback* playback;
    BattleField field;
    bool dialogueShown = false;
    Log results;
};

class GoldenTest : public BattleTest {
protected:
    void TearDown() override {
        recording.reset();
        BattleTest::TearDown();
    }
    RecordingStage& stageFor(const CBattleReport& report) {
        recording.reset(new RecordingStage(stage));
        recording->open(report);
        return *recording;
    }
    // Steps frames until a result came (the seconds it took; -1 when the
    // limit passed), tapping every dialogue line as it shows.
    float playToResult(float limit) {
        for (float t = 0; t <= limit; t += kDt) {
            if (!recording->results.empty()) return t;
            if (recording->dialogueShown) {
                recording->dialogueShown = false;
                recording->playback->continuePlay();
            }
            stepOnce(kDt);
        }
        return -1.f;
    }
    std::unique_ptr<RecordingStage> recording;
};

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
    for (size_t i = 0; i < events.lines.size(); ++i)
        timed.emplace_back(std::lround(events.times[i] / kDt), events.lines[i]);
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
    RecordingStage& played =
        stageFor(parseReport(testsupport::readFile(testsupport::fixture("battle/reports/golden.json"))));
    ASSERT_GE(playToResult(60.f), 0.f);
    ASSERT_EQ(Log{"result victory"}, played.results);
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
    const BattleField& f = played.field;
    EXPECT_TRUE(f.units(true).at(0)->GetIsDead());
    EXPECT_TRUE(f.units(true).at(7)->GetIsDead());
    EXPECT_FALSE(f.units(true).at(4)->GetIsDead());
    EXPECT_TRUE(f.units(false).at(1)->GetIsDead());
    EXPECT_EQ(5, f.units(false).at(3)->GetSoldierPos());
    EXPECT_EQ(0u, f.units(false).count(5));
    EXPECT_TRUE(f.units(false).at(8)->isVisible());
}

TEST_F(GoldenTest, EveryFixtureReportReachesItsResultInBoundedFrames) {
    const std::vector<std::string> files = reportFiles();
    ASSERT_GE(files.size(), 3u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        events.lines.clear();
        events.times.clear();
        const CBattleReport report = parseReport(testsupport::readFile(file));
        size_t records = 0;
        for (const auto& round : report.rounds) records += round.size();
        // Half a second to start, a second to the result, and at most six
        // seconds a turn.
        const float bound = 2.f + 6.f * records;
        RecordingStage& played = stageFor(report);
        const float took = playToResult(bound);
        EXPECT_GE(took, 0.f) << "no result within " << bound << " s";
        EXPECT_FALSE(events.has("overdue"));
        EXPECT_EQ(Log{report.success ? "result victory" : "result defeat"}, played.results);
        stage->removeAllChildrenWithCleanup(true);
    }
}

}  // namespace
